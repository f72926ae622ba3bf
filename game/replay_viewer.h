// Watching a replay: a small mark (REPLAY, the initials and the recorded score) over the game,
// and the viewer's keys. P (or Start) pauses and goes on; Space (or South) held plays at four
// times the speed, the pictures the screen cannot keep up with dropped and every step kept;
// any other key, or Escape, ends the watching. Keys count as they go down, however quick the
// tap (key_taps.h); keys already held when it starts count only once pressed again. A demo is
// marked DEMO, and any key, button, pad control or pointer motion ends it at once.
#ifndef ZYPHORA_REPLAY_VIEWER_H
#define ZYPHORA_REPLAY_VIEWER_H

#include <string>

#include "KInput.h"
#include "game.h"
#include "replay.h"

// What the player's devices were at the last look, to tell a new press or a motion.
struct sInputWatch {
  bool held[K_VK_ERROR] = {}; // keys down
  short x = 0, y = 0;         // the pointer
  bool button = false;        // the left button
};
void startInputWatch(sInputWatch &watch);
// A key, the button or a pad control went down, or the pointer moved, since the last look.
bool inputSince(sInputWatch &watch);

struct sReplayViewer {
  bool demo = false;
  std::string mark;
  sInputWatch input;      // the demo's: anything new ends it
  bool startHeld = false; // Start on a pad, at the last look
  bool fast = false;
};

void watchOn(sReplayViewer &viewer, sGameScreen &screen, const sReplay &replay, bool demo);
// Reads the viewer's keys before a frame (a pause waits here); false: the viewer leaves.
bool viewerGoesOn(sReplayViewer &viewer, sGameScreen &screen);
void watchOff(sReplayViewer &viewer, sGameScreen &screen);

#endif
