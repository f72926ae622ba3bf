// Milliseconds per frame of the game's heaviest scenes, drawn through KGraphicD3D on the
// software device and, for comparison, through SDL2's own software renderer
// (SDL_RenderGeometry with blending) and through pixman (where the build found it: the
// compositor behind the X server and cairo), in the same run. Headless: SDL's dummy video driver.
//
//   taskset -c 0,1 bench_d3d_frames [frames]
//   PIXMAN_DISABLE="sse2 ssse3 avx2" ...   compares with pixman's plain C path
//
// For each scene and each pixel arithmetic of the device (AVX2, SSE2 and portable where built
// in): the frame's processor time with the device drawing on one thread (cpu 1t: the cost on one
// core), its wall time with the scene drawn in two bands on two threads (wall 2t, which needs a
// second free core), SDL's and pixman's processor time, and the device's time as a share of
// each of theirs (below 1: the device is faster).
//
// Scenes: the lit background mesh (240 tinted quads, the game's grid at rest) plus
//   typical: 30 aliens, 150 particles, 40 alien shots, 20 ship shots;
//   worst:   500 aliens, 1000 particles, 500 alien shots, 100 ship shots (the tables' sizes).
// As in the game: aliens (turned) and particles are added (K_ALPHA_ADD), point-sampled; alien
// shots are added, unturned; ship shots are turned, blended normally and smoothed (bilinear).
// pixman draws the same sprites with the same blending (ADD, OVER, premultiplied texels) and
// filters, and the mesh's cells as rectangles of the picture tinted through a solid mask with
// an alpha per channel.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../bench_clock.h"
#include "KGraphicD3D.h"
#include "KQRX.h"
#include "KWindowD3D.h"
#include "ddraw.h"
#include "host_testing.h"

#ifdef ZY_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

const int SCREEN = 480, COLUMNS = 16, ROWS = 17; // mesh points, as the game's grid

struct Sprite {
  float sx, sy, w, h; // source rectangle in the sprite sheet
  float x, y, angle, alpha;
};

struct Scene {
  const char *name;
  std::vector<Sprite> aliens, particles, alienShots, shipShots;
};

Scene makeScene(const char *name, int aliens, int particles, int alienShots, int shipShots,
                unsigned seed) {
  srand(seed);
  auto rnd = [](float lo, float hi) { return lo + (hi - lo) * (float)rand() / (float)RAND_MAX; };
  Scene s{name, {}, {}, {}, {}};
  for (int i = 0; i < aliens; i++)
    s.aliens.push_back({(float)(i % 8) * 32, 0, 32, 32, rnd(0, 448), rnd(0, 448), rnd(0, 360), 1});
  for (int i = 0; i < particles; i++)
    s.particles.push_back(
        {(float)(i % 4) * 8, 64, 8, 8, rnd(0, 472), rnd(0, 472), 0, rnd(0.1f, 1)});
  for (int i = 0; i < alienShots; i++) // 11 x 11, as the game's
    s.alienShots.push_back({(float)(i % 3) * 16, 96, 11, 11, rnd(0, 468), rnd(0, 468), 0, 1});
  for (int i = 0; i < shipShots; i++) // 5 x 8, turned every way
    s.shipShots.push_back({64, 96, 5, 8, rnd(0, 472), rnd(0, 472), rnd(0, 360), 1});
  return s;
}

// The sprite sheet: soft discs with alpha in 32-pixel cells (aliens), 8-pixel ones below.
std::vector<uint32_t> spriteSheet() {
  std::vector<uint32_t> px(256 * 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 256; x++) {
      int cell = y < 64 ? 32 : 8;
      float cx = (x % cell) + 0.5f - cell / 2.0f, cy = (y % cell) + 0.5f - cell / 2.0f;
      float d = std::sqrt(cx * cx + cy * cy) / (cell / 2.0f);
      uint32_t a = d >= 1 ? 0 : (uint32_t)(255 * (1 - d));
      px[y * 256 + x] =
          a << 24 | (uint32_t)(x * 7 & 255) << 16 | (uint32_t)(y * 5 & 255) << 8 | 0x80;
    }
  return px;
}

std::vector<uint32_t> backgroundPicture() {
  std::vector<uint32_t> px(SCREEN * SCREEN);
  for (int y = 0; y < SCREEN; y++)
    for (int x = 0; x < SCREEN; x++)
      px[y * SCREEN + x] = 0xFF000000u | (uint32_t)(x ^ y) << 8 | (uint32_t)(y & 255);
  return px;
}

