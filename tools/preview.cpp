// Previews for the artist's eye: the sheets as PNG and a mock-up frame of play, composed the
// way the game composes it (background lit around the ship, aliens added, the rest blended).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/image_io.h"
#include "generate.h"
#include "sheets/sheets.h"

namespace {
// Add sums colours and caps them at 1, for light-like sprites. Normal composites the source over
// the frame.
enum class Blend { Normal, Add };

// Copies sheet rectangle r to (dx, dy). Pixels that fall outside the frame are skipped.
void blit(Layer &frame, const Layer &sheet, Rect r, int dx, int dy, Blend mode, float opacity = 1) {
  for (int y = 0; y < r.h(); ++y)
    for (int x = 0; x < r.w(); ++x) {
      int tx = dx + x, ty = dy + y;
      if (tx < 0 || ty < 0 || tx >= frame.width() || ty >= frame.height()) continue;
      Color s = sheet.get(r.x1 + x, r.y1 + y), d = frame.premul(tx, ty);
      // The source is weighted by its own alpha times opacity. The result is written with alpha 1,
      // so the frame stays opaque.
      float a = s.a * opacity;
      if (mode == Blend::Add)
        d = {std::min(1.f, d.r + s.r * a), std::min(1.f, d.g + s.g * a),
             std::min(1.f, d.b + s.b * a), 1};
      else
        d = {s.r * a + d.r * (1 - a), s.g * a + d.g * (1 - a), s.b * a + d.b * (1 - a), 1};
      frame.setPremul(tx, ty, d);
    }
}

// The background through the game's lighting: 32-pixel cells, each lit by its top-left corner.
Layer litBackground(const Layer &bg, float shipX, float shipY, float floor) {
  Layer frame(480, 480);
  // The light centre is 16 pixels right of and below the ship's corner.
  float ex = shipX + 16, ey = shipY + 16;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) {
      // Integer division snaps to the cell's corner, so x = 47 lights as x = 32.
      float cx = float(x / 32 * 32), cy = float(y / 32 * 32);
      // Light falls off with squared distance and reaches zero at 200 pixels, then is clamped up
      // to floor. A corner 100 pixels away gets 1 - 10000/40000 = 0.75.
      float light =
          std::clamp(1 - ((ex - cx) * (ex - cx) + (ey - cy) * (ey - cy)) / 40000.f, floor, 1.f);
      Color c = bg.get(x, y);
      frame.setPremul(x, y, {c.r * light, c.g * light, c.b * light, 1});
    }
  return frame;
}

