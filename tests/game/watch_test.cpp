// Watching a game of the table from the title menu: HIGH SCORES, Right, Return plays the row's
// replay marked REPLAY; Escape comes back to the table; a row without a replay does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ScriptedGame.h"
#include "prefs_file.h"
#include "replay.h"

namespace {

// A short replay of the table's second row: fire held, the ship drifting right.
sReplay secondRowGame() {
  sReplay r;
  r.gameVersion = "test";
  r.start.seed = 42;
  std::snprintf(r.initials, sizeof r.initials, "%s", "ACE");
  r.score = 2000;
  r.level = 4;
  r.actions.assign(900, (1 << 3) | (1 << 4)); // right, fire
  return r;
}

void keepIn(const ScriptedGame &game, const sReplay &replay) {
  const std::string folder = game.userFolder() + "/zyphora/replays";
  std::filesystem::create_directories(folder);
  const std::string bytes = encodeReplay(replay);
  std::ofstream(folder + "/replay-1-2000-0.zyr", std::ios::binary) << bytes;
}

// Bright pixels of the mark's band at the bottom left of the picture.
int markInk(const Frame &f) {
  int ink = 0;
  for (int y = 449 * f.height / 480; y < 463 * f.height / 480; y++) // above the menu's hint line
    for (int x = 8 * f.width / 480; x < 120 * f.width / 480; x++)
      if (f.red(x, y) > 200 && f.green(x, y) > 200 && f.blue(x, y) > 200) ink++;
  return ink;
}

// While watching, P pauses and goes on and Escape leaves, each tapped quicker than a frame.
TEST(WatchFromTable, ReturnOnARowPlaysItsReplayMarkedAndEscapeComesBack) {
  ScriptedGame game;
  sPreference table = STARTING_PREFS;
  table.sfx = table.zik = 8;
  std::vector<unsigned char> bytes(PREFS_FILE_SIZE);
  encodePrefs(table, bytes.data());
  game.writePrefsFile(bytes);
  keepIn(game, secondRowGame());
  std::map<unsigned long, Frame> shots;
  const std::vector<std::pair<unsigned long, int>> presses = {
      {30, VK_DOWN}, {32, VK_DOWN},  {34, VK_RIGHT}, {36, VK_RETURN}, // row 1: no replay
      {40, VK_DOWN}, {42, VK_RETURN}};
  const std::vector<std::pair<unsigned long, int>> taps = {
      {100, 'P'}, {160, 'P'}, {300, VK_ESCAPE}};
  game.onFrame = [&](unsigned long frame) {
    for (const auto &[at, key] : presses) {
      if (frame == at) game.setInput({{key}});
      if (frame == at + 1) game.setInput({});
    }
    for (const auto &[at, key] : taps)
      if (frame == at) {
        game.setInput({{key}});
        game.setInput({}); // both reach the next pump
      }
    for (unsigned long at : {120ul, 140ul, 180ul, 200ul, 400ul})
      if (frame == at) shots[at] = game.capture();
    if (frame == 420) game.setInput(Input::closing());
  };
  EXPECT_EQ(0, game.runMain());
  EXPECT_FALSE(game.ranAway());
  // The first Return (row 1, no replay) starts nothing; the second plays row 2's game.
  const auto starts = game.soundEvents("snd_welcomegame", DsCall::Play);
  ASSERT_EQ(1u, starts.size());
  EXPECT_GT(starts[0].frame, 42u);
  EXPECT_LT(starts[0].frame, 50u);
  EXPECT_GT(markInk(shots[200]), 30) << "the REPLAY mark is drawn: " << markInk(shots[200]);
  EXPECT_TRUE(shots[120].pixels == shots[140].pixels);                        // paused
  EXPECT_FALSE(shots[180].pixels == shots[200].pixels);                       // going on
  const unsigned long back = game.firstFrame("snd_scroll", DsCall::Play, 50); // the title again
  EXPECT_GE(back, 300u);
  EXPECT_LE(back, 303u);
  EXPECT_LT(markInk(shots[400]), 5) << "the menu is back: " << markInk(shots[400]);
  EXPECT_EQ(bytes, game.readPrefsFile()); // watching enters nothing in the table
}

// The demo's sounds are at the menu's volumes (effects turned down to 3 of 10 here).
TEST(WatchFromTable, AfterHalfAMinuteIdleTheBestReplayPlaysAsADemoUntilThePointerMoves) {
  ScriptedGame game;
  game.maxFrames = 3000;
  sPreference table = STARTING_PREFS;
  table.sfx = 3; // the effects at 3 of 10 (30%), the music at 8
  table.zik = 8;
  std::vector<unsigned char> bytes(PREFS_FILE_SIZE);
  encodePrefs(table, bytes.data());
  game.writePrefsFile(bytes);
  keepIn(game, secondRowGame()); // the best row with a replay
  Frame demo, menuAgain;
  game.onFrame = [&](unsigned long frame) {
    if (frame == 1900) demo = game.capture();
    if (frame == 1950) game.setInput(Input::pointer(200, 200, false));
    if (frame == 2050) menuAgain = game.capture();
    if (frame == 2060) game.setInput(Input::closing());
  };
  EXPECT_EQ(0, game.runMain());
  EXPECT_FALSE(game.ranAway());
  const auto starts = game.soundEvents("snd_welcomegame", DsCall::Play);
  ASSERT_EQ(1u, starts.size());
  // About 30 seconds: 1800 of the menu's own frames, which the runner's count (the pictures
  // it is shown) puts somewhat lower.
  EXPECT_GT(starts[0].frame, 1600u);
  EXPECT_LT(starts[0].frame, 1810u);
  // The welcome sound and the title's scroll sound, both of their own volume 100, are set alike.
  const auto volumes = game.soundEvents("snd_welcomegame", DsCall::SetVolume);
  const auto title = game.soundEvents("snd_scroll", DsCall::SetVolume);
  ASSERT_FALSE(volumes.empty());
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(title[0].value, volumes.back().value);
  EXPECT_LT(volumes.back().value, -1000); // 30%: about 14 dB down
  EXPECT_GT(markInk(demo), 20) << "the DEMO mark is drawn: " << markInk(demo);
  EXPECT_LT(markInk(menuAgain), 5) << "the pointer's motion ended it: " << markInk(menuAgain);
  EXPECT_EQ(bytes, game.readPrefsFile());
}

} // namespace
