#include "replay_run.h"

#include <cinttypes>
#include <cstdio>

#include "KWindow.h"
#include "options.h" // gameVersion
#include "safe_file.h"

bool readReplayFile(const char *path, sReplay &replay, std::string &why) {
  std::string bytes;
  switch (readPlayerFile(path, bytes, REPLAY_MAX_BYTES + 1)) {
  case FileRead::ABSENT: why = "there is no such file"; return false;
  case FileRead::UNREADABLE: why = "it is not a file that can be read"; return false;
  case FileRead::READ: break;
  }
  return decodeReplay(bytes, replay, why);
}

namespace {

// A check draws through the renderer but shows one picture in this many frames (every frame's
// step is played): under emulation a software OpenGL drawing every frame takes tens of minutes.
constexpr long CHECKED_PICTURE_STRIDE = 8;

bool readOrSay(const char *path, sReplay &replay) {
  std::string why;
  if (readReplayFile(path, replay, why)) return true;
  fprintf(stderr, "zyphora: cannot read the replay %s: %s\n", path, why.c_str());
  return false;
}

} // namespace

int verifyReplayFile(const char *path, EntryChoices choices) {
  sReplay replay;
  if (!readOrSay(path, replay)) return 2;
  choices.windowed = true;
  if (!openGameWindow(choices)) return 2;
  gameWindow->setMaxFrameRate(0); // full speed
  gameWindow->showOnePictureIn(CHECKED_PICTURE_STRIDE);
  const sReplayEnd end = playReplay(replay);
  closeGameWindow(false); // a check leaves the player's settings alone
  printf("score %" PRId32 " level %" PRId32 " frames %" PRIu32 "\n", end.score, end.level,
         end.frames);
  const bool same = end.score == replay.score && end.level == replay.level &&
                    end.frames == replay.actions.size() && end.digest == replay.digest;
  if (!same)
    fprintf(stderr,
            "zyphora: the replay %s does not play as recorded (score %" PRId32 " level %" PRId32
            " frames %zu by %s)\n",
            path, replay.score, replay.level, replay.actions.size(),
            replay.gameVersion == gameVersion() ? "this version"
                                                : ("version " + replay.gameVersion).c_str());
  return same ? 0 : 1;
}

int watchReplayFile(const char *path, const EntryChoices &choices) {
  sReplay replay;
  if (!readOrSay(path, replay)) return 2;
  if (!openGameWindow(choices)) return 1;
  loadSounds();
  loadPrefs(); // the player's volumes
  playReplay(replay, REPLAY_WATCHED);
  freeSounds();
  closeGameWindow();
  return 0;
}
