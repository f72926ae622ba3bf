#ifndef ZY_DSOUND_SEAMS_H
#define ZY_DSOUND_SEAMS_H

// Where the testing layer (testing/dsound_testing.cpp, built apart) steps into the software
// DirectSound. The device only reads these; in the player's program, which never links that
// layer, every one stays as it starts: switches off, no observer, no pacer. A null pointer costs
// one load and one branch per call.

#include <atomic>
#include <cstddef>

struct IDirectSoundBuffer;

// The buffer calls an observer sees: each with the buffer and the value passed (volume in
// hundredths of a dB, pan -10000..10000, frequency in Hz, position or size in bytes, 1 for a
// looping Play, 0 otherwise).
enum class DsCall {
  Create,
  Play,
  Stop,
  SetVolume,
  SetPan,
  SetFrequency,
  SetPosition,
  Release,
  Unlock
};
typedef void (*DsObserver)(DsCall call, const IDirectSoundBuffer *buffer, long value);

// The output's pacing: the SDL callback calls wait(frames) before it mixes and mixed(frames)
// after; the device calls release() before it closes the output, so that a waiting callback,
// which holds SDL's lock, is let go.
struct DsPacer {
  void (*wait)(size_t frames);
  void (*mixed)(size_t frames);
  void (*release)();
};

struct DsTestSeams {
  std::atomic<bool> manualOutput{false}; // no SDL output: the testing layer mixes by hand
  std::atomic<bool> failCreate{false};   // DirectSoundCreate fails as with no audio device
  std::atomic<bool> emulated{false};     // the caps report an emulated driver
  std::atomic<DsObserver> observer{nullptr};
  std::atomic<const DsPacer *> pacer{nullptr};
};
extern DsTestSeams dsoundSeams;

inline void dsoundObserve(DsCall call, const IDirectSoundBuffer *buffer, long value) {
  if (DsObserver observe = dsoundSeams.observer.load(std::memory_order_acquire))
    observe(call, buffer, value);
}

#endif
