// KDisplay on the SDL host: the display and the scaled windows of host.h and host_scale.h.
#include "KDisplay.h"

#include "KWindow.h"
#include "host.h"
#include "host_scale.h"

// KDisplay casts KScaling to HostScaling and back by value, so both enums must keep the same
// numbers; if one is reordered, the build stops here instead of a setting naming the wrong
// scaling.
static_assert(int(K_SCALE_SHARP) == int(HOST_SCALE_SHARP) &&
                  int(K_SCALE_INTEGER) == int(HOST_SCALE_INTEGER),
              "the engine's scalings are the host's, in the same order");

bool KDisplay::openRealDisplay(char *reason, size_t size) {
  return hostOpenRealDisplay(reason, size);
}

void KDisplay::onDisplayLost(void (*save)()) { hostOnDisplayLost(save); }

void KDisplay::setScaling(KScaling scaling) { hostSetScaling(HostScaling(scaling)); }

const char *KDisplay::scalingName(KScaling scaling) {
  return hostScalingName(HostScaling(scaling));
}

// An unknown or null name returns false and leaves *scaling as it was, because hostScalingNamed
// writes only on a match.
bool KDisplay::scalingNamed(const char *name, KScaling *scaling) {
  HostScaling named;
  if (!hostScalingNamed(name, &named)) return false;
  *scaling = KScaling(named);
  return true;
}

void KDisplay::setOpeningSize(int width, int height) { hostSetOpeningSize(width, height); }

// A null window is false without touching the outputs; otherwise the result is hostWindowState's,
// which is false when the handle has no host window.
bool KDisplay::windowState(KWindow *window, bool *fullscreen, int *windowedW, int *windowedH) {
  return window && hostWindowState(hostSDLWindow(window->getWindowHandle()), fullscreen, windowedW,
                                   windowedH);
}