// The mesh point (column c, row r) of the game's grid at rest (the picture 1:1 on it), and its
// light.
void meshPoint(int c, int r, float *x, float *y, float *light) {
  *x = c * SCREEN / (float)(COLUMNS - 1);
  *y = r * SCREEN / (float)(ROWS - 1);
  float dx = *x - 240, dy = *y - 300;
  *light = std::min(1.0f, std::max(0.4f, 1 - (dx * dx + dy * dy) / 40000));
}

// The four corners of mesh cell (c, r) in the game's order: top-left, below, diagonal, right.
void meshCell(int c, int r, float x[4], float y[4], float l[4]) {
  meshPoint(c, r, &x[0], &y[0], &l[0]);
  meshPoint(c, r + 1, &x[1], &y[1], &l[1]);
  meshPoint(c + 1, r + 1, &x[2], &y[2], &l[2]);
  meshPoint(c + 1, r, &x[3], &y[3], &l[3]);
}

// ---- through the engine --------------------------------------------------------------------

void drawEngine(const Scene &s, KGraphicD3D &background, KGraphicD3D &sprites,
                KGraphicD3D &smooth) {
  for (int r = 0; r + 1 < ROWS; r++)
    for (int c = 0; c + 1 < COLUMNS; c++) {
      float x[4], y[4], l[4];
      meshCell(c, r, x, y, l);
      background.setBlitColor(l[0], l[0], l[0], 1);
      background.blitArbitraryQuad(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], x[0], y[0], x[1],
                                   y[1], x[2], y[2], x[3], y[3]);
    }
  background.setBlitColor(1, 1, 1, 1);
  sprites.setAlphaMode(K_ALPHA_ADD);
  for (const Sprite &a : s.aliens)
    sprites.blitAlphaRectFx(a.sx, a.sy, a.sx + a.w, a.sy + a.h, (short)a.x, (short)a.y, a.angle, 1,
                            a.alpha, false, false);
  for (const Sprite &p : s.particles)
    sprites.blitAlphaRectFx(p.sx, p.sy, p.sx + p.w, p.sy + p.h, (short)p.x, (short)p.y, 0, 1,
                            p.alpha, false, false);
  sprites.setAlphaMode(K_ALPHA_NORMAL);
  smooth.setAlphaMode(K_ALPHA_ADD);
  for (const Sprite &b : s.alienShots)
    smooth.blitAlphaRect(b.sx, b.sy, b.sx + b.w, b.sy + b.h, (short)b.x, (short)b.y, false, false);
  smooth.setAlphaMode(K_ALPHA_NORMAL);
  for (const Sprite &b : s.shipShots)
    smooth.blitAlphaRectFx(b.sx, b.sy, b.sx + b.w, b.sy + b.h, (short)b.x, (short)b.y, b.angle, 1,
                           1, false, false);
}

// ---- through SDL's software renderer --------------------------------------------------------

void quadSDL(SDL_Renderer *r, SDL_Texture *t, const float sx[4], const float sy[4],
             const float dx[4], const float dy[4], float tw, float th, SDL_Color c) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; i++) v[i] = {{dx[i], dy[i]}, c, {sx[i] / tw, sy[i] / th}};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, t, v, 4, indices, 6);
}

// The corners of a sprite turned by its angle about its centre, in the engine's order.
void turnedCorners(const Sprite &s, float dx[4], float dy[4]) {
  float hw = s.w / 2, hh = s.h / 2, cx = s.x + hw, cy = s.y + hh;
  float a = -s.angle * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
  const float ox[4] = {-hw, -hw, hw, hw}, oy[4] = {-hh, hh, hh, -hh};
  for (int i = 0; i < 4; i++) {
    dx[i] = cx + ox[i] * ca - oy[i] * sa;
    dy[i] = cy + ox[i] * sa + oy[i] * ca;
  }
}

void spriteSDL(SDL_Renderer *r, SDL_Texture *t, const Sprite &s, SDL_Color c) {
  float dx[4], dy[4];
  turnedCorners(s, dx, dy);
  const float sx[4] = {s.sx, s.sx, s.sx + s.w, s.sx + s.w};
  const float sy[4] = {s.sy, s.sy + s.h, s.sy + s.h, s.sy};
  quadSDL(r, t, sx, sy, dx, dy, 256, 128, c);
}