Layer mockup(float floor) {
  using namespace sprites;
  Layer sheet = drawSpriteSheet(), bg = drawBackground(0);
  const float shipX = 225, shipY = 320;
  Layer f = litBackground(bg, shipX, shipY, floor);
  // One position for each of the first twelve entries of kAliens.
  const int spots[12][2] = {{40, 40},   {190, 30},  {360, 50}, {60, 200},  {140, 150}, {250, 150},
                            {330, 200}, {400, 150}, {80, 330}, {180, 250}, {300, 280}, {380, 330}};
  for (int k = 0; k < 12; ++k) blit(f, sheet, kAliens[k], spots[k][0], spots[k][1], Blend::Add);
  blit(f, sheet, kShip, int(shipX), int(shipY), Blend::Normal);
  // Four ship shots, 40 pixels apart, in a column above the ship.
  for (int i = 0; i < 4; ++i)
    blit(f, sheet, kShipShot, int(shipX) + 15, int(shipY) - 20 - 40 * i, Blend::Normal);
  for (int i = 0; i < 3; ++i)
    blit(f, sheet, kAlienShots[i], 120 + 60 * i, 400 - 20 * i, Blend::Normal);
  for (int i = 0; i < 4; ++i) blit(f, sheet, kBonuses[i], 40 + 40 * i, 420, Blend::Normal);
  // Twenty exhaust copies 2 pixels apart, added with opacity falling from 1 to 0.05 at i = 19.
  for (int i = 0; i < 20; ++i)
    blit(f, sheet, kExhaust, int(shipX) + 13, int(shipY) + 12 + i * 2, Blend::Add, 1 - i / 20.f);
  blit(f, sheet, kLabelSpeed, 330, 400, Blend::Add);
  // The score "12340" centred at the top, digits overlapping by one pixel, at opacity 0.5.
  const char *score = "12340";
  // Width for centring: each digit counts one pixel less than its rectangle, matching the overlap
  // of the drawing loop.
  int width = 0;
  for (const char *c = score; *c; ++c)
    width += kScoreDigits[*c - '0'].x2 - kScoreDigits[*c - '0'].x1 - 1;
  int pen = (480 - width) / 2;
  for (const char *c = score; *c; ++c) {
    const Glyph &g = kScoreDigits[*c - '0'];
    blit(f, sheet, {g.x1, kScoreRowTop, g.x2, kScoreRowBottom}, pen, 0, Blend::Normal, 0.5f);
    pen += g.x2 - g.x1 - 1;
  }
  // The floating "150" is drawn with no overlap between digits.
  pen = 200;
  for (char c : std::string("150")) {
    const Glyph &g = kFloatDigits[c - '0'];
    blit(f, sheet, {g.x1, kFloatRowTop, g.x2, kFloatRowBottom}, pen, 110, Blend::Normal);
    pen += g.x2 - g.x1;
  }
  blit(f, sheet, kShieldFrame, 353, 456, Blend::Normal, 0.6f);
  // Seven shield pips 6 pixels apart, at the frame's 0.6 opacity.
  for (int i = 0; i < 7; ++i) blit(f, sheet, kShieldPip, 415 + 6 * i, 457, Blend::Normal, 0.6f);
  blit(f, sheet, kTimeFrame, 0, 468, Blend::Normal, 0.6f);
  // The time bar is cut to its first 110 pixels to show a bar that is partly used.
  blit(f, sheet, {kTimeBar.x1, kTimeBar.y1, kTimeBar.x1 + 110, kTimeBar.y2}, 0, 470, Blend::Normal,
       0.6f);
  blit(f, sheet, kLevel, 211, 230, Blend::Normal);
  return f;
}

// A rectangle drawn turned by 270 degrees counter-clockwise (a quarter clockwise) about the
// centre of its destination, as the options panel draws its labels.
void blitTurned270(Layer &frame, const Layer &sheet, Rect r, int dx, int dy) {
  // Centre of the destination; the scan covers a square of the longer side, so the turned
  // rectangle fits inside it.
  float cx = dx + r.w() / 2.f, cy = dy + r.h() / 2.f;
  float half = std::max(r.w(), r.h()) / 2.f;
  Layer turned(frame.width(), frame.height());
  for (int y = int(cy - half); y < int(cy + half); ++y)
    for (int x = int(cx - half); x < int(cx + half); ++x) {
      // Maps back from screen to sprite. A pixel one to the right of centre reads from one row
      // above the sprite's centre, so the sprite's top ends up on the right.
      float u = (y + 0.5f - cy), v = -(x + 0.5f - cx); // the sprite offset that lands here
      int sx = int(std::floor(r.x1 + r.w() / 2.f + u)),
          sy = int(std::floor(r.y1 + r.h() / 2.f + v));
      // Skips screen pixels whose source lies outside r, and pixels outside the 480 × 480 screen.
      if (sx < r.x1 || sy < r.y1 || sx >= r.x2 || sy >= r.y2 || x < 0 || y < 0 || x >= 480 ||
          y >= 480)
        continue;
      Color c = sheet.get(sx, sy), d = frame.premul(x, y);
      frame.setPremul(x, y,
                      {c.r * c.a + d.r * (1 - c.a), c.g * c.a + d.g * (1 - c.a),
                       c.b * c.a + d.b * (1 - c.a), 1});
    }
}

