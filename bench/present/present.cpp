// What showing the software device's frames costs, and whether the game keeps its pace.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_present [frames]
//
// Presentation: a 480 x 480 test picture drawn once, then flipped uncapped, drawing nothing
// more, in a window of the picture's size and in desktop full screen (sharp scaling at the
// display's height); for each, the median processor time per flip of the game's thread and of
// the whole process (SDL's renderer may draw on threads of its own): the flip is the
// presentation, and its wall time (the X server's copy included). Where the display has no graphics
// hardware (Xvfb) the picture is scaled on the processor by the device's display itself; where it
// has, by SDL's renderer. Pacing: the window capped at 60 frames a second on the real clock, for
// three seconds, first as it is, then with each picture shown made to cost 30 and 50 ms more (spun
// on the processor, as a slow display would take it): steps a second, pictures a second, the
// longest run of pictures dropped. The game is meant to keep 60.0 steps a second throughout.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "../bench_clock.h"
#include "KGraphicD3D.h"
#include "KQRX.h"
#include "KWindowD3D.h"
#include "host.h"
#include "host_testing.h"
#include "pace_counter.h"

namespace {

const int SCREEN = 480;

double processCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

// Stripes one and two pixels wide, a grey ramp and coloured squares: what sharp scaling must
// keep crisp and even.
std::vector<uint32_t> testPicture() {
  std::vector<uint32_t> p((size_t)SCREEN * SCREEN);
  for (int y = 0; y < SCREEN; y++)
    for (int x = 0; x < SCREEN; x++) {
      uint32_t c;
      if (y < 120)
        c = (x / (1 + (y >= 60))) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
      else if (y < 240)
        c = 0xFF000000u | (uint32_t)(x * 255 / (SCREEN - 1)) * 0x010101u;
      else
        c = (x / 40 + y / 40) % 2 ? 0xFF2060E0u : 0xFFE0A020u;
      p[(size_t)y * SCREEN + x] = (c & 0xFF00FF00u) | (c >> 16 & 255) | (c & 255) << 16; // RGBA
    }
  return p;
}

void drawPicture(KWindow *window, KGraphic &picture) {
  window->setDefaultWorldView();
  picture.blitRect(0, 0, SCREEN, SCREEN, 0, 0, false, false);
}

// The picture drawn once, then flipped without drawing: the flip is the presentation.
void presentation(KWindow *window, KGraphic &picture, int frames, const char *label) {
  std::vector<double> thread, process, wall;
  drawPicture(window, picture);
  for (int i = 0; i < frames + 5; i++) {
    double t0 = threadCpuSeconds(), p0 = processCpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    window->flipBackBuffer(false, true);
    if (i < 5) continue; // the renderer's textures are made
    thread.push_back((threadCpuSeconds() - t0) * 1000);
    process.push_back((processCpuSeconds() - p0) * 1000);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
  }
  for (auto *v : {&thread, &process, &wall}) std::sort(v->begin(), v->end());
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
  size_t m = thread.size() / 2;
  printf("present %-12s %4dx%-4d  thread %6.2f ms  process %6.2f ms  wall %6.2f ms\n", label, w, h,
         thread[m], process[m], wall[m]);
}

void spin(double ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::microseconds((long)(ms * 1000));
  while (std::chrono::steady_clock::now() < end) {}
}

void pacing(KWindow *window, KGraphic &picture, double extraMs, const char *label) {
  const double seconds = 3;
  window->setMaxFrameRate(60);
  hostTestSetNoFrameWait(false);
  for (int i = 0; i < 10; i++) window->flipBackBuffer(false, true); // into the run's pace
  PaceCounter counter;
  counter.onShown = [extraMs] { spin(extraMs); };
  auto t0 = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    drawPicture(window, picture);
    window->flipBackBuffer(false, true);
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const PaceCount p = counter.count();
  printf("paced %-12s picture +%2.0f ms  %6.2f steps/s  %6.2f pictures/s  longest drop %d\n", label,
         extraMs, p.steps / elapsed, p.pictures / elapsed, p.longestDrop);
  window->setMaxFrameRate(0);
  hostTestSetNoFrameWait(true);
}

} // namespace

int main(int argc, char **argv) {
  int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 120;
  hostTestSetFocusHeld(true); // a bare X server has no window manager to give the focus
  hostTestSetNoFrameWait(true);
  KWindowD3D *window = static_cast<KWindowD3D *>(KQRX::createKWindow(K_DIRECTX));
  if (!window->createGameWindow(SCREEN, SCREEN, -1, true, "Zyphora")) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  std::vector<uint32_t> pixels = testPicture();
  KGraphicD3D picture;
  picture.makePictureFromArray(pixels.data(), SCREEN, SCREEN, false);
  presentation(window, picture, frames, "windowed");
  for (double extra : {0.0, 30.0, 50.0}) pacing(window, picture, extra, "windowed");
  window->toggleFullScreen(true);
  for (int i = 0; i < 20; i++) { // the display's events settle
    drawPicture(window, picture);
    window->flipBackBuffer(false, true);
  }
  presentation(window, picture, frames, "full screen");
  pacing(window, picture, 0, "full screen");
  if (const char *shot = getenv("BENCH_PRESENT_HOLD")) { // seconds on screen, for a look
    for (int i = 0; i < atoi(shot) * 60; i++) {
      drawPicture(window, picture);
      window->flipBackBuffer(false, true);
      SDL_Delay(16);
    }
  }
  delete window;
  return 0;
}
