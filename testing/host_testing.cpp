// The test hooks of host_testing.h other than scripted input (host_script.cpp): each sets one of
// the seams the host reads (host_internal.h).
#include "host_testing.h"
#include "host_internal.h"
#include "host_scale.h"

void hostTestSetClockStep(uint32_t stepMs, uint32_t startMs) {
  hostTestSeams.clockStep = stepMs;
  hostTestSeams.steppedMs = startMs;
}

// This adds to the stepped time even when no step is set; the uint32_t sum wraps at 2^32.
void hostTestAdvanceClock(uint32_t ms) { hostTestSeams.steppedMs += ms; }
void hostTestSetNoFrameWait(bool noWait) { hostTestSeams.noFrameWait = noWait; }
void hostTestSetPresentCost(uint32_t ms) { hostTestSeams.presentCost = ms; }
unsigned long hostTestPicturesShown() { return hostPicturesShown(); }

void hostTestSetFrameHook(HostFrameHook hook, void *context) {
  hostTestSeams.frameHook = hook;
  hostTestSeams.frameHookContext = context;
}

unsigned long hostTestFrameCount() { return hostFramesDone(); }

void hostTestSetMessageBoxHandler(HostMessageBoxHandler handler, void *context) {
  hostTestSeams.messageBox = handler;
  hostTestSeams.messageBoxContext = context;
}

// Zero and negative values both store 0, the desktop-chosen size; for example, -2 becomes 0.
void hostTestSetOpeningScale(int scale) { hostTestSeams.openingScale = scale > 0 ? scale : 0; }
void hostTestSetFocusHeld(bool held) { hostTestSeams.focusHeld = held; }

// Each hook is put back through the same setter a test would use, so the reset keeps each setter's
// rules.
void hostTestReset() {
  hostTestSetWaitHook(nullptr, nullptr);
  hostTestStopInput();
  hostTestSetClockStep(0, 0);
  hostTestSetNoFrameWait(false);
  hostTestSetPresentCost(0);
  hostTestSetFrameHook(nullptr, nullptr);
  hostResetFramesDone();
  hostTestSetMessageBoxHandler(nullptr, nullptr);
  // The reset stores 1, not the setter's 0, so a test window opens at the picture's own size on
  // any desktop.
  hostTestSetOpeningScale(1);
  hostSetOpeningSize(0, 0);
  hostSetScaling(HOST_SCALE_SHARP);
  hostTestSetFocusHeld(true);
  hostForgetEndSignal();
}
