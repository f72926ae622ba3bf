// A KSound that plays nothing (ksound_stub.cpp, library zy_ksound_stub), for tests of game code
// that must run without a sound device: it loads nothing, counts each object's plays and keeps
// the global volumes last set. The whole class the game calls is defined, so that the sound
// library is never pulled into a test that links this first.
#ifndef ZY_KSOUND_STUB_H
#define ZY_KSOUND_STUB_H

class KSound;

// playSample calls on `sound` since the last reset.
int soundPlays(const KSound *sound);
void resetSoundPlays();

// KSound::setGlobalVolumes' last arguments (-1 before any) and its calls.
struct GlobalVolumes {
  int music = -1, sfx = -1;
  int calls = 0;
};
extern GlobalVolumes lastGlobalVolumes;

#endif
