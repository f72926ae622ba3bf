// The command line: what the player asked for before the game starts.
#ifndef ZYPHORA_OPTIONS_H
#define ZYPHORA_OPTIONS_H

#include <string>

struct LaunchOptions {
  enum Action {
    PLAY,    // start the game
    HELP,    // print the usage on standard output, exit 0
    VERSION, // print the version on standard output, exit 0
    REFUSE,  // an unknown or malformed option: the usage on standard error, exit 2
    REPLAY,  // --replay FILE: play the replay in the window, then exit
    VERIFY,  // --verify-replay FILE: play it headless at full speed and check what it came to
  } action = PLAY;
  const char *replayFile = nullptr; // the FILE of --replay or --verify-replay
  bool windowed = true;             // --fullscreen clears it, --windowed sets it (the last wins)
  bool windowChosen =
      false; // --fullscreen or --windowed was given (the settings' choice is overridden)
  const char *renderer = nullptr; // "direct3d" or "opengl" from --renderer=, null when not given
  const char *scale = nullptr;    // "sharp" or "integer" from --scale=, null when not given
  const char *rejected = nullptr; // the argument refused, for REFUSE
};

// Reads argv[1..argc-1]. --help (or -h) and --version win over any other option, then
// --replay and --verify-replay (the last given wins); the first refused argument (an option
// that wants a FILE is refused without one) ends the reading.
LaunchOptions parseOptions(int argc, const char *const *argv);

// The usage text, ending with a newline.
const char *usageText();
// The game's version ("1.4.0").
const char *gameVersion();
// "zyphora VERSION\n".
const char *versionText();
// Why the options were refused, then the usage: what standard error shows for REFUSE. A value
// the option does not know is named with the values it knows.
std::string refusalText(const LaunchOptions &options);

#endif
