// IDirectSoundBuffer and IDirectSoundNotify over the mixer's Voice.
#include <algorithm>
#include <cstring>

#include "dsound_internal.h"

namespace {

// DsBuffer derives from IDirectSoundBuffer, so the downcast reaches the buffer's memory, voice,
// flags, reference count and device.
DsBuffer *impl(IDirectSoundBuffer *buffer) { return static_cast<DsBuffer *>(buffer); }

// The flags are the DSBCAPS_ flags the buffer was made with, the same ones GetCaps reports; each
// setter refuses with DSERR_CONTROLUNAVAIL when its control bit is missing.
bool hasControl(IDirectSoundBuffer *buffer, DWORD control) {
  return (impl(buffer)->flags & control) != 0;
}

} // namespace

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void **part1, DWORD *bytes1,
                                 void **part2, DWORD *bytes2, DWORD flags) {
  DsBuffer *self = impl(this);
  DWORD size = DWORD(self->memory.size());
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  // DSBLOCK_ENTIREBUFFER has already replaced offset and bytes, so the whole ring passes these
  // checks whatever the caller gave.
  if (!part1 || !bytes1 || offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // The first part runs to the end of the ring at most; e.g. size 1000, offset 800, bytes 300
  // gives 200 bytes at 800, then 100 bytes from the start.
  DWORD first = std::min(bytes, size - offset);
  *part1 = self->memory.data() + offset;
  *bytes1 = first;
  if (part2) *part2 = bytes > first ? self->memory.data() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // A wrapped region needs both second-part outputs; one that does not wrap may leave them null.
  if (bytes > first && (!part2 || !bytes2))
    return DSERR_INVALIDPARAM; // the region wraps and the caller cannot take its second part
  return DS_OK;
}

// Lock hands out pointers straight into the buffer's memory, so the data is already in place and
// Unlock only reports the call.
HRESULT IDirectSoundBuffer::Unlock(void *, DWORD, void *, DWORD) {
  dsoundObserve(DsCall::Unlock, this, 0);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  DsBuffer *self = impl(this);
  dsoundObserve(DsCall::Play, this, (flags & DSBPLAY_LOOPING) ? 1 : 0);
  // The voice fields are written and read under the device's mutex in every method here that
  // touches them.
  std::lock_guard<std::mutex> lock(self->device->mutex);
  self->voice.playing = true;
  self->voice.looping = (flags & DSBPLAY_LOOPING) != 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  DsBuffer *self = impl(this);
  dsoundObserve(DsCall::Stop, this, 0);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  self->voice.playing = false;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
  DsBuffer *self = impl(this);
  if (position >= self->memory.size()) return DSERR_INVALIDPARAM;
  dsoundObserve(DsCall::SetPosition, this, long(position));
  std::lock_guard<std::mutex> lock(self->device->mutex);
  // Bytes become whole frames in fixed point, rounding down: with blockAlign 4, position 1002
  // gives frame 250, and GetCurrentPosition then reads back 1000.
  self->voice.pos = uint64_t(position / self->voice.blockAlign) << zy::kFracBits;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD *play, DWORD *write) {
  DsBuffer *self = impl(this);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  // Play and write cursors are reported as the same byte offset.
  DWORD cursor = DWORD(self->voice.pos >> zy::kFracBits) * self->voice.blockAlign;
  if (play) *play = cursor;
  if (write) *write = cursor;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD *status) {
  if (!status) return DSERR_INVALIDPARAM;
  DsBuffer *self = impl(this);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  *status = 0;
  // LOOPING is reported only while playing; BUFFERLOST never is.
  if (self->voice.playing)
    *status = DSBSTATUS_PLAYING | (self->voice.looping ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCaps(DSBCAPS *caps) {
  if (!caps) return DSERR_INVALIDPARAM;
  caps->dwFlags = impl(this)->flags;
  caps->dwBufferBytes = DWORD(impl(this)->memory.size());
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(long volume) {
  if (!hasControl(this, DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  DsBuffer *self = impl(this);
  dsoundObserve(DsCall::SetVolume, this, volume);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  self->voice.volume = volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(long *volume) {
  DsBuffer *self = impl(this);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  *volume = self->voice.volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(long pan) {
  if (!hasControl(this, DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  DsBuffer *self = impl(this);
  dsoundObserve(DsCall::SetPan, this, pan);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  self->voice.pan = pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(long *pan) {
  DsBuffer *self = impl(this);
  std::lock_guard<std::mutex> lock(self->device->mutex);
  *pan = self->voice.pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD frequency) {
  if (!hasControl(this, DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // Zero (DSBFREQUENCY_ORIGINAL) passes outside the 100..200000 range check.
  if (frequency != DSBFREQUENCY_ORIGINAL &&
      (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
    return DSERR_INVALIDPARAM;
  DsBuffer *self = impl(this);
  dsoundObserve(DsCall::SetFrequency, this, long(frequency));
  std::lock_guard<std::mutex> lock(self->device->mutex);
  self->voice.frequency = frequency;
  return DS_OK;
}

// Buffers are never lost here, so there is nothing to get back.
HRESULT IDirectSoundBuffer::Restore() { return DS_OK; }

HRESULT IDirectSoundBuffer::QueryInterface(REFIID iid, void **object) {
  if (!object) return DSERR_INVALIDPARAM;
  *object = nullptr;
  if (iid != IID_IDirectSoundNotify || !hasControl(this, DSBCAPS_CTRLPOSITIONNOTIFY))
    return DSERR_NOINTERFACE;
  // The reference taken here is given back by IDirectSoundNotify::Release.
  ++impl(this)->references; // the notifier keeps its buffer alive
  *object = new IDirectSoundNotify{this};
  return DS_OK;
}

unsigned long IDirectSoundBuffer::Release() {
  DsBuffer *self = impl(this);
  // Only the last reference removes the buffer; the device pointer is kept beforehand because it
  // is still needed after delete.
  int left = --self->references;
  if (left > 0) return unsigned(left);
  dsoundObserve(DsCall::Release, this, 0);
  DsDevice *device = self->device;
  {
    std::lock_guard<std::mutex> lock(device->mutex);
    // The buffer leaves the device's list under the mutex before it is freed, so the list never
    // holds it once deleted.
    device->buffers.erase(std::find(device->buffers.begin(), device->buffers.end(), self));
  }
  delete self;
  device->Release();
  return 0;
}

HRESULT IDirectSoundNotify::SetNotificationPositions(DWORD count,
                                                     const DSBPOSITIONNOTIFY *positions) {
  DsBuffer *buffer = impl(_buffer);
  if (count && !positions) return DSERR_INVALIDPARAM;
  // Every offset is checked before anything changes, so a bad entry leaves the old notifications
  // in place; a good call replaces them all.
  for (DWORD i = 0; i < count; ++i)
    if (positions[i].dwOffset >= buffer->memory.size()) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(buffer->device->mutex);
  buffer->voice.notes.assign(positions, positions + count);
  return DS_OK;
}

unsigned long IDirectSoundNotify::Release() {
  // Each notifier is a separate object holding one buffer reference, so it frees itself on its
  // first Release and returns 0.
  _buffer->Release();
  delete this;
  return 0;
}
