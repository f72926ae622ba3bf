// Time: the high-resolution counter, frame completion and the frame pacing. A test may step the
// counter from frame to frame, make each picture shown cost more of it, switch the pacing's
// wait off and watch each frame (testing/host_testing.h).
#include <thread>

#include "host_internal.h"

namespace {

unsigned long frameCount, picturesShown;

// k frames at `rate` in counter units, split so that nothing overflows.
uint64_t span(uint64_t frequency, uint32_t rate, uint64_t k) {
  return k / rate * frequency + k % rate * frequency / rate;
}
uint64_t deadline(const HostPacer &p, uint64_t frequency, uint64_t k) {
  return p.origin + span(frequency, p.rate, k);
}

// Sleeps until about a millisecond before the counter reaches `until`, then spins the rest:
// a sleep may overshoot by a scheduler tick, the spin does not.
void waitForCounter(uint64_t until) {
  uint64_t frequency = hostCounterFrequency(), millisecond = frequency / 1000 + 1;
  for (uint64_t now = hostCounter(); now < until; now = hostCounter())
    if (until - now > 2 * millisecond)
      std::this_thread::sleep_for(
          std::chrono::microseconds((until - now - millisecond) * 1000000 / frequency));
}

} // namespace

uint64_t hostCounter() {
  return hostTestSeams.clockStep ? hostTestSeams.steppedMs : SDL_GetPerformanceCounter();
}
uint64_t hostCounterFrequency() {
  return hostTestSeams.clockStep ? 1000 : SDL_GetPerformanceFrequency();
}

uint32_t hostMilliseconds() {
  // Split the division so that counter * 1000 never overflows.
  uint64_t counter = hostCounter(), frequency = hostCounterFrequency();
  return (uint32_t)(counter / frequency * 1000 + counter % frequency * 1000 / frequency);
}

void hostFrameReady(bool shown) {
  // A screenshot is of a picture the player sees.
  if (shown) {
    hostTakeAskedScreenshot();
    picturesShown++;
    hostTestSeams.steppedMs += hostTestSeams.presentCost;
  }
  if (hostTestSeams.frameHook) hostTestSeams.frameHook(hostTestSeams.frameHookContext, frameCount);
  frameCount++;
  hostTestSeams.steppedMs += hostTestSeams.clockStep;
}

bool hostPacerDecide(HostPacer &p, uint64_t now, uint64_t frequency, uint32_t rate,
                     uint64_t *until) {
  *until = now;
  if (rate == 0) return true;
  if (p.rate != rate || now < p.origin) {
    p = {rate, now, 1, 0}; // a new run: this frame is frame 0, done at its deadline
    return true;
  }
  // Further behind than the most caught up: the frames missed beyond it are forgotten.
  if (now >= deadline(p, frequency, p.frame + HOST_MOST_FRAMES_BEHIND)) {
    uint64_t most = span(frequency, rate, HOST_MOST_FRAMES_BEHIND);
    p.origin = now >= most ? now - most : 0;
    p.frame = 0;
  }
  uint64_t due = deadline(p, frequency, p.frame), next = deadline(p, frequency, p.frame + 1);
  p.frame++;
  if (now < due) *until = due;
  // Behind by a whole frame: the next one is due already.
  if (now >= next && p.dropped < HOST_MOST_PICTURES_DROPPED) {
    p.dropped++;
    return false;
  }
  p.dropped = 0;
  return true;
}

bool hostPaceFrame(HostPacer &pacer, uint32_t rate) {
  if (hostTestSeams.noFrameWait) return true;
  uint64_t until;
  bool show = hostPacerDecide(pacer, hostCounter(), hostCounterFrequency(), rate, &until);
  if (!hostTestSeams.clockStep)
    waitForCounter(until);
  else if (until > hostTestSeams.steppedMs) // a stepped clock jumps to the deadline
    hostTestSeams.steppedMs = until;
  return show;
}

unsigned long hostFramesDone() { return frameCount; }
unsigned long hostPicturesShown() { return picturesShown; }
void hostResetFramesDone() { frameCount = picturesShown = 0; }
