/*
 * Finds the readable replay files in the replays folder and matches each to at most one shown row
 * of the high-score table by score and level; files left without a row are removed. keepReplay
 * writes a finished game's file and then prunes, so afterwards every readable file of this naming
 * has a row. displayTableInitials draws each row's initials from a cached sKeptReplays. The cache
 * is looked up again only when the table's scores or levels differ from the copy kept beside it.
 */
#include "replay_table.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "KMiscTools.h"
#include "menu_controls.h" // the sheet's small font
#include "replay_run.h"    // readReplayFile
#include "safe_file.h"

namespace fs = std::filesystem;

namespace {

struct Found {
  std::string path;
  sReplay replay;
  int row = -1; // the shown row it belongs to, -1 for none
};

bool ourName(const std::string &name) {
  // More than eleven characters, the prefix's seven and the suffix's four, leaves at least one
  // character between them.
  return name.size() > 11 && name.compare(0, 7, "replay-") == 0 &&
         name.compare(name.size() - 4, 4, ".zyr") == 0;
}

// Every readable replay of ours in the folder, each given its row: row by row, the oldest
// replay of the row's score and level not yet taken.
std::vector<Found> findReplays(const sPreference &table) {
  std::vector<Found> found;
  const std::string folder = replayFolder();
  std::error_code error;
  if (folder.empty()) return found;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!ourName(name)) continue;
    Found f;
    f.path = entry.path().string();
    std::string why;
    // A file that cannot be read is passed over, so it is never pruned either.
    if (readReplayFile(f.path.c_str(), f.replay, why)) found.push_back(std::move(f));
  }
  // The sort is oldest first by recorded date, with the path breaking ties, so matching gives the
  // same result every time.
  std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
    return a.replay.date != b.replay.date ? a.replay.date < b.replay.date : a.path < b.path;
  });
  // Row by row, the first unassigned replay with the row's score and level is taken. Two rows of
  // 5000 at level 3, with files dated 100 and 200, get 100 and then 200.
  for (int row = 0; row < SHOWN_TABLE_ROWS; row++)
    for (Found &f : found)
      if (f.row < 0 && f.replay.score == table.highscore[row] &&
          f.replay.level == table.level[row]) {
        f.row = row;
        break;
      }
  return found;
}

// The initials drawn, and the table they were looked up for.
struct Shown {
  bool known = false;
  int32_t highscore[HIGHSCORE_ROWS], level[HIGHSCORE_ROWS];
  sKeptReplays kept;
} shown;

bool replayLost = false; // the last replay to be kept could not be written

bool sameTable(const Shown &s, const sPreference &table) {
  return s.known && std::equal(s.highscore, s.highscore + HIGHSCORE_ROWS, table.highscore) &&
         std::equal(s.level, s.level + HIGHSCORE_ROWS, table.level);
}

} // namespace

std::string replayFolder() {
  const std::string folder = std::string(KMiscTools::getUserFolder()) + "/replays";
  // An existing folder is used as it is. Any other mkdir failure gives "", with errno saying why.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return folder;
}

sKeptReplays keptReplays(const sPreference &table) {
  sKeptReplays kept;
  for (const Found &f : findReplays(table))
    if (f.row >= 0) {
      kept.path[f.row] = f.path;
      std::memcpy(kept.initials[f.row], f.replay.initials, sizeof kept.initials[f.row]);
    }
  return kept;
}

bool keepReplay(const sReplay &game, const sPreference &table) {
  const std::string folder = replayFolder();
  // When the folder exists, EEXIST stands for every tried name being taken.
  int why = folder.empty() ? errno : EEXIST; // the folder's, or every name taken
  bool written = false;
  // Names differ by n from 0 to 99 after the date and score. A taken name is skipped, and the
  // first failed write ends the search.
  for (int n = 0; !folder.empty() && !written && n < 100; n++) {
    char name[80];
    snprintf(name, sizeof name, "/replay-%" PRId64 "-%" PRId32 "-%d.zyr", game.date, game.score, n);
    const std::string path = folder + name;
    std::error_code error;
    if (fs::exists(path, error)) continue;
    written = writePlayerFile(path.c_str(), encodeReplay(game));
    if (!written) {
      why = errno;
      break;
    }
  }
  if (!written)
    fprintf(stderr, "zyphora: the game's replay could not be kept in %s/replays: %s\n",
            KMiscTools::getUserFolder(), strerror(why));
  replayLost = !written;
  // Pruning runs even when the write failed.
  pruneReplays(table);
  return written;
}

bool replayNotKept() { return replayLost; }

void pruneReplays(const sPreference &table) {
  for (const Found &f : findReplays(table))
    if (f.row < 0) {
      std::error_code error;
      fs::remove(f.path, error);
    }
}

void displayTableInitials(KGraphic *surface) {
  // The comparison covers all HIGHSCORE_ROWS rows, the unshown last one included.
  if (!sameTable(shown, preferences)) {
    shown.kept = keptReplays(preferences);
    std::copy(preferences.highscore, preferences.highscore + HIGHSCORE_ROWS, shown.highscore);
    std::copy(preferences.level, preferences.level + HIGHSCORE_ROWS, shown.level);
    shown.known = true;
  }
  for (int row = 0; row < SHOWN_TABLE_ROWS; row++)
    if (tableRowLit(row)) // the newest row's initials blink with its score
      drawText(surface, shown.kept.initials[row], 372, static_cast<short>(151 + 15 * row),
               textWidth("MMM"));
}
