// A replay: everything needed to play a game again, frame for frame, and its file.
//
// A game is its start (the random generator's state and what outlives a game: the autofire
// counter, the bonus rewards, the flash key, the explosion particles still fading) and one
// byte of actions per frame (state.h). The file keeps the actions as runs of unchanged frames,
// with what the game came to (score, level, frames, state digest) to check a replay against.
//
// The file, little-endian throughout:
//   "ZYREPLAY"                      magic
//   u16 version                     REPLAY_VERSION
//   u8 n, n bytes                   the game's version that recorded it (printable, n <= 32)
//   u32 seed                        the random generator's state at the start
//   u32 frames                      the game's length in frames (1 .. REPLAY_MAX_FRAMES)
//   3 bytes                         initials: capitals, spaces after the last one
//   i64 date                        seconds since 1970-01-01 UTC
//   i32 score, i32 level            at the end
//   u64 digest                      gameStateDigest() after the last frame
//   i32 upTimer, i32 speedScore, i32 shieldScore, u8 flashDown
//   u16 n, n x (u16 slot, 9 x f32)  the live particles, slots rising
//   u32 n, n x (u8 actions, LEB128 run length >= 1)   the frames, runs summing to `frames`
//   u64 checksum                    FNV-1a of every byte before it
#ifndef ZYPHORA_REPLAY_H
#define ZYPHORA_REPLAY_H

#include <cstdint>
#include <string>
#include <vector>

#include "state.h"

constexpr uint16_t REPLAY_VERSION = 1;
constexpr uint32_t REPLAY_MAX_FRAMES = 60u * 60 * 60 * 10; // ten hours at 60 frames a second
constexpr size_t REPLAY_MAX_BYTES = 16u << 20;             // more is refused unread

// What outlives a game and starts the next one.
struct sReplayStart {
  uint32_t seed = 1;
  int32_t upTimer = 0;
  int32_t speedScore = 50, shieldScore = 50;
  bool flashDown = false;
  std::vector<std::pair<uint16_t, sParticle>> particles; // live ones, by slot
};

struct sReplay {
  std::string gameVersion;
  sReplayStart start;
  char initials[4] = "";        // up to three capitals, NUL-terminated
  int64_t date = 0;             // seconds since 1970-01-01 UTC
  int32_t score = 0;            // at the end
  int32_t level = 0;            // at the end
  uint64_t digest = 0;          // gameStateDigest() after the last frame
  std::vector<uint8_t> actions; // one byte a frame; its size is the game's length
};

// The file's bytes.
std::string encodeReplay(const sReplay &replay);
// The replay in `bytes`; false, with `why` in a few plain words, when they are not a whole,
// undamaged replay this game can play.
bool decodeReplay(const std::string &bytes, sReplay &replay, std::string &why);

// The player's game being played, or the last one, as recorded: its start and its frames while
// it runs, and what it came to once over (game.cpp).
extern sReplay gGameRecord;

// What a replay came to.
struct sReplayEnd {
  uint32_t frames; // played: fewer than the replay's when the game ended first or the window closed
  int32_t score, level;
  uint64_t digest;
};
// Plays the replay on the game's window, as the game did; the state that outlives a game is
// the player's again afterwards. Watched or shown as a demo, it is marked and has the viewer's
// keys (replay_viewer.h); checked, it plays through untouched.
enum eReplayShow { REPLAY_CHECKED, REPLAY_WATCHED, REPLAY_DEMO };
sReplayEnd playReplay(const sReplay &replay, eReplayShow show = REPLAY_CHECKED);

// The start of a game as it stands now / the game's state set to a start.
sReplayStart currentStart();
void restoreStart(const sReplayStart &start);

#endif
