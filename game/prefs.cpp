// Preferences and the high-score table: loading, saving, entering a score, drawing the table.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KGraphic.h"
#include "KSound.h"
#include "prefs_file.h"
#include "sheet_layout.h"
#include "state.h"
#include "zyphora.h"

const sPreference STARTING_PREFS = {80, 80, {3000, 2000, 1000, 500, 250, 0}, {5, 4, 3, 2, 1, 0}};
sPreference preferences = STARTING_PREFS;
int32_t lastHighscore = -1;

namespace {

constexpr int SHOWN_ROWS = 5;
constexpr int BLINK_CYCLE_LAST = 70;  // the blink counter runs 0..70
constexpr int BLINK_HIDDEN_FROM = 35; // the newest row hides from here to the end of the cycle

int32_t timer = 0; // blink counter of the newest row

// What the run knows of the file. A file that is there but cannot be read holds the player's
// scores as far as anyone knows: it is never replaced, whatever the run does.
bool prefsLoaded = false; // loadPrefs has run: the table in memory is the player's
bool prefsLocked = false; // the file cannot be read: no save this run

// Other copies of the game may save while this one runs. A save therefore lays this run's
// new entries over the table it finds on disk rather than writing its own table whole.
struct Entry {
  int32_t score, level;
};
sPreference tableKnown = STARTING_PREFS; // the table as last read or written
std::vector<Entry> unsavedEntries;       // entered since then, oldest first
bool entryLost = false;                  // an entry made during a game could not be saved

void lockPrefs(const std::string &path) {
  if (prefsLocked) return;
  prefsLocked = true;
  fprintf(stderr,
          "zyphora: %s is there but cannot be read: it is left as it is, and this run's "
          "high scores and volumes will not be saved\n",
          path.c_str());
}

bool sameTable(const sPreference &a, const sPreference &b) {
  return memcmp(a.highscore, b.highscore, sizeof a.highscore) == 0 &&
         memcmp(a.level, b.level, sizeof a.level) == 0;
}

// The table to write over `onDisk`: this run's entries entered into it. When the table in
// memory is not the known one with those entries (the player reset it), the player's table
// wins, as the volumes do.
void mergeTable(sPreference &onDisk) {
  sPreference expected = tableKnown;
  for (const Entry &e : unsavedEntries) enterScore(expected, e.score, e.level);
  if (!sameTable(expected, preferences)) {
    memcpy(onDisk.highscore, preferences.highscore, sizeof onDisk.highscore);
    memcpy(onDisk.level, preferences.level, sizeof onDisk.level);
    return;
  }
  int row = -1;
  for (const Entry &e : unsavedEntries) row = enterScore(onDisk, e.score, e.level);
  if (!unsavedEntries.empty()) lastHighscore = row >= 0 && row < SHOWN_ROWS ? row : -1;
}

// Reads, merges and writes under the folder's lock; false (and one line on standard error)
// when the file could not be written.
bool saveMerged() {
  preferences.sfx = gVolumeSFX;
  preferences.zik = gVolumeMusic;
  if (prefsLocked) return false;
  const std::string path = prefsFilePath();
  PlayerFileLock lock(path);
  sPreference onDisk = STARTING_PREFS;
  if (readPrefsFile(path.c_str(), onDisk) == FileRead::UNREADABLE) {
    lockPrefs(path); // what is there now may have become unreadable since the start
    return false;
  }
  mergeTable(onDisk);
  onDisk.sfx = preferences.sfx;
  onDisk.zik = preferences.zik;
  if (!writePrefsFile(path.c_str(), onDisk)) {
    fprintf(stderr,
            "zyphora: cannot save %s: %s; this run's new high scores and volumes are not on disk\n",
            path.c_str(), strerror(errno));
    return false;
  }
  preferences = tableKnown = onDisk;
  unsavedEntries.clear();
  entryLost = false;
  return true;
}

int32_t clampVolume(int32_t step) { return step < 0 ? 0 : step > 10 ? 10 : step; }

// Draws text with the table's font; characters without a glyph are skipped without advancing.
void drawTableText(KGraphic *surface, const char *text, float pen, float y) {
  for (const char *c = text; *c; c++) {
    for (const Glyph &glyph : menu::kScoreFont) {
      if (glyph.letter != *c) continue;
      surface->blitAlphaRect(glyph.x1, menu::kScoreRowTop, glyph.x2, menu::kScoreRowBottom,
                             static_cast<short>(pen), static_cast<short>(y), false, false);
      pen += glyph.x2 - glyph.x1;
      break;
    }
  }
}

} // namespace

void startPrefsRun() {
  prefsLocked = false;
  tableKnown = preferences;
  unsavedEntries.clear();
  entryLost = false;
}

void loadPrefs() {
  startPrefsRun();
  const std::string path = prefsFilePath();
  {
    PlayerFileLock lock(path); // no copy is half way through a save while its leftovers go
    removeStaleTemporaries(path);
    if (readPrefsFile(path.c_str(), preferences) == FileRead::UNREADABLE) lockPrefs(path);
  }
  tableKnown = preferences;
  prefsLoaded = true;
  gVolumeSFX = clampVolume(preferences.sfx);
  gVolumeMusic = clampVolume(preferences.zik);
  KSound::setGlobalVolumes(gVolumeMusic * 10, gVolumeSFX * 10);
}

void savePrefs() { saveMerged(); }

void saveLoadedPrefs() {
  // Before the menu has read the file, the table in memory is the built-in one.
  if (prefsLoaded) savePrefs();
}

bool entryNotSaved() { return entryLost; }

void resetHighscores() {
  for (int i = 0; i < HIGHSCORE_ROWS; i++) {
    preferences.highscore[i] = STARTING_PREFS.highscore[i];
    preferences.level[i] = 1;
  }
}

bool isHighscore() {
  const int row = enterScore(preferences, gScore, gLevel);
  if (row < 0) return false;
  // A score that only reaches the hidden sixth row takes it: nothing new to blink.
  lastHighscore = row < SHOWN_ROWS ? row : -1;
  unsavedEntries.push_back({gScore, gLevel});
  highlightMenuItem(2); // the menu comes back showing the table, its item lit
  // The entry reaches the disk at once: a run that never gets back to the menu's own save
  // (the display gone, a crash) keeps it, and so does a copy of the game ending after this one.
  if (!saveMerged()) entryLost = true;
  return true;
}

bool tableRowLit(int row) { return row != lastHighscore || timer < BLINK_HIDDEN_FROM; }

void displayHighscore(KGraphic *surface) {
  if (++timer > BLINK_CYCLE_LAST) timer = 0;
  for (int i = 0; i < SHOWN_ROWS; i++) {
    if (!tableRowLit(i)) continue;
    const float y = 150.0f + 15 * i;
    char text[16];
    snprintf(text, sizeof text, "%d", i + 1);
    drawTableText(surface, text, 148, y);
    drawTableText(surface, "................", 163, y);
    snprintf(text, sizeof text, "%06d", preferences.highscore[i]);
    drawTableText(surface, text, 248, y);
    surface->drawRect(338, 158.0f + 15 * i, 343, 160.0f + 15 * i, 1, 1, 1, 0.9f);
    snprintf(text, sizeof text, "%d", preferences.level[i]);
    drawTableText(surface, text, 345, y);
  }
}
