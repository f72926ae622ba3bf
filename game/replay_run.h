// The command line's replays: --replay FILE plays one in the window, --verify-replay FILE
// plays one at full speed through the renderer, most of its pictures dropped undrawn,
// and checks it against what it recorded.
#ifndef ZYPHORA_REPLAY_RUN_H
#define ZYPHORA_REPLAY_RUN_H

#include <string>

#include "replay.h"
#include "zyphora.h"

// Reads and decodes a replay file; false with the reason (said as "cannot read ...: why").
bool readReplayFile(const char *path, sReplay &replay, std::string &why);

// The exit status: 0 when the replay comes to its recorded score, level, length and state
// digest, 1 when it does not, 2 when the file cannot be read (or no window opens). What it came
// to goes to standard output, a refusal or a difference to standard error.
int verifyReplayFile(const char *path, EntryChoices choices);
// The exit status: 0 once played (or left), 2 when the file cannot be read, 1 with no window.
int watchReplayFile(const char *path, const EntryChoices &choices);

#endif
