// Counts, through the host's frame hook, the frames flipped while it lives, the pictures shown
// among them (not dropped by the frame pacing) and the longest run of pictures dropped: what a
// test of the pacing asserts and the presentation benchmark prints.
#ifndef ZY_PACE_COUNTER_H
#define ZY_PACE_COUNTER_H

#include <functional>

struct PaceCount {
  int steps = 0;       // frames flipped
  int pictures = 0;    // of them, shown
  int longestDrop = 0; // the longest run of frames whose picture was dropped
};

class PaceCounter {
public:
  PaceCounter();  // sets the frame hook
  ~PaceCounter(); // clears it
  PaceCounter(const PaceCounter &) = delete;
  PaceCounter &operator=(const PaceCounter &) = delete;

  const PaceCount &count() const { return counted; }
  // Called after each frame whose picture was shown (a benchmark makes showing slower there).
  std::function<void()> onShown;

private:
  static void frame(void *self, unsigned long);
  PaceCount counted;
  int drop = 0;
  unsigned long shownBefore;
};

#endif
