// Watching a replay: a small mark (REPLAY, the initials and the recorded score) over the game,
// and the viewer's keys. P (or Start) pauses and goes on; Space (or South) held plays at four
// times the speed, the pictures the screen cannot keep up with dropped and every step kept;
// any other key, or Escape, ends the watching. Keys already held when it starts count only
// once released.
#ifndef ZYPHORA_REPLAY_VIEWER_H
#define ZYPHORA_REPLAY_VIEWER_H

#include <string>

#include "KInput.h"
#include "game.h"
#include "replay.h"

struct sReplayViewer {
  std::string mark;
  bool held[K_VK_ERROR] = {}; // keys down at the last frame
  bool fast = false;
};

void watchOn(sReplayViewer &viewer, sGameScreen &screen, const sReplay &replay);
// Reads the viewer's keys before a frame (a pause waits here); false: the viewer leaves.
bool viewerGoesOn(sReplayViewer &viewer, sGameScreen &screen);
void watchOff(sReplayViewer &viewer, sGameScreen &screen);

#endif
