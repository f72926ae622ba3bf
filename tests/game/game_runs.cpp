#include "game_runs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "KWindow.h"
#include "aliens.h"
#include "game.h"
#include "safe_file.h"

namespace {

// The player's keys for a game frame: a new direction every 45 frames, fire held until the last
// 30 frames, which let the ship's autofire counter come back to rest (it outlives the game).
Input playerInput(unsigned long frame, unsigned long frames) {
  static const int directions[8][2] = {
      {VK_UP, 0},   {VK_UP, VK_RIGHT},  {VK_RIGHT, 0}, {VK_DOWN, VK_RIGHT},
      {VK_DOWN, 0}, {VK_DOWN, VK_LEFT}, {VK_LEFT, 0},  {VK_UP, VK_LEFT},
  };
  // Co-prime steps so the sweep does not settle into one corner.
  const int *dir = directions[(frame / 45 * 3) % 8];
  Input in;
  in.keys.push_back(dir[0]);
  if (dir[1]) in.keys.push_back(dir[1]);
  if (frame + 30 < frames) in.keys.push_back(frame % 300 < 150 ? VK_SPACE : VK_LCONTROL);
  return in;
}

} // namespace

void playGame(ScriptedGame &game, const std::function<void(unsigned long)> &script,
              const std::function<void()> &beforeGame, const std::function<void()> &body) {
  bool playing = false;
  unsigned long frame = 0;
  game.onFrame = [&](unsigned long) {
    if (playing) script(frame++);
  };
  game.runWithWindow([&] {
    gameWindow->flipBackBuffer(true, true);
    if (beforeGame) beforeGame();
    playing = true;
    if (body)
      body();
    else
      doGame();
    playing = false;
  });
  game.onFrame = nullptr;
}

ReplayResult replayGame(uint32_t seed, unsigned long frames,
                        const std::vector<unsigned long> &captureAt) {
  ReplayResult result;
  result.digests.reserve(frames);
  ScriptedGame game;
  game.maxFrames = frames + 20;
  auto script = [&](unsigned long frame) {
    result.digests.push_back(gameStateDigest());
    for (unsigned long at : captureAt)
      if (at == frame) result.shots[at] = game.capture();
    if (frame + 1 >= frames) {
      game.setInput({{VK_ESCAPE}});
      return;
    }
    // The script's part, between two frames: the input, the shield, the bomb.
    game.setInput(playerInput(frame + 1, frames));
    if (myShip.shield < 4) myShip.shield = 10;
    if (gLevelTimer <= 0) killAllAliens();
  };
  playGame(game, script, [&] {
    // What outlives a game starts as in a new program: no particle, the rewards at 50.
    std::fill(std::begin(particles), std::end(particles), sParticle{});
    gSpeedScore = gShieldScore = 50;
    gameSrand(seed);
    game.setInput(playerInput(0, frames));
  });
  result.lastLevel = gLevel;
  result.lastScore = gScore;
  result.ranAway = game.ranAway();
  return result;
}

RecordedGame recordGame(uint32_t seed, unsigned long maxFrames, const char *initials,
                        const Player &player) {
  RecordedGame result;
  const Player keys =
      player ? player : [&](unsigned long frame) { return playerInput(frame, maxFrames); };
  ScriptedGame game;
  game.maxFrames = maxFrames;
  auto script = [&](unsigned long frame) {
    const size_t played = gGameRecord.actions.size();
    if (frame < played) {
      result.digests.push_back(gameStateDigest());
      game.setInput(keys(frame + 1));
      return;
    }
    // The game is over and asks for initials: each letter pressed for a frame, then Return.
    const size_t step = (frame - played) / 2, letters = strlen(initials);
    const bool press = (frame - played) % 2 == 1;
    if (!press || step > letters)
      game.setInput({});
    else
      game.setInput({{step < letters ? initials[step] : static_cast<int>(VK_RETURN)}});
  };
  playGame(game, script, [&] {
    preferences = sPreference{}; // an empty table: the game enters it
    gameSrand(seed);
    game.setInput(keys(0));
  });
  result.record = gGameRecord;
  result.ranAway = game.ranAway();
  result.kept = keptReplays(preferences); // before the run's user folder goes
  for (const std::string &path : result.kept.path)
    if (!path.empty())
      readPlayerFile(path.c_str(), result.keptBytes[&path - result.kept.path], REPLAY_MAX_BYTES);
  return result;
}

RecordedGame watchGame(const sReplay &replay) {
  RecordedGame result;
  ScriptedGame game;
  game.maxFrames = replay.actions.size() + 20;
  sReplayEnd end{};
  playGame(
      game, [&](unsigned long) { result.digests.push_back(gameStateDigest()); }, {},
      [&] { end = playReplay(replay); });
  result.record = replay;
  result.record.actions.resize(end.frames);
  result.record.score = end.score;
  result.record.level = end.level;
  result.record.digest = end.digest;
  result.ranAway = game.ranAway();
  return result;
}

double meanChannelDifference(const Frame &a, const Frame &b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return -1;
  uint64_t sum = 0;
  for (size_t i = 0; i < a.pixels.size(); i++)
    for (int shift : {0, 8, 16}) {
      int ca = (a.pixels[i] >> shift) & 0xFF, cb = (b.pixels[i] >> shift) & 0xFF;
      sum += (uint64_t)std::abs(ca - cb);
    }
  return (double)sum / (3.0 * a.pixels.size());
}
