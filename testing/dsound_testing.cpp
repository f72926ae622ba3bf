// The software DirectSound's test hooks (dsound_testing.h), through the device's seams
// (dsound_seams.h): the switches, the call log and unlock counts an observer keeps, the paced
// output and the manual output's mix.
#include "dsound_testing.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "dsound_internal.h"

namespace {

// ---- the call log and the unlock counts

struct Log {
  std::mutex mutex;
  bool recording = false;
  std::vector<DsRecord> records;
  std::map<const IDirectSoundBuffer *, unsigned long> unlocks; // of the buffers alive
};
// Never destroyed: a refill thread may still unlock its buffer while the program ends.
Log &gLog = *new Log;

void observe(DsCall call, const IDirectSoundBuffer *buffer, long value) {
  std::lock_guard<std::mutex> lock(gLog.mutex);
  if (call == DsCall::Unlock) {
    ++gLog.unlocks[buffer];
    return;
  }
  if (call == DsCall::Release) gLog.unlocks.erase(buffer); // its address may be reused
  if (gLog.recording) gLog.records.push_back(DsRecord{call, buffer, value});
}

// The observer watches from the start of any program that uses these hooks, so that a buffer's
// unlocks are counted from its first.
const bool gObserving = (dsoundSeams.observer = observe, true);

// ---- paced output: SDL's output mixes only what the frames have handed it, so a game run
// faster than real time is heard, through the real output, as if it ran at 60 frames a second.

struct Pace {
  std::mutex mutex;
  std::condition_variable changed;
  bool on = false;
  uint64_t granted = 0; // frames the frames have handed the output
  uint64_t mixed = 0;   // frames the output has mixed
  size_t period = 1024; // frames per output callback, as last seen
};
Pace &gPace = *new Pace; // never destroyed: a closing output may still release it at exit
// How long a scripted run waits for the output: as long as a loaded machine may take, so that
// only a stuck output (a closed device, a dead thread) ends the wait.
constexpr std::chrono::seconds STUCK_AFTER(120);

void paceWait(size_t frames) {
  std::unique_lock<std::mutex> lock(gPace.mutex);
  gPace.period = frames;
  gPace.changed.notify_all();
  gPace.changed.wait(lock, [&] { return !gPace.on || gPace.granted - gPace.mixed >= frames; });
}

void paceMixed(size_t frames) {
  std::lock_guard<std::mutex> lock(gPace.mutex);
  gPace.mixed += frames;
  gPace.changed.notify_all();
}

void paceRelease() { dsoundTestPaceOutput(false); }

const DsPacer gPacer{paceWait, paceMixed, paceRelease};

} // namespace

void dsoundTestUseManualOutput(bool manual) { dsoundSeams.manualOutput = manual; }
void dsoundTestFailCreate(bool fail) { dsoundSeams.failCreate = fail; }
void dsoundTestReportEmulated(bool emulated) { dsoundSeams.emulated = emulated; }

void dsoundTestPaceOutput(bool on) {
  dsoundSeams.pacer = &gPacer;
  std::lock_guard<std::mutex> lock(gPace.mutex);
  gPace.on = on;
  gPace.granted = gPace.mixed = 0;
  gPace.changed.notify_all();
}

bool dsoundTestAdvanceOutput(size_t frames) {
  std::unique_lock<std::mutex> lock(gPace.mutex);
  gPace.granted += frames;
  gPace.changed.notify_all();
  return gPace.changed.wait_for(
      lock, STUCK_AFTER, [] { return !gPace.on || gPace.granted - gPace.mixed < gPace.period; });
}

bool dsoundTestMix(int16_t *pcm, size_t frames) {
  DsLiveDevice live = dsoundLiveDevice();
  if (!live.device || live.device->output != 0) {
    std::fill(pcm, pcm + 2 * frames, int16_t(0));
    return false;
  }
  std::lock_guard<std::mutex> lock(live.device->mutex);
  live.device->mix(pcm, frames);
  return true;
}

void dsoundTestRecord(bool on) {
  std::lock_guard<std::mutex> lock(gLog.mutex);
  gLog.recording = on;
}

std::vector<DsRecord> dsoundTestTakeRecords() {
  std::lock_guard<std::mutex> lock(gLog.mutex);
  std::vector<DsRecord> taken;
  taken.swap(gLog.records);
  return taken;
}

unsigned long dsoundTestUnlockCount(const IDirectSoundBuffer *buffer) {
  std::lock_guard<std::mutex> lock(gLog.mutex);
  auto found = gLog.unlocks.find(buffer);
  return found == gLog.unlocks.end() ? 0 : found->second;
}

int dsoundTestLiveBuffers() {
  DsLiveDevice live = dsoundLiveDevice();
  if (!live.device) return 0;
  std::lock_guard<std::mutex> lock(live.device->mutex);
  return int(live.device->buffers.size());
}