void drawSDL(const Scene &s, SDL_Renderer *r, SDL_Texture *background, SDL_Texture *sprites,
             SDL_Texture *smooth) {
  SDL_SetTextureBlendMode(background, SDL_BLENDMODE_BLEND);
  for (int row = 0; row + 1 < ROWS; row++)
    for (int c = 0; c + 1 < COLUMNS; c++) {
      float x[4], y[4], l[4];
      meshCell(c, row, x, y, l);
      Uint8 v = (Uint8)(l[0] * 255);
      quadSDL(r, background, x, y, x, y, SCREEN, SCREEN, {v, v, v, 255});
    }
  SDL_SetTextureBlendMode(sprites, SDL_BLENDMODE_ADD);
  for (const Sprite &a : s.aliens)
    spriteSDL(r, sprites, a, {255, 255, 255, (Uint8)(a.alpha * 255)});
  for (const Sprite &p : s.particles)
    spriteSDL(r, sprites, p, {255, 255, 255, (Uint8)(p.alpha * 255)});
  SDL_SetTextureBlendMode(smooth, SDL_BLENDMODE_ADD);
  for (const Sprite &b : s.alienShots) spriteSDL(r, smooth, b, {255, 255, 255, 255});
  SDL_SetTextureBlendMode(smooth, SDL_BLENDMODE_BLEND);
  for (const Sprite &b : s.shipShots) spriteSDL(r, smooth, b, {255, 255, 255, 255});
}

// ---- through pixman ---------------------------------------------------------------------------

#ifdef ZY_BENCH_PIXMAN
// pixman's images of the scene: the target, the background picture, and each sprite's rectangle
// of the premultiplied sheet as an image of its own (nothing around it to sample when turned).
struct PixmanImages {
  std::vector<uint32_t> target, sheet, back;
  pixman_image_t *dst, *background;
  std::vector<pixman_image_t *> pieces; // released with the scene
  pixman_image_t *piece(const Sprite &s, pixman_filter_t filter) {
    uint32_t *at = sheet.data() + (int)s.sy * 256 + (int)s.sx;
    pixman_image_t *p = pixman_image_create_bits(PIXMAN_a8r8g8b8, (int)s.w, (int)s.h, at, 256 * 4);
    pixman_image_set_filter(p, filter, nullptr, 0);
    pieces.push_back(p);
    return p;
  }
  ~PixmanImages() {
    for (pixman_image_t *p : pieces) pixman_image_unref(p);
    pixman_image_unref(dst);
    pixman_image_unref(background);
  }
};

