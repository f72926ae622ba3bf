// The arithmetic of scaled windows: picture rectangles, points both ways, opening scale, and
// the scaled picture made on the processor against SDL's renderer making it in two steps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host_scale.h"

namespace {

void expectRect(const HostRect &r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

TEST(PictureRect, LargestWholeMultipleCentredOnTheBars) {
  expectRect(hostPictureRect(480, 480, 480, 480, HOST_SCALE_INTEGER), 0, 0, 480, 480);
  expectRect(hostPictureRect(960, 960, 480, 480, HOST_SCALE_INTEGER), 0, 0, 960, 960);
  expectRect(hostPictureRect(959, 1200, 480, 480, HOST_SCALE_INTEGER), 239, 360, 480,
             480); // 959 wide: still 1x
  expectRect(hostPictureRect(1920, 1080, 480, 480, HOST_SCALE_INTEGER), 480, 60, 960, 960);
  expectRect(hostPictureRect(3840, 2160, 480, 480, HOST_SCALE_INTEGER), 960, 120, 1920, 1920);
  expectRect(hostPictureRect(1000, 500, 480, 480, HOST_SCALE_INTEGER), 260, 10, 480, 480);
  expectRect(hostPictureRect(481, 481, 480, 480, HOST_SCALE_INTEGER), 0, 0, 480,
             480); // odd bars: the extra pixel right and below
}

TEST(PictureRect, SmallerThanThePictureEitherWayShrinksToFit) {
  expectRect(hostPictureRect(240, 300, 480, 480, HOST_SCALE_INTEGER), 0, 30, 240, 240);
  expectRect(hostPictureRect(800, 300, 480, 480, HOST_SCALE_INTEGER), 250, 0, 300, 300);
  expectRect(hostPictureRect(479, 479, 480, 480, HOST_SCALE_INTEGER), 0, 0, 479, 479);
  expectRect(hostPictureRect(1, 1000, 480, 480, HOST_SCALE_INTEGER), 0, 499, 1, 1);
  expectRect(hostPictureRect(300, 200, 640, 480, HOST_SCALE_INTEGER), 17, 0, 266,
             200); // another shape keeps its own
}

TEST(PictureRect, EmptySizesGiveAnEmptyRectangle) {
  expectRect(hostPictureRect(0, 480, 480, 480, HOST_SCALE_INTEGER), 0, 0, 0, 0);
  expectRect(hostPictureRect(480, -3, 480, 480, HOST_SCALE_INTEGER), 0, 0, 0, 0);
  expectRect(hostPictureRect(480, 480, 0, 480, HOST_SCALE_INTEGER), 0, 0, 0, 0);
}

TEST(PictureRect, WholeMultiplesAreSharpShrinksSmooth) {
  EXPECT_TRUE(hostWholeMultiple(hostPictureRect(480, 480, 480, 480, HOST_SCALE_INTEGER), 480, 480));
  EXPECT_TRUE(
      hostWholeMultiple(hostPictureRect(1920, 1080, 480, 480, HOST_SCALE_INTEGER), 480, 480));
  EXPECT_FALSE(
      hostWholeMultiple(hostPictureRect(240, 300, 480, 480, HOST_SCALE_INTEGER), 480, 480));
  EXPECT_FALSE(hostWholeMultiple({0, 0, 960, 480}, 480, 480)); // stretched unevenly
  EXPECT_FALSE(hostWholeMultiple({0, 0, 0, 0}, 480, 480));
}

TEST(PointMapping, WindowPointsFallOnTheirPicturePixel) {
  HostRect twice = hostPictureRect(1000, 1000, 480, 480, HOST_SCALE_INTEGER); // 960 at (20, 20)
  int px, py;
  hostWindowToPicture(twice, 480, 480, 20, 20, &px, &py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  hostWindowToPicture(twice, 480, 480, 21, 41, &px, &py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 10);
  hostWindowToPicture(twice, 480, 480, 979, 979, &px, &py);
  EXPECT_EQ(px, 479);
  EXPECT_EQ(py, 479);
  // The bars lie outside the picture, on both sides.
  hostWindowToPicture(twice, 480, 480, 19, 980, &px, &py);
  EXPECT_EQ(px, -1);
  EXPECT_EQ(py, 480);
  hostWindowToPicture(twice, 480, 480, 0, 0, &px, &py);
  EXPECT_EQ(px, -10);
  EXPECT_EQ(py, -10);
}

TEST(PointMapping, ShrunkPictureMapsProportionally) {
  HostRect half = hostPictureRect(240, 300, 480, 480, HOST_SCALE_INTEGER); // 240 at (0, 30)
  int px, py;
  hostWindowToPicture(half, 480, 480, 120, 150, &px, &py);
  EXPECT_EQ(px, 240);
  EXPECT_EQ(py, 240);
  hostWindowToPicture(half, 480, 480, 239, 269, &px, &py);
  EXPECT_EQ(px, 478);
  EXPECT_EQ(py, 478);
  int x, y;
  hostPictureToWindow(half, 480, 480, 479, 0, &x, &y);
  EXPECT_EQ(x, 239);
  EXPECT_EQ(y, 30);
}

TEST(PictureRect, SharpScalingFillsTheShorterSideAtAnySize) {
  expectRect(hostPictureRect(1366, 768, 480, 480, HOST_SCALE_SHARP), 299, 0, 768, 768);
  expectRect(hostPictureRect(1600, 900, 480, 480, HOST_SCALE_SHARP), 350, 0, 900, 900);
  expectRect(hostPictureRect(1280, 800, 480, 480, HOST_SCALE_SHARP), 240, 0, 800, 800);
  expectRect(hostPictureRect(1000, 700, 480, 480, HOST_SCALE_SHARP), 150, 0, 700, 700);
  expectRect(hostPictureRect(700, 1000, 480, 480, HOST_SCALE_SHARP), 0, 150, 700, 700);
  expectRect(hostPictureRect(1920, 1080, 480, 480, HOST_SCALE_SHARP), 420, 0, 1080, 1080);
  expectRect(hostPictureRect(960, 960, 480, 480, HOST_SCALE_SHARP), 0, 0, 960, 960);
  expectRect(hostPictureRect(240, 300, 480, 480, HOST_SCALE_SHARP), 0, 30, 240,
             240); // shrunk as before
  expectRect(hostPictureRect(1366, 768, 640, 480, HOST_SCALE_SHARP), 171, 0, 1024, 768);
  expectRect(hostPictureRect(1366, 0, 480, 480, HOST_SCALE_SHARP), 0, 0, 0, 0);
}

TEST(PictureRect, SharpScalingEnlargesToTheFirstWholeMultipleAtOrAbove) {
  EXPECT_EQ(hostSharpMultiple({299, 0, 768, 768}, 480, 480), 2);
  EXPECT_EQ(hostSharpMultiple({350, 0, 900, 900}, 480, 480), 2);
  EXPECT_EQ(hostSharpMultiple({0, 0, 960, 960}, 480, 480), 2); // already whole: nothing to reduce
  EXPECT_EQ(hostSharpMultiple({0, 0, 961, 961}, 480, 480), 3);
  EXPECT_EQ(hostSharpMultiple({420, 0, 1080, 1080}, 480, 480), 3);
  EXPECT_EQ(hostSharpMultiple({0, 0, 481, 481}, 480, 480), 2);
  EXPECT_EQ(hostSharpMultiple({0, 0, 480, 480}, 480, 480), 1);
  EXPECT_EQ(hostSharpMultiple({0, 30, 240, 240}, 480, 480), 1); // shrunk: no enlargement
  EXPECT_EQ(hostSharpMultiple({0, 0, 1024, 768}, 640, 480), 2);
  EXPECT_FALSE(hostWholeMultiple({299, 0, 768, 768}, 480, 480));
}

TEST(PointMapping, EveryWindowPointLandsOnThePixelShownThereAtAnySize) {
  const int sizes[][2] = {{1366, 768}, {1600, 900}, {1280, 800},
                          {1000, 700}, {481, 481},  {1920, 1080}};
  for (const auto &size : sizes) {
    HostRect shown = hostPictureRect(size[0], size[1], 480, 480, HOST_SCALE_SHARP);
    // Along each axis the pixels follow one another: each gets floor or ceil of the ratio
    // in points, none is skipped, and the first and last points land on the edge pixels.
    int previous = -1, run = 0, shortest = shown.w, longest = 0;
    for (int x = shown.x; x <= shown.x + shown.w; x++) {
      int px, py;
      hostWindowToPicture(shown, 480, 480, x, shown.y, &px, &py);
      if (x == shown.x + shown.w) {
        EXPECT_EQ(px, 480) << "the bar right of the picture";
        break;
      }
      EXPECT_EQ(py, 0);
      if (px != previous) {
        EXPECT_EQ(px, previous + 1) << size[0] << "x" << size[1] << " at " << x;
        if (previous >= 0) shortest = std::min(shortest, run), longest = std::max(longest, run);
        previous = px;
        run = 0;
      }
      run++;
    }
    EXPECT_EQ(previous, 479);
    EXPECT_LE(longest - shortest, 1) << size[0] << "x" << size[1];
  }
}

TEST(PointMapping, PicturePixelsGoToTheCentreOfTheirBlockAndBack) {
  const int sizes[][2] = {{480, 480}, {960, 960}, {1920, 1080}, {3840, 2160}, {1000, 700}};
  for (HostScaling scaling : {HOST_SCALE_INTEGER, HOST_SCALE_SHARP})
    for (const auto &size : sizes) {
      HostRect shown = hostPictureRect(size[0], size[1], 480, 480, scaling);
      for (int p = 0; p < 480; p += 7) {
        int x, y, px, py;
        hostPictureToWindow(shown, 480, 480, p, 479 - p, &x, &y);
        EXPECT_GE(x, shown.x);
        EXPECT_LT(x, shown.x + shown.w);
        hostWindowToPicture(shown, 480, 480, x, y, &px, &py);
        EXPECT_EQ(px, p) << size[0] << "x" << size[1] << " scaling " << scaling;
        EXPECT_EQ(py, 479 - p) << size[0] << "x" << size[1];
      }
    }
  int x, y;
  hostPictureToWindow(hostPictureRect(1920, 1080, 480, 480, HOST_SCALE_INTEGER), 480, 480, 10, 0,
                      &x, &y);
  EXPECT_EQ(x, 480 + 21); // the block 500..501, centre rounded down
  EXPECT_EQ(y, 60 + 1);
}

// The work area less a title bar's room: 960 on a 1080-line desktop with a panel, 480 at 768.
TEST(OpeningScale, TheLargestMultipleThatFitsTheWorkAreaWithItsFrame) {
  EXPECT_EQ(hostOpeningScale(1366, 740, 480, 480), 1);
  EXPECT_EQ(hostOpeningScale(1920, 1080, 480, 480), 2);
  EXPECT_EQ(hostOpeningScale(1920, 1048, 480, 480), 2); // a 32-pixel panel
  EXPECT_EQ(hostOpeningScale(1920, 1000, 480, 480), 1); // 960 and a title bar do not fit
  EXPECT_EQ(hostOpeningScale(2560, 1400, 480, 480), 2);
  EXPECT_EQ(hostOpeningScale(3840, 2120, 480, 480), 4);
  EXPECT_EQ(hostOpeningScale(640, 480, 480, 480), 1);   // never below 1x
  EXPECT_EQ(hostOpeningScale(1000, 2560, 480, 480), 2); // a portrait screen: its width decides
  EXPECT_EQ(hostOpeningScale(2560, 1440, 0, 480), 1);
}

TEST(FullscreenKeys, F11AndAltEnterPressesOnly) {
  const unsigned WM_KEYDOWN = 0x100, WM_KEYUP = 0x101, WM_SYSKEYDOWN = 0x104;
  const long press = 1 | 0x57L << 16, repeat = press | 1L << 30;
  EXPECT_TRUE(hostIsFullscreenToggle(WM_KEYDOWN, 122, press));
  EXPECT_TRUE(hostIsFullscreenToggle(WM_SYSKEYDOWN, 122, press)); // with Alt held too
  EXPECT_FALSE(hostIsFullscreenToggle(WM_KEYDOWN, 122, repeat));
  EXPECT_FALSE(hostIsFullscreenToggle(WM_KEYUP, 122, (long)(press | 3L << 30)));
  EXPECT_TRUE(hostIsFullscreenToggle(WM_SYSKEYDOWN, 13, 1 | 0x1CL << 16));
  EXPECT_FALSE(hostIsFullscreenToggle(WM_SYSKEYDOWN, 13, (1 | 0x1CL << 16) | 1L << 30));
  EXPECT_FALSE(hostIsFullscreenToggle(WM_KEYDOWN, 13, 1 | 0x1CL << 16)); // Enter alone
  EXPECT_FALSE(hostIsFullscreenToggle(WM_KEYDOWN, 123, press));          // F12
  EXPECT_FALSE(hostIsFullscreenToggle(0x102, 122, press));               // a character
}

// A picture with every kind of edge: one- and two-pixel stripes, a ramp, and noise.
std::vector<uint32_t> busyPicture(int w, int h) {
  std::vector<uint32_t> p((size_t)w * h);
  uint32_t seed = 12345;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      seed = seed * 1103515245u + 12345u;
      uint32_t c = y < h / 4   ? ((x / (1 + y % 2)) % 2 ? 0xFFFFFFu : 0)
                   : y < h / 2 ? (uint32_t)(x * 255 / (w - 1)) * 0x010101u
                   : x < w / 2 ? seed >> 8
                               : ((x / 8 + y / 8) % 2 ? 0x2060E0u : 0xE0A020u);
      p[(size_t)y * w + x] = c & 0xFFFFFFu;
    }
  return p;
}

// The picture as hostRenderScaled shows it through SDL's software renderer (the largest
// difference per channel from `ours`), at outputW x outputH.
int largestDifferenceFromSDL(const std::vector<uint32_t> &picture, int w, int h,
                             const std::vector<uint32_t> &ours, int outputW, int outputH) {
  SDL_Surface *out =
      SDL_CreateRGBSurfaceWithFormat(0, outputW, outputH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer *renderer = SDL_CreateSoftwareRenderer(out);
  SDL_Texture *texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  SDL_UpdateTexture(texture, nullptr, picture.data(), w * 4);
  SDL_Texture *stage = nullptr;
  hostRenderScaled(renderer, texture, w, h, &stage);
  SDL_RenderFlush(renderer);
  int largest = 0;
  for (int y = 0; y < outputH; y++)
    for (int x = 0; x < outputW; x++) {
      uint32_t a = ((const uint32_t *)((const uint8_t *)out->pixels + y * out->pitch))[x];
      uint32_t b = ours[(size_t)y * outputW + x];
      for (int shift : {0, 8, 16}) {
        int d = std::abs((int)(a >> shift & 255) - (int)(b >> shift & 255));
        largest = std::max(largest, d);
      }
    }
  if (stage) SDL_DestroyTexture(stage);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(out);
  return largest;
}

std::vector<uint32_t> scaledOnTheProcessor(HostPixelScaler &scaler,
                                           const std::vector<uint32_t> &picture, int w, int h,
                                           int outputW, int outputH) {
  std::vector<uint32_t> out((size_t)outputW * outputH, 0xDEADBEEFu);
  scaler.scale(picture.data(), w * 4L, w, h, out.data(), outputW * 4L, outputW, outputH);
  return out;
}

// The two steps done literally, in real numbers: the picture enlarged `multiple` times with
// nearest pixels, then sampled smoothly at each output point's centre, clamped to the edges.
std::vector<uint32_t> twoStepsExactly(const std::vector<uint32_t> &picture, int w, int h,
                                      int outputW, int outputH) {
  HostRect shown = hostPictureRect(outputW, outputH, w, h, HOST_SCALE_SHARP);
  int m = hostSharpMultiple(shown, w, h);
  auto sample = [&](int i, int shownSize, int size, int *a, int *b, double *f) {
    double s = (i + 0.5) * size * m / shownSize - 0.5;
    s = std::min(std::max(s, 0.0), size * m - 1.0);
    int j = (int)s;
    *f = s - j;
    *a = j / m;
    *b = std::min(j + 1, size * m - 1) / m;
  };
  std::vector<uint32_t> out((size_t)outputW * outputH, 0);
  for (int y = 0; y < shown.h; y++)
    for (int x = 0; x < shown.w; x++) {
      int xa, xb, ya, yb;
      double fx, fy;
      sample(x, shown.w, w, &xa, &xb, &fx);
      sample(y, shown.h, h, &ya, &yb, &fy);
      uint32_t c = 0;
      for (int shift : {0, 8, 16}) {
        auto at = [&](int px, int py) {
          return (double)(picture[(size_t)py * w + px] >> shift & 255);
        };
        double top = at(xa, ya) * (1 - fx) + at(xb, ya) * fx;
        double bottom = at(xa, yb) * (1 - fx) + at(xb, yb) * fx;
        c |= (uint32_t)(top * (1 - fy) + bottom * fy + 0.5) << shift;
      }
      out[(size_t)(shown.y + y) * outputW + shown.x + x] = c;
    }
  return out;
}

int largestDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
  int largest = 0;
  for (size_t i = 0; i < a.size(); i++)
    for (int shift : {0, 8, 16})
      largest =
          std::max(largest, std::abs((int)(a[i] >> shift & 255) - (int)(b[i] >> shift & 255)));
  return largest;
}

// Against the two steps in real numbers, our rounding (weights to 1/256, each pass to a whole
// level) stays within two levels; against SDL's renderer doing them (with its own coarser fixed
// point), within eight: a point taken from a wrong pixel would differ by the picture's contrast.
TEST(PixelScaler, MakesThePictureTheTwoStepsMakeInOne) {
  const int w = 480, h = 480;
  std::vector<uint32_t> picture = busyPicture(w, h);
  HostPixelScaler scaler;
  const struct {
    HostScaling scaling;
    int outputW, outputH, fromSDL; // 0: the same picture as SDL's
  } cases[] = {
      {HOST_SCALE_SHARP, 1920, 1080, 8},  // enlarged 3x, reduced to 1080
      {HOST_SCALE_SHARP, 1000, 700, 8},   // enlarged 2x, reduced to 700
      {HOST_SCALE_SHARP, 300, 360, 8},    // shrunk
      {HOST_SCALE_SHARP, 960, 1000, 0},   // a whole multiple: nearest pixels
      {HOST_SCALE_INTEGER, 1920, 1080, 0} // 2x on the bars
  };
  for (const auto &c : cases) {
    hostSetScaling(c.scaling);
    std::vector<uint32_t> ours = scaledOnTheProcessor(scaler, picture, w, h, c.outputW, c.outputH);
    EXPECT_LE(largestDifferenceFromSDL(picture, w, h, ours, c.outputW, c.outputH), c.fromSDL)
        << c.outputW << "x" << c.outputH;
    if (c.scaling == HOST_SCALE_SHARP) {
      EXPECT_LE(largestDifference(ours, twoStepsExactly(picture, w, h, c.outputW, c.outputH)), 2)
          << c.outputW << "x" << c.outputH;
    }
  }
  hostSetScaling(HOST_SCALE_SHARP);
}

// At 1080 lines from 480 (enlarged 3x to 1440, reduced by 3/4): every picture row and column is
// shown, each 2.25 points wide, with at most one mixed point at each edge.
TEST(PixelScaler, SharpTapsKeepEveryPixelAndMixOnlyAtItsEdges) {
  std::vector<HostPixelScaler::Tap> taps = HostPixelScaler::taps(480, 1080, 3, true);
  ASSERT_EQ(taps.size(), 1080u);
  std::vector<double> width(480);
  for (size_t i = 0; i + 1 < taps.size(); i++) {
    const HostPixelScaler::Tap &t = taps[i];
    EXPECT_TRUE(t.to == t.from || t.to == t.from + 1) << i;
    EXPECT_GE(taps[i + 1].from, t.from) << i;
    width[t.from] += (256 - t.weight) / 256.0;
    width[t.to] += t.weight / 256.0;
    if (t.weight) {
      EXPECT_EQ(taps[i + 1].weight, 0) << i; // never two mixed points in a row
    }
  }
  for (int p = 1; p < 479; p++) EXPECT_NEAR(width[p], 2.25, 0.1) << p;
  EXPECT_EQ(taps.front().from, 0);
  EXPECT_EQ(taps.back().from, 479);
}

} // namespace