// The options panel over the menu background, as the game draws it.
Layer optionsMockup() {
  using namespace menu;
  Layer sheet = drawMenuSheet(), f(480, 480);
  blit(f, sheet, kBackground, 0, 0, Blend::Normal);
  blitTurned270(f, sheet, kLabelEffects, 200, 60);
  blitTurned270(f, sheet, kLabelMusic, 205, 100);
  blitTurned270(f, sheet, kLabelResetLit, 214, 125);
  // Ten white bars, 8 × 10 pixels and 15 apart, on each of the two slider rows.
  for (int i = 0; i < 10; ++i)
    for (int row : {174, 216})
      for (int y = row; y < row + 10; ++y)
        for (int x = 115 + 15 * i; x < 123 + 15 * i; ++x) f.setPremul(x, y, {1, 1, 1, 1});
  return f;
}

// The menu screen as the game first shows it, with the high-score table.
Layer menuMockup() {
  using namespace menu;
  Layer sheet = drawMenuSheet(), f(480, 480);
  blit(f, sheet, kBackground, 0, 0, Blend::Normal);
  blit(f, sheet, kTitleTop, 0, 0, Blend::Normal);
  blit(f, sheet, kTitleBottom, 0, 99, Blend::Normal);
  for (int i = 0; i < 4; ++i) {
    Rect r = kItems[i];
    // Item 2 is drawn from its lit copy, which the sheet keeps kHighlightShift rows lower.
    int shift = i == 2 ? kHighlightShift : 0;
    // Items are 27 pixels apart, with 2 extra pixels below the second item.
    blit(f, sheet, {r.x1, r.y1 + shift, r.x2, r.y2 + shift}, 158, 310 + 27 * i + (i > 1 ? 2 : 0),
         Blend::Normal);
  }
  // The high-score table, row 1.
  int pen = 148;
  // Each character is looked up in kScoreFont by letter; a character with no match draws nothing
  // and does not move the pen.
  for (char c : std::string("1................003000")) {
    for (const Glyph &g : kScoreFont)
      if (g.letter == c) {
        blit(f, sheet, {g.x1, kScoreRowTop, g.x2, kScoreRowBottom}, pen, 150, Blend::Normal);
        pen += g.x2 - g.x1;
        // A pen that lands between 240 and 248 jumps to 248, so the score after the dots starts at
        // a fixed column.
        if (pen > 240 && pen < 248) pen = 248;
      }
  }
  // The bottom line with the default keys, in the hint font.
  const std::string hint = "MOVE: ARROWS WASD  FIRE: CTRL SPACE Z  PAUSE: P  LEAVE: ESC";
  // Cells overlap by one pixel, so the line is size × (kHintCell - 1) wide and is centred on that.
  pen = (480 - int(hint.size()) * (kHintCell - 1)) / 2;
  for (char c : hint) {
    // Spaces, and characters missing from kHintChars, draw nothing but still advance the pen.
    if (const char *glyph = c == ' ' ? nullptr : strchr(kHintChars, c)) {
      // A glyph's column in the sheet is its index in kHintChars times kHintCell.
      const int x = kHintCell * int(glyph - kHintChars);
      blit(f, sheet, {x, kHintRowTop, x + kHintCell, kHintRowBottom}, pen, 469, Blend::Normal);
    }
    pen += kHintCell - 1;
  }
  blit(f, sheet, kPointer, 300, 250, Blend::Normal);
  return f;
}
} // namespace

bool writePreviews(const std::string &dir) {
  bool ok = writePng(dir + "/menu.png", drawMenuSheet());
  // writePng comes before && ok, so every file is attempted even after a failure; the result is
  // false if any write failed.
  ok = writePng(dir + "/sprites.png", drawSpriteSheet()) && ok;
  ok = writePng(dir + "/background1.png", drawBackground(0)) && ok;
  ok = writePng(dir + "/background2.png", drawBackground(1)) && ok;
  ok = writePng(dir + "/icon.png", drawIcon()) && ok;
  ok = writePng(dir + "/mockup_light40.png", mockup(0.4f)) && ok;
  ok = writePng(dir + "/mockup_light100.png", mockup(1.0f)) && ok;
  ok = writePng(dir + "/menu_screen.png", menuMockup()) && ok;
  ok = writePng(dir + "/options_screen.png", optionsMockup()) && ok;
  return ok;
}
