// The high-score table's games, kept as replay files in the user folder's "replays" folder
// ($XDG_DATA_HOME/zyphora/replays). The preferences file is not changed for them: a shown row
// of the table is matched to a replay by its score and level (rows of equal score and level
// take their replays oldest first), and a replay that matches no row is ignored, so a table
// edited or reset elsewhere never breaks the game. Only files this game names ("replay-*.zyr")
// and can read are ever removed.
#ifndef ZYPHORA_REPLAY_TABLE_H
#define ZYPHORA_REPLAY_TABLE_H

#include <string>

class KGraphic;

#include "replay.h"
#include "zyphora.h"

constexpr int SHOWN_TABLE_ROWS = HIGHSCORE_ROWS - 1;

// Each shown row's replay: its file ("" for none) and its initials.
struct sKeptReplays {
  std::string path[SHOWN_TABLE_ROWS];
  char initials[SHOWN_TABLE_ROWS][4] = {};
};

// The folder ("" when the user folder has none and it cannot be made).
std::string replayFolder();

// The replays the table's rows have now.
sKeptReplays keptReplays(const sPreference &table);

// Writes `game` into the folder (atomically), then removes the replays whose row has gone.
// False, said on standard error, when it could not be written.
bool keepReplay(const sReplay &game, const sPreference &table);
// The last game's replay could not be written (the title screen says so until one is).
bool replayNotKept();

// Draws each shown row's initials right of the table (the menu sheet's small font); the
// newest row's blink with the rest of the row. The replays are looked up again only when the table
// or the kept replays have changed.
void displayTableInitials(KGraphic *surface);

// Removes the readable replays of this game's naming that match no shown row.
void pruneReplays(const sPreference &table);

#endif
