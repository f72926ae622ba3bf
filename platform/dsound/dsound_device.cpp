// IDirectSound: the device, its SDL output (or the manual one of the tests) and buffer creation.
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <utility>

#include "dsound_internal.h"
#include "dsound_limiter.h"

DsTestSeams dsoundSeams;

namespace {

// gLiveMutex guards gLive. dsoundLiveDevice hands this lock out together with the pointer, so
// Release blocks on clearing gLive until the holder lets go, and only then deletes the device.
std::mutex gLiveMutex;
DsDevice *gLive = nullptr; // the device the manual output mixes

// This is only a request: SDL may grant another period, and openOutput reads the granted one back
// from have.samples.
const Uint16 kOutputFrames = 1024; // SDL callback period, ~23 ms

void audioCallback(void *userdata, Uint8 *stream, int len) {
  DsDevice *device = static_cast<DsDevice *>(userdata);
  // Each frame is two 16-bit samples, four bytes, so a len of 4096 gives 1024 frames.
  const size_t frames = size_t(len) / 4;
  const DsPacer *pacer = dsoundSeams.pacer.load(std::memory_order_acquire);
  // The pacer's wait runs before device->mutex is taken, so while the callback is held the game
  // thread can still change buffers.
  if (pacer) pacer->wait(frames);
  {
    std::lock_guard<std::mutex> lock(device->mutex);
    device->mix(reinterpret_cast<int16_t *>(stream), frames);
  }
  if (pacer) pacer->mixed(frames);
}

// ALSA, which SDL loads for its output, prints its own lines for every device it cannot open
// (eight where there is no sound card); the program says it once itself. The handler is set on
// the library SDL will load, when it is there at all.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// When the library or the symbol is missing, nothing is set and ALSA keeps its own messages.
void quietAlsa() {
  void *alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  typedef int (*SetHandler)(void (*)(const char *, int, const char *, int, const char *, ...));
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(ignoreAlsaError);
}

bool openOutput(DsDevice *device) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = int(zy::kOutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kOutputFrames;
  want.callback = audioCallback;
  want.userdata = device;
  device->output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->output == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Stereo floats for the granted period, sized before unpausing because the callback may run at
  // once; mix grows the buffer only if a callback asks for more.
  device->scratch.resize(size_t(have.samples) * 2);
  SDL_PauseAudioDevice(device->output, 0);
  return true;
}

void closeOutput(DsDevice *device) {
  if (device->output == 0) return;
  // The pacer is let go first because a callback waiting in it would keep SDL_CloseAudioDevice
  // from returning.
  if (const DsPacer *pacer = dsoundSeams.pacer.load()) pacer->release(); // see DsPacer
  SDL_CloseAudioDevice(device->output);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device->output = 0;
}

bool validFormat(const WAVEFORMATEX *format) {
  // Only PCM (tag 1) at 8 or 16 bits is accepted. A block must hold one sample per channel, so
  // 16-bit stereo needs nBlockAlign of at least 4.
  return format && format->wFormatTag == 1 && format->nChannels >= 1 &&
         (format->wBitsPerSample == 8 || format->wBitsPerSample == 16) &&
         format->nBlockAlign >= format->nChannels * (format->wBitsPerSample / 8) &&
         format->nSamplesPerSec >= DSBFREQUENCY_MIN && format->nSamplesPerSec <= DSBFREQUENCY_MAX;
}

} // namespace

void DsDevice::mix(int16_t *pcm, size_t frames) {
  if (scratch.size() < frames * 2) scratch.resize(frames * 2);
  // Only the first frames * 2 floats are cleared, since scratch may be larger from an earlier
  // period.
  std::fill(scratch.begin(), scratch.begin() + frames * 2, 0.0f);
  voices.clear();
  // Reusing voices keeps its capacity, so this mix allocates only when the buffer count has grown.
  for (DsBuffer *buffer : buffers) voices.push_back(&buffer->voice);
  zy::mixFast(voices.data(), voices.size(), scratch.data(), frames);
  zy::limitPeaks(scratch.data(), frames);
  zy::mixToPcm16(scratch.data(), pcm, frames);
}

