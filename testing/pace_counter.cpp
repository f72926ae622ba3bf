/*
 * Hooks every frame for the object's lifetime and compares the host's count of shown pictures with
 * the previous frame's count to tell a shown picture from a dropped one.
 */
#include "pace_counter.h"

#include <algorithm>

#include "host_testing.h"

PaceCounter::PaceCounter() : shownBefore(hostTestPicturesShown()) {
  hostTestSetFrameHook(&PaceCounter::frame, this);
}

PaceCounter::~PaceCounter() { hostTestSetFrameHook(nullptr, nullptr); }

void PaceCounter::frame(void *self, unsigned long) {
  PaceCounter &c = *static_cast<PaceCounter *>(self);
  const bool shown = hostTestPicturesShown() != c.shownBefore;
  c.shownBefore = hostTestPicturesShown();
  c.counted.steps++;
  c.counted.pictures += shown;
  // Counts consecutive drops; for example, shown, dropped, dropped, shown leaves longestDrop at 2.
  c.drop = shown ? 0 : c.drop + 1;
  c.counted.longestDrop = std::max(c.counted.longestDrop, c.drop);
  if (shown && c.onShown) c.onShown();
}
