// The golden game: a whole game from a fixed seed, played by the autopilot with no help and
// recorded by the game itself, kept as the game keeps the table's replays (golden/golden.zyr),
// with the state digest after each of its frames (golden/replay.txt), both made on x86-64.
// Played again from the file, on every processor and on both renderers, it gives the same
// digest every frame (the first frame that differs tells where a port goes its own way) and
// comes to the score, level, length and digest the file holds (what --verify-replay checks).
// Only when the game is meant to play differently, record it anew (on x86-64):
//   ZYPHORA_GOLDEN_RECORD=$PWD/tests/game/golden build/bin/game_golden_d3d_test
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "autopilot.h"
#include "game_runs.h"
#include "safe_file.h"

namespace {

const uint32_t SEED = 20261213;
const unsigned long MOST_FRAMES = 8000; // the whole game, its end and the initials included
// The autopilot plays this many frames, into the second level, then lets go of the keys until
// the game is over.
const unsigned long PLAYED_FRAMES = 2600;

const std::string GOLDEN_REPLAY = std::string(GOLDEN_DIR) + "/golden.zyr";
const std::string GOLDEN_DIGESTS = std::string(GOLDEN_DIR) + "/replay.txt";

Input goldenPlayer(unsigned long frame) {
  return frame < PLAYED_FRAMES ? autopilotInput() : Input{};
}

// "frame digest" lines, frames in order from 0; lines starting with # are comments.
std::vector<uint64_t> readDigests(const std::string &path) {
  std::vector<uint64_t> digests;
  FILE *f = std::fopen(path.c_str(), "r");
  if (!f) return digests;
  char line[128];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long frame;
    uint64_t digest;
    if (line[0] == '#') continue;
    if (std::sscanf(line, "%lu %" SCNx64, &frame, &digest) != 2 || frame != digests.size()) {
      digests.clear();
      break;
    }
    digests.push_back(digest);
  }
  std::fclose(f);
  return digests;
}

bool writeDigests(const std::string &path, const RecordedGame &game) {
  FILE *f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "# The golden game (golden.zyr): seed %" PRIu32 ", %zu frames, level %" PRId32
               " score %" PRId32 " at the end.\n"
               "# frame, state digest after it (tests/game/golden_test.cpp)\n",
               SEED, game.digests.size(), game.record.level, game.record.score);
  for (size_t i = 0; i < game.digests.size(); i++)
    std::fprintf(f, "%zu %016" PRIx64 "\n", i, game.digests[i]);
  return std::fclose(f) == 0;
}

void record(const std::string &folder) {
  const RecordedGame game = recordGame(SEED, MOST_FRAMES, "ZY", goldenPlayer);
  ASSERT_FALSE(game.ranAway) << "no game over within " << MOST_FRAMES << " frames";
  ASSERT_GE(game.record.level, 2);
  ASSERT_FALSE(game.keptBytes[0].empty()) << "the game kept no replay";
  ASSERT_TRUE(writePlayerFile((folder + "/golden.zyr").c_str(), game.keptBytes[0]));
  ASSERT_TRUE(writeDigests(folder + "/replay.txt", game));
  GTEST_SKIP() << "recorded in " << folder << ": " << game.digests.size() << " frames, level "
               << game.record.level << ", score " << game.record.score;
}

} // namespace

TEST(RENDERER_SUITE, PlaysFrameForFrameAsRecorded) {
  if (const char *folder = std::getenv("ZYPHORA_GOLDEN_RECORD")) return record(folder);
  std::string bytes, why;
  ASSERT_EQ(FileRead::READ, readPlayerFile(GOLDEN_REPLAY.c_str(), bytes, REPLAY_MAX_BYTES));
  sReplay golden;
  ASSERT_TRUE(decodeReplay(bytes, golden, why)) << why;
  EXPECT_GE(golden.level, 2); // a game into the later levels
  EXPECT_STREQ("ZY", golden.initials);
  const std::vector<uint64_t> digests = readDigests(GOLDEN_DIGESTS);
  ASSERT_EQ(golden.actions.size(), digests.size()) << GOLDEN_DIGESTS;

  const RecordedGame played = watchGame(golden);
  ASSERT_FALSE(played.ranAway);
  for (size_t f = 0; f < digests.size() && f < played.digests.size(); f++)
    ASSERT_EQ(digests[f], played.digests[f]) << "the game leaves the golden one at frame " << f;
  EXPECT_EQ(golden.actions.size(), played.record.actions.size()) << "frames played";
  EXPECT_EQ(golden.score, played.record.score);
  EXPECT_EQ(golden.level, played.record.level);
  EXPECT_EQ(golden.digest, played.record.digest);
}
