/*
 * Defines each KSound member as a no-op that loads nothing. The exceptions are playSample, which
 * counts plays per object, and setGlobalVolumes, which records its arguments for the helpers
 * declared alongside.
 */
#include "ksound_stub.h"

#include <map>

#include "KSound.h"

namespace {
// Keyed by object address; a count outlives its sound until resetSoundPlays clears it.
std::map<const KSound *, int> plays;
}

GlobalVolumes lastGlobalVolumes;

int soundPlays(const KSound *sound) {
  auto it = plays.find(sound);
  return it == plays.end() ? 0 : it->second;
}
void resetSoundPlays() { plays.clear(); }

IDirectSound *KSound::directSoundPtr = nullptr; // no device: loading fails quietly

KSound::KSound() {}
KSound::~KSound() {}
bool KSound::loadSample(const char *, int, bool, short) { return false; }
void KSound::playSample() { plays[this]++; }
void KSound::stopSample() {}
bool KSound::isPlaying() { return false; }
void KSound::setVolume(int) {}
bool KSound::loadStream(const char *) { return false; }
void KSound::playStream(bool) {}
void KSound::setMessageBox(ShowBox) {}

void KSound::setGlobalVolumes(int musicVolume, int sfxVolume) {
  lastGlobalVolumes.music = musicVolume;
  lastGlobalVolumes.sfx = sfxVolume;
  lastGlobalVolumes.calls++;
}
