// The table's replays: kept beside their rows, matched by score and level, removed when their
// row falls off, and nothing else in the folder touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "initials.h"
#include "replay_table.h"

namespace fs = std::filesystem;

namespace {

class ReplayTable : public testing::Test {
protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("zyphora-table-" + std::to_string(getpid()));
    fs::create_directories(home / "zyphora");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    table = {80, 80, {500, 400, 300, 300, 100, 50}, {5, 4, 3, 3, 1, 1}};
  }
  void TearDown() override { fs::remove_all(home); }

  static sReplay game(int32_t score, int32_t level, int64_t date, const char *initials) {
    sReplay r;
    r.gameVersion = "test";
    r.score = score;
    r.level = level;
    r.date = date;
    std::snprintf(r.initials, sizeof r.initials, "%s", initials);
    r.actions.assign(10, 0);
    return r;
  }
  size_t files() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(home / "zyphora" / "replays")) n++;
    return n;
  }

  fs::path home;
  sPreference table;
};

TEST_F(ReplayTable, RowsFindTheirReplaysByScoreAndLevelEqualOnesOldestFirst) {
  ASSERT_TRUE(keepReplay(game(300, 3, 2000, "NEW"), table));
  ASSERT_TRUE(keepReplay(game(300, 3, 1000, "OLD"), table));
  ASSERT_TRUE(keepReplay(game(500, 5, 3000, "TOP"), table));
  const sKeptReplays kept = keptReplays(table);
  EXPECT_STREQ("TOP", kept.initials[0]);
  EXPECT_TRUE(kept.path[1].empty()); // 400 at level 4 was never kept
  EXPECT_STREQ("OLD", kept.initials[2]);
  EXPECT_STREQ("NEW", kept.initials[3]);
  EXPECT_TRUE(kept.path[4].empty());
}

TEST_F(ReplayTable, AReplayWhoseRowFallsOffIsRemovedAndOthersAreLeftAlone) {
  ASSERT_TRUE(keepReplay(game(100, 1, 1000, "LOW"), table));
  EXPECT_STREQ("LOW", keptReplays(table).initials[4]);
  const fs::path folder = home / "zyphora" / "replays";
  std::ofstream(folder / "notes.txt") << "mine";
  std::ofstream(folder / "replay-broken.zyr") << "not a replay";
  // A better game pushes 100 off the shown rows.
  const sPreference after = {80, 80, {600, 500, 400, 300, 300, 100}, {6, 5, 4, 3, 3, 1}};
  ASSERT_TRUE(keepReplay(game(600, 6, 2000, "ACE"), after));
  const sKeptReplays kept = keptReplays(after);
  EXPECT_STREQ("ACE", kept.initials[0]);
  EXPECT_EQ(3u, files()) << "the fallen replay goes; the unreadable and foreign files stay";
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
  EXPECT_TRUE(fs::exists(folder / "replay-broken.zyr"));
}

TEST_F(ReplayTable, ATableResetElsewhereMatchesNoReplayAndBreaksNothing) {
  ASSERT_TRUE(keepReplay(game(500, 5, 1000, "TOP"), table));
  const sPreference reset = {80, 80, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
  const sKeptReplays kept = keptReplays(reset);
  for (int row = 0; row < SHOWN_TABLE_ROWS; row++) EXPECT_TRUE(kept.path[row].empty()) << row;
  EXPECT_EQ(1u, files()); // ignored, not removed, until a game enters the table
}

} // namespace

namespace {

TEST(InitialsEntry, TypedOrPickedUpToThreeCapitals) {
  sInitialsEntry typed;
  for (char c : {'A', 'B', 'C', 'D'}) typeInitial(typed, c);
  EXPECT_STREQ("ABC", typed.letters); // a fourth does not fit
  eraseInitial(typed);
  EXPECT_STREQ("AB", typed.letters);
  finishInitials(typed);
  EXPECT_TRUE(typed.done);

  sInitialsEntry pad;
  pickInitial(pad, -1); // Down from nothing: Z
  takePickedInitial(pad);
  pickInitial(pad, +1);
  pickInitial(pad, +1);
  pickInitial(pad, -1);
  pickInitial(pad, -1); // back round past A to Z
  EXPECT_EQ('Z', pad.picked);
  eraseInitial(pad); // drops the picked one only
  EXPECT_STREQ("Z", pad.letters);
  pickInitial(pad, +1);
  takePickedInitial(pad);
  takePickedInitial(pad); // nothing picked: nothing taken
  EXPECT_STREQ("ZA", pad.letters);
  EXPECT_FALSE(pad.done);
  pickInitial(pad, +1);
  takePickedInitial(pad); // the third ends the entry
  EXPECT_STREQ("ZAA", pad.letters);
  EXPECT_TRUE(pad.done);

  sInitialsEntry finishing;
  pickInitial(finishing, +1);
  finishInitials(finishing); // Return takes the picked capital
  EXPECT_STREQ("A", finishing.letters);
}

} // namespace
