// A recorded game plays again as it was: the scripted player's game to its game over is
// recorded, goes through the replay file, and plays frame for frame the same, on the renderer
// that recorded it, and through `zyphora --verify-replay` on the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "game_runs.h"

namespace {

const uint32_t SEED = 20261213;
const unsigned long MAX_FRAMES = 30000;

RecordedGame recordOn(const char *renderer, const char *videoDriver) {
  setenv("ZYPHORA_RENDERER", renderer, 1);
  if (videoDriver) setenv("SDL_VIDEODRIVER", videoDriver, 1);
  RecordedGame game = recordGame(SEED, MAX_FRAMES);
  unsetenv("ZYPHORA_RENDERER");
  unsetenv("SDL_VIDEODRIVER");
  return game;
}

std::string writeReplay(const std::string &name, const std::string &bytes) {
  const std::string path = testing::TempDir() + name;
  FILE *f = fopen(path.c_str(), "wb");
  if (f) {
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  return path;
}

struct ProgramRun {
  int status = -1;
  std::string out;
};

// The program on a replay, its standard output and exit status.
ProgramRun verify(const std::string &path, const char *renderer) {
  const std::string command = std::string("env -u SDL_VIDEODRIVER -u ZYPHORA_RENDERER ") +
                              ZYPHORA_BIN + " --verify-replay " + path + " --renderer=" + renderer +
                              " 2>&1";
  ProgramRun run;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return run;
  char line[256];
  while (fgets(line, sizeof line, p)) run.out += line;
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void expectSameGame(const RecordedGame &recorded, const RecordedGame &watched) {
  ASSERT_EQ(recorded.digests.size(), watched.digests.size());
  for (size_t f = 0; f < recorded.digests.size(); f++)
    ASSERT_EQ(recorded.digests[f], watched.digests[f]) << "the replay leaves the game at " << f;
  EXPECT_EQ(recorded.record.score, watched.record.score);
  EXPECT_EQ(recorded.record.level, watched.record.level);
  EXPECT_EQ(recorded.record.digest, watched.record.digest);
}

TEST(RecordedGame, PlaysAgainThroughTheFileAndVerifiesOnTheOtherRenderer) {
  const struct {
    const char *recordOn, *videoDriver, *verifyOn;
  } pairs[] = {{"direct3d", "dummy", "opengl"}, {"opengl", nullptr, "direct3d"}};
  for (const auto &pair : pairs) {
    SCOPED_TRACE(pair.recordOn);
    const RecordedGame recorded = recordOn(pair.recordOn, pair.videoDriver);
    ASSERT_FALSE(recorded.ranAway) << "no game over within " << MAX_FRAMES << " frames";
    const sReplay &record = recorded.record;
    ASSERT_EQ(recorded.digests.size(), record.actions.size());
    EXPECT_GT(record.score, 0);
    EXPECT_EQ(recorded.digests.back(), record.digest);
    EXPECT_EQ(SEED, record.start.seed); // the generator as the game began

    // It entered the fresh table at the top, and its replay was kept beside it, as recorded.
    EXPECT_EQ(record.score, preferences.highscore[0]);
    ASSERT_FALSE(recorded.kept.path[0].empty());
    EXPECT_EQ(std::string::npos, recorded.kept.path[1].find(".zyr")) << "one game, one replay";
    EXPECT_STREQ("ZY", record.initials); // typed when the game asked
    EXPECT_STREQ("ZY", recorded.kept.initials[0]);

    // Through the file: the runs of a held key keep it small, and it decodes to the same game.
    const std::string bytes = encodeReplay(record);
    EXPECT_EQ(bytes, recorded.keptBytes[0]);
    EXPECT_LT(bytes.size(), record.actions.size() / 4);
    sReplay decoded;
    std::string why;
    ASSERT_TRUE(decodeReplay(bytes, decoded, why)) << why;
    setenv("ZYPHORA_RENDERER", pair.recordOn, 1);
    if (pair.videoDriver) setenv("SDL_VIDEODRIVER", pair.videoDriver, 1);
    const RecordedGame watched = watchGame(decoded);
    unsetenv("ZYPHORA_RENDERER");
    unsetenv("SDL_VIDEODRIVER");
    expectSameGame(recorded, watched);

    // The program checks it on the other renderer, and tells a forged score.
    const std::string path = writeReplay(std::string("game-") + pair.recordOn + ".zyr", bytes);
    const ProgramRun good = verify(path, pair.verifyOn);
    EXPECT_EQ(0, good.status) << good.out;
    char line[96];
    snprintf(line, sizeof line, "score %d level %d frames %zu\n", record.score, record.level,
             record.actions.size());
    EXPECT_NE(std::string::npos, good.out.find(line)) << good.out;
    sReplay forged = decoded;
    forged.score += 10;
    const ProgramRun bad = verify(writeReplay("forged.zyr", encodeReplay(forged)), "direct3d");
    EXPECT_EQ(1, bad.status) << bad.out;
    EXPECT_NE(std::string::npos, bad.out.find("does not play as recorded")) << bad.out;
  }
}

TEST(RecordedGame, AnUnreadableReplayExitsWithTwoAndSaysWhy) {
  const ProgramRun absent = verify(testing::TempDir() + "no-such.zyr", "direct3d");
  EXPECT_EQ(2, absent.status);
  EXPECT_NE(std::string::npos, absent.out.find("there is no such file")) << absent.out;
  const ProgramRun garbage = verify(writeReplay("garbage.zyr", "not a replay at all"), "direct3d");
  EXPECT_EQ(2, garbage.status);
  EXPECT_NE(std::string::npos, garbage.out.find("not a Zyphora replay")) << garbage.out;
}

} // namespace
