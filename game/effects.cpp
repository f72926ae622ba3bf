// Particles of explosions and floating scores: the numbers that rise from a kill and the labels
// that swell where a bonus was taken.
#include <cstdio>

#include "KGraphic.h"
#include "KTrig.h"
#include "aliens.h"

namespace {

// Label pictures on the sprite sheet, for the scores -1, -2 and -3.
const Rect LABELS[3] = {sprites::kLabelFirePower, sprites::kLabelSpeed, sprites::kLabelShield};

const sAlienNumber *findGlyph(char letter) {
  for (const sAlienNumber &glyph : anumbers)
    if (glyph.letter == letter) return &glyph;
  return nullptr;
}

sFloatingScore *firstFreeFloating() {
  for (sFloatingScore &f : allFloatingScores)
    if (!(f.alpha > 0)) return &f;
  return nullptr;
}

// A number rising 0.2 pixels a frame while it fades over 40 frames.
void drawRisingNumber(sFloatingScore &f, KGraphic *surface) {
  f.alpha -= 0.025f;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(f.score));
  float pen = f.x;
  for (const char *c = text; *c; c++) {
    const sAlienNumber *glyph = findGlyph(*c);
    if (!glyph) continue;
    surface->blitAlphaRectFx(static_cast<float>(glyph->x1), sprites::kFloatRowTop,
                             static_cast<float>(glyph->x2), sprites::kFloatRowBottom,
                             screenCoord(pen), screenCoord(f.y), 0, 1.0f, f.alpha, false, false);
    pen += static_cast<float>(glyph->x2 - glyph->x1);
  }
  f.y -= 0.2f;
}

// A label swelling in place while it fades over 20 frames; -4 is the smart-bomb blast.
void drawSwellingLabel(sFloatingScore &f, KGraphic *surface) {
  surface->setAlphaMode(K_ALPHA_ADD);
  f.alpha -= 0.05f;
  const short x = screenCoord(f.x), y = screenCoord(f.y);
  if (f.score >= -3 && f.score <= -1) {
    const Rect &r = LABELS[-f.score - 1];
    surface->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, x, y, 0, (1 - f.alpha) * 8 + 1, f.alpha, false,
                             false);
  } else if (f.score == -4) {
    const Rect &r = sprites::kBombFlash; // -4: the smart-bomb blast
    surface->setAlphaMode(K_ALPHA_ADD);
    surface->setTextureQuality(true);
    surface->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, x, y, 0, (1 - f.alpha) * 120, f.alpha, false,
                             false);
    surface->setTextureQuality(false);
    surface->setAlphaMode(K_ALPHA_NORMAL);
  }
  surface->setAlphaMode(K_ALPHA_NORMAL);
}

} // namespace

void addParticles(sAlien *alienPtr) {
  const sAlien &a = *alienPtr;
  const float cx = a.x + a.width / 2;
  const float cy = a.y + a.height / 2;
  const float v = static_cast<float>(randomBelow(200) + 100) / 100; // 1.00 .. 2.99
  const float s = static_cast<float>(randomBelow(628)) / 100;       // 0 .. 6.27 radians
  for (sParticle &p : particles) {
    if (p.alpha > 0) continue;
    p.alpha = static_cast<float>(randomBelow(30) + 70) / 100; // 0.70 .. 0.99
    p.x = cx;
    p.y = cy;
    p.speedx = v * static_cast<float>(ktrig::cos(s));
    p.speedy = v * static_cast<float>(ktrig::sin(s));
    p.x1 = a.x1 + sprites::kParticleOffset; // a small patch of the alien's own picture
    p.y1 = a.y1 + sprites::kParticleOffset;
    p.x2 = a.x1 + (sprites::kParticleOffset + sprites::kParticleSize);
    p.y2 = a.y1 + (sprites::kParticleOffset + sprites::kParticleSize);
    return;
  }
}

void doParticles(KGraphic *surface) {
  for (sParticle &p : particles) {
    if (!(p.alpha > 0)) continue;
    p.alpha -= 0.025f;
    p.x += p.speedx;
    p.y += p.speedy;
    if (p.x > 480 || p.y > 480 || p.x < -10 || p.y < -10)
      p.alpha = 0; // drawn once more, on this frame
    surface->blitAlphaRectFx(p.x1, p.y1, p.x2, p.y2, screenCoord(p.x), screenCoord(p.y), 0, 1.0f,
                             p.alpha, false, false);
  }
}

void addFloating(sAlien *alienPtr) {
  const sAlien &a = *alienPtr;
  addNegFloating(a.scorePoints, a.x + a.width / 2, a.y + a.height / 2);
}

void addNegFloating(int32_t score, float x, float y) {
  sFloatingScore *f = firstFreeFloating();
  if (!f) return;
  f->alpha = 1.0f;
  f->x = x;
  f->y = y;
  f->score = score;
}

void doFloating(KGraphic *surface) {
  for (sFloatingScore &f : allFloatingScores) {
    if (!(f.alpha > 0)) continue;
    if (f.score > 0)
      drawRisingNumber(f, surface);
    else
      drawSwellingLabel(f, surface);
  }
}