HRESULT DirectSoundCreate(const void *, IDirectSound **device, void *) {
  if (!device) return DSERR_INVALIDPARAM;
  *device = nullptr;
  // failCreate fails before anything is allocated or opened.
  if (dsoundSeams.failCreate) return DSERR_NODRIVER;
  DsDevice *created = new (std::nothrow) DsDevice;
  if (!created) return DSERR_OUTOFMEMORY;
  if (!dsoundSeams.manualOutput && !openOutput(created)) {
    delete created;
    return DSERR_NODRIVER;
  }
  {
    std::lock_guard<std::mutex> lock(gLiveMutex);
    // The newest device replaces any earlier one as the live device.
    gLive = created;
  }
  *device = created;
  return DS_OK;
}

HRESULT IDirectSound::GetCaps(DSCAPS *caps) {
  if (!caps) return DSERR_INVALIDPARAM;
  caps->dwFlags = dsoundSeams.emulated ? DSCAPS_EMULDRIVER : 0;
  return DS_OK;
}

// There is no other application to share the device with: every level is accepted.
HRESULT IDirectSound::SetCooperativeLevel(void *, DWORD level) {
  return level == DSSCL_NORMAL || level == DSSCL_PRIORITY ? DS_OK : DSERR_INVALIDPARAM;
}

// The output is always stereo.
HRESULT IDirectSound::SetSpeakerConfig(DWORD config) {
  return config == DSSPEAKER_STEREO ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC *desc, IDirectSoundBuffer **buffer,
                                        void *) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  // A buffer must hold at least one whole block.
  if (!desc || !validFormat(desc->lpwfxFormat) ||
      desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign)
    return DSERR_INVALIDPARAM;
  DsDevice *device = static_cast<DsDevice *>(this);
  DsBuffer *created = new (std::nothrow) DsBuffer;
  if (!created) return DSERR_OUTOFMEMORY;
  const WAVEFORMATEX &format = *desc->lpwfxFormat;
  try {
    // Silence is filled in: 0x80 is the midpoint of unsigned 8-bit samples, and 0 is silence for
    // signed 16-bit ones.
    created->memory.assign(desc->dwBufferBytes, format.wBitsPerSample == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc &) {
    delete created;
    return DSERR_OUTOFMEMORY;
  }
  created->device = device;
  created->flags = desc->dwFlags;
  zy::Voice &voice = created->voice;
  voice.data = created->memory.data();
  voice.blockAlign = format.nBlockAlign;
  // A trailing part-block is ignored: 1001 bytes at blockAlign 4 give 250 frames.
  voice.frames = desc->dwBufferBytes / format.nBlockAlign;
  voice.channels = format.nChannels;
  voice.bits = format.wBitsPerSample;
  voice.rate = format.nSamplesPerSec;
  // Each buffer holds a reference, so the device outlives its buffers.
  device->addReference();
  {
    std::lock_guard<std::mutex> lock(device->mutex);
    // The list is changed under the mutex because the audio callback walks it while mixing.
    device->buffers.push_back(created);
  }
  dsoundObserve(DsCall::Create, created, long(desc->dwBufferBytes));
  *buffer = created;
  return DS_OK;
}

unsigned long IDirectSound::Release() {
  DsDevice *self = static_cast<DsDevice *>(this);
  int left = --self->references;
  // Any count above zero is returned; at zero the device is torn down.
  if (left > 0) return unsigned(left);
  {
    std::lock_guard<std::mutex> lock(gLiveMutex);
    if (gLive == self) gLive = nullptr;
  }
  // The output is closed before the delete, so no callback can run on a freed device.
  closeOutput(self);
  delete self;
  return 0;
}

DsLiveDevice dsoundLiveDevice() {
  std::unique_lock<std::mutex> lock(gLiveMutex);
  return DsLiveDevice{std::move(lock), gLive};
}