// A sprite of a piece composited at its place, turned about its centre: the piece's transform
// takes the target's pixels (from the box around the turned sprite) back into the piece.
void spritePixman(PixmanImages &im, pixman_image_t *piece, pixman_image_t *mask, const Sprite &s,
                  pixman_op_t op) {
  float dx[4], dy[4];
  turnedCorners(s, dx, dy);
  int x0 = (int)std::floor(*std::min_element(dx, dx + 4)),
      y0 = (int)std::floor(*std::min_element(dy, dy + 4));
  int x1 = (int)std::ceil(*std::max_element(dx, dx + 4)),
      y1 = (int)std::ceil(*std::max_element(dy, dy + 4));
  double a = s.angle * 3.14159265 / 180, ca = std::cos(a), sa = std::sin(a);
  double cx = s.x + s.w / 2.0, cy = s.y + s.h / 2.0;
  pixman_f_transform f;
  // piece = R(angle) (target - centre) + piece centre
  f.m[0][0] = ca, f.m[0][1] = -sa, f.m[0][2] = s.w / 2.0 - ca * cx + sa * cy;
  f.m[1][0] = sa, f.m[1][1] = ca, f.m[1][2] = s.h / 2.0 - sa * cx - ca * cy;
  f.m[2][0] = 0, f.m[2][1] = 0, f.m[2][2] = 1;
  pixman_transform t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(piece, &t);
  pixman_image_composite32(op, piece, mask, im.dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

struct PixmanScene {
  std::vector<pixman_image_t *> aliens, particles, alienShots, shipShots, alphas, tints;
  PixmanScene(const Scene &s, PixmanImages &im) {
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLUMNS; c++) {
        float x, y, l;
        meshPoint(c, r, &x, &y, &l);
        uint16_t v = (uint16_t)(l * 65535);
        pixman_color_t grey = {v, v, v, 65535};
        tints.push_back(pixman_image_create_solid_fill(&grey));
        pixman_image_set_component_alpha(tints.back(), 1);
      }
    for (const Sprite &a : s.aliens) aliens.push_back(im.piece(a, PIXMAN_FILTER_NEAREST));
    for (const Sprite &p : s.particles) {
      particles.push_back(im.piece(p, PIXMAN_FILTER_NEAREST));
      pixman_color_t c = {0, 0, 0, (uint16_t)(p.alpha * 65535)};
      alphas.push_back(pixman_image_create_solid_fill(&c));
    }
    for (const Sprite &b : s.alienShots) alienShots.push_back(im.piece(b, PIXMAN_FILTER_BILINEAR));
    for (const Sprite &b : s.shipShots) shipShots.push_back(im.piece(b, PIXMAN_FILTER_BILINEAR));
  }
  ~PixmanScene() {
    for (pixman_image_t *a : alphas) pixman_image_unref(a);
    for (pixman_image_t *t : tints) pixman_image_unref(t);
  }
};

void drawPixman(const Scene &s, const PixmanScene &p, PixmanImages &im) {
  for (int r = 0; r + 1 < ROWS; r++)
    for (int c = 0; c + 1 < COLUMNS; c++) {
      float x[4], y[4], l[4];
      meshCell(c, r, x, y, l);
      // The cell's rectangle (the grid at rest has no other shape), tinted channel by channel.
      int x0 = (int)std::lround(x[0]), y0 = (int)std::lround(y[0]);
      int x1 = (int)std::lround(x[2]), y1 = (int)std::lround(y[2]);
      pixman_image_composite32(PIXMAN_OP_OVER, im.background, p.tints[r * COLUMNS + c], im.dst, x0,
                               y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }
  for (size_t i = 0; i < s.aliens.size(); i++)
    spritePixman(im, p.aliens[i], nullptr, s.aliens[i], PIXMAN_OP_ADD);
  for (size_t i = 0; i < s.particles.size(); i++) {
    const Sprite &q = s.particles[i];
    pixman_image_composite32(PIXMAN_OP_ADD, p.particles[i], p.alphas[i], im.dst, 0, 0, 0, 0,
                             (int)q.x, (int)q.y, (int)q.w, (int)q.h);
  }
  for (size_t i = 0; i < s.alienShots.size(); i++) {
    const Sprite &q = s.alienShots[i];
    pixman_image_composite32(PIXMAN_OP_ADD, p.alienShots[i], nullptr, im.dst, 0, 0, 0, 0, (int)q.x,
                             (int)q.y, (int)q.w, (int)q.h);
  }
  for (size_t i = 0; i < s.shipShots.size(); i++)
    spritePixman(im, p.shipShots[i], nullptr, s.shipShots[i], PIXMAN_OP_OVER);
}

std::vector<uint32_t> premultiplied(std::vector<uint32_t> px) {
  for (uint32_t &p : px) {
    uint32_t a = p >> 24, out = a << 24;
    for (int c = 0; c < 3; c++) out |= ((p >> (8 * c) & 255) * a + 127) / 255 << (8 * c);
    p = out;
  }
  return px;
}
#endif

// Milliseconds of one frame: the median over the frames, on the wall clock and in the CPU time
// of this thread (the figure for one core when other programs share the machine).
struct Timing {
  double wall, cpu;
};

template <class Draw> Timing medianMs(int frames, Draw draw) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < frames; i++) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = threadCpuSeconds();
    draw();
    cpu.push_back((threadCpuSeconds() - c0) * 1e3);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

} // namespace

