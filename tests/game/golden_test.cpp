// The golden game: a fixed seed and script played for a few thousand frames gives, frame for
// frame, the state digests recorded on x86-64 in golden/replay.txt, on every processor and on
// both renderers. A game recorded on one machine plays the same on every other.
// Only when the game is meant to play differently, record it anew (on x86-64):
//   ZYPHORA_GOLDEN_RECORD=$PWD/tests/game/golden/replay.txt build/bin/game_golden_d3d_test
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "game_runs.h"

namespace {

const uint32_t SEED = 20261213;
const unsigned long FRAMES = 3000;

// "frame digest" lines, frames in order from 0; lines starting with # are comments.
std::vector<uint64_t> readGolden(const char *path) {
  std::vector<uint64_t> digests;
  FILE *f = std::fopen(path, "r");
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

bool writeGolden(const char *path, const ReplayResult &run) {
  FILE *f = std::fopen(path, "w");
  if (!f) return false;
  std::fprintf(f,
               "# The golden game: seed %" PRIu32 ", %lu frames, level %" PRId32 " score %" PRId32
               " at the end.\n# frame, state digest after it (tests/game/golden_test.cpp)\n",
               SEED, FRAMES, run.lastLevel, run.lastScore);
  for (size_t i = 0; i < run.digests.size(); i++)
    std::fprintf(f, "%zu %016" PRIx64 "\n", i, run.digests[i]);
  return std::fclose(f) == 0;
}

} // namespace

TEST(RENDERER_SUITE, PlaysFrameForFrameAsRecorded) {
  const ReplayResult run = replayGame(SEED, FRAMES);
  ASSERT_FALSE(run.ranAway);
  ASSERT_EQ(FRAMES, run.digests.size());
  EXPECT_GE(run.lastLevel, 2); // the script reaches a later level
  if (const char *record = std::getenv("ZYPHORA_GOLDEN_RECORD")) {
    ASSERT_TRUE(writeGolden(record, run)) << record;
    GTEST_SKIP() << "recorded in " << record;
  }
  const std::vector<uint64_t> golden = readGolden(GOLDEN_FILE);
  ASSERT_EQ(FRAMES, golden.size()) << "no golden game in " << GOLDEN_FILE;
  for (unsigned long f = 0; f < FRAMES; f++)
    ASSERT_EQ(golden[f], run.digests[f]) << "the game leaves the golden one at frame " << f;
}