int main(int argc, char **argv) {
  int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  hostTestSetNoFrameWait(true);
  KWindowD3D *window = static_cast<KWindowD3D *>(KQRX::createKWindow(K_DIRECTX));
  if (!window->createGameWindow(SCREEN, SCREEN, -1, true, "bench")) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  window->flipBackBuffer(false, true);
  std::vector<uint32_t> sheet = spriteSheet(), back = backgroundPicture();
  for (uint32_t &p : sheet)
    p = (p & 0xFF00FF00u) | (p >> 16 & 255) | (p & 255) << 16; // to R G B A bytes
  for (uint32_t &p : back) p = (p & 0xFF00FF00u) | (p >> 16 & 255) | (p & 255) << 16;
  KGraphicD3D sprites, smooth, background;
  sprites.makePictureFromArray(sheet.data(), 256, 128, true);
  smooth.makePictureFromArray(sheet.data(), 256, 128, true);
  smooth.setTextureQuality(true);
  background.makePictureFromArray(back.data(), SCREEN, SCREEN, true);

  SDL_Surface *target =
      SDL_CreateRGBSurfaceWithFormat(0, SCREEN, SCREEN, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer *soft = SDL_CreateSoftwareRenderer(target);
  auto texture = [&](int w, int h, const std::vector<uint32_t> &px) {
    SDL_Texture *t =
        SDL_CreateTexture(soft, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    return t;
  };
  SDL_Texture *sdlSprites = texture(256, 128, spriteSheet());
  SDL_Texture *sdlSmooth = texture(256, 128, spriteSheet());
  SDL_SetTextureScaleMode(sdlSmooth, SDL_ScaleModeLinear);
  SDL_Texture *sdlBack = texture(SCREEN, SCREEN, backgroundPicture());

#ifdef ZY_BENCH_PIXMAN
  PixmanImages im;
  im.target.resize(SCREEN * SCREEN);
  im.sheet = premultiplied(spriteSheet());
  im.back = backgroundPicture();
  im.dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, SCREEN, SCREEN, im.target.data(), SCREEN * 4);
  im.background =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, SCREEN, SCREEN, im.back.data(), SCREEN * 4);
#endif

  const Scene scenes[] = {
      makeScene("typical (30 aliens, 150 particles, 60 shots)", 30, 150, 40, 20, 1),
      makeScene("worst (500 aliens, 1000 particles, 600 shots)", 500, 1000, 500, 100, 2)};
  const char *const paths[] = {"avx2", "sse2", "portable"};
  printf("%-46s %-8s %9s %9s %9s %8s %9s %8s\n", "scene", "pixels", "cpu 1t", "wall 2t", "SDL cpu",
         "D3D/SDL", "pixman", "D3D/pix");
  for (const Scene &s : scenes) {
    Timing sdl = medianMs(frames, [&] {
      SDL_RenderClear(soft);
      drawSDL(s, soft, sdlBack, sdlSprites, sdlSmooth);
      SDL_RenderFlush(soft);
    });
    Timing pixman{0, 0};
#ifdef ZY_BENCH_PIXMAN
    PixmanScene ps(s, im);
    pixman = medianMs(frames, [&] {
      std::fill(im.target.begin(), im.target.end(), 0u);
      drawPixman(s, ps, im);
    });
#endif
    for (const char *path : paths) {
      if (!zyDDrawUsePixels(path)) continue;
      // The scene ends in each frame, as the flip ends it: the banded mode draws then.
      auto frame = [&] {
        window->setWorldView(0, 0, 0, 1, true);
        drawEngine(s, background, sprites, smooth);
        KGraphicD3D::_d3d->EndScene();
        KGraphicD3D::_d3d->BeginScene();
      };
      zyDDrawSetRasterThreads(1);
      window->flipBackBuffer(false, true); // the next scene takes the mode
      Timing one = medianMs(frames, frame);
      zyDDrawSetRasterThreads(2);
      window->flipBackBuffer(false, true);
      Timing two = medianMs(frames, frame);
      printf("%-46s %-8s %9.3f %9.3f %9.3f %8.2f", s.name, path, one.cpu, two.wall, sdl.cpu,
             one.cpu / sdl.cpu);
      if (pixman.cpu > 0)
        printf(" %9.3f %8.2f\n", pixman.cpu, one.cpu / pixman.cpu);
      else
        printf(" %9s %8s\n", "-", "-");
    }
  }
  zyDDrawUsePixels(nullptr);
  Timing flip = medianMs(frames, [&] { window->flipBackBuffer(false, true); });
  printf("present (flip of the 480 x 480 back buffer): %.3f ms, %.3f ms cpu\n", flip.wall,
         flip.cpu);

  zyDDrawSetRasterThreads(0);
  SDL_DestroyRenderer(soft);
  SDL_FreeSurface(target);
  delete window;
  return 0;
}
