/*
 * Turns the command line into a LaunchOptions and builds the texts for help, version and refusal.
 * parseOptions reads the arguments once: it takes the replay options together with their file,
 * notes the help and version flags and the window flags, and matches anything else against the
 * namedOptions table. The first argument that matches nothing ends the reading as REFUSE. Help and
 * version are applied only after the loop, so they win over every other option but not over a
 * refusal. refusalText uses the same table to tell an unknown value apart from an unknown option.
 */
#include "options.h"

#include <cstring>

#ifndef ZYPHORA_VERSION
// This fallback is used when the build does not define ZYPHORA_VERSION; gameVersion and
// versionText both take their text from it.
#define ZYPHORA_VERSION "unknown"
#endif

namespace {

// An option that takes one of a few names: --renderer= as the ZYPHORA_RENDERER variable spells
// them, --scale= as the settings file does.
struct NamedOption {
  const char *prefix;
  const char *names[3]; // null-terminated
  // Names the LaunchOptions field that receives the matched name.
  const char *LaunchOptions::*value;
};
const NamedOption namedOptions[] = {
    {"--renderer=",
     {"direct3d", "opengl", nullptr},
     &LaunchOptions::renderer}, // the drawing device
    {"--scale=",
     {"sharp", "integer", nullptr},
     &LaunchOptions::scale}, // how the picture fills the window
};

// Matching is by prefix alone, so "--scale=" with any value, or with none, finds its option here.
const NamedOption *optionOf(const char *arg) {
  for (const NamedOption &option : namedOptions)
    if (strncmp(arg, option.prefix, strlen(option.prefix)) == 0) return &option;
  return nullptr;
}

// Returns the table's own string, so the options keep a string literal rather than a pointer into
// argv; the match is exact and case-sensitive.
const char *nameIn(const NamedOption &option, const char *name) {
  for (const char *const *known = option.names; *known; known++)
    if (strcmp(name, *known) == 0) return *known;
  return nullptr;
}

// The option's value taken; false when it names nothing the option knows.
bool takeNamed(LaunchOptions &options, const char *arg) {
  const NamedOption *option = optionOf(arg);
  // The value starts right after the prefix: "--scale=integer" gives "integer".
  const char *name = option ? nameIn(*option, arg + strlen(option->prefix)) : nullptr;
  if (name) options.*(option->value) = name;
  return name != nullptr;
}

} // namespace

LaunchOptions parseOptions(int argc, const char *const *argv) {
  LaunchOptions options;
  bool help = false, version = false;
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    const bool replay = strcmp(arg, "--replay") == 0, verify = strcmp(arg, "--verify-replay") == 0;
    // A replay option with no argument after it falls through to takeNamed, which refuses it, so
    // "--replay" alone becomes the rejected argument.
    if ((replay || verify) && i + 1 < argc) {
      options.action = replay ? LaunchOptions::REPLAY : LaunchOptions::VERIFY;
      // The ++i consumes FILE so it is not read as an option; a later replay option replaces both
      // the action and the file.
      options.replayFile = argv[++i];
    } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)
      help = true;
    else if (strcmp(arg, "--version") == 0)
      version = true;
    else if (strcmp(arg, "--fullscreen") == 0 || strcmp(arg, "--windowed") == 0) {
      // arg[2] is the letter after "--": 'w' for --windowed and 'f' for --fullscreen, and the last
      // one given wins.
      options.windowed = arg[2] == 'w';
      options.windowChosen = true;
    } else if (!takeNamed(options, arg)) {
      // rejected points into argv, and the arguments after it are never read.
      options.action = LaunchOptions::REFUSE;
      options.rejected = arg;
      return options;
    }
  }
  // When both are given, HELP wins over VERSION.
  if (help)
    options.action = LaunchOptions::HELP;
  else if (version)
    options.action = LaunchOptions::VERSION;
  return options;
}

const char *usageText() {
  return "Usage: zyphora [OPTION]...\n"
         "A single-player arcade shooter.\n"
         "\n"
         "  --fullscreen                   start in full screen\n"
         "  --windowed                     start in a window (the default)\n"
         "  --renderer=direct3d|opengl     draw with the software Direct3D device (the default)\n"
         "                                 or OpenGL; overrides ZYPHORA_RENDERER\n"
         "  --scale=sharp|integer          fill the screen with crisp pixels (the default), or\n"
         "                                 keep to whole multiples of the picture\n"
         "  --replay FILE                  play a replay in the window, then exit\n"
         "  --verify-replay FILE           play a replay headless at full speed, print its\n"
         "                                 score, level and length; exit 0 when they match\n"
         "                                 the recording, 1 when not, 2 when it is unreadable\n"
         "  -h, --help                     print this help and exit\n"
         "  --version                      print the version and exit\n"
         "\n"
         "Full screen or window, the window's size and the scaling are remembered in\n"
         "$XDG_CONFIG_HOME/zyphora/zyphora.ini (~/.config/zyphora/zyphora.ini); the options\n"
         "above hold for one run. The high-score table's games are kept as replays in\n"
         "$XDG_DATA_HOME/zyphora/replays (~/.local/share/zyphora/replays).\n";
}

const char *gameVersion() { return ZYPHORA_VERSION; }

const char *versionText() { return "zyphora " ZYPHORA_VERSION "\n"; }

std::string refusalText(const LaunchOptions &options) {
  // A null rejected is printed as an empty name.
  const char *arg = options.rejected ? options.rejected : "";
  std::string text = std::string("zyphora: unknown option '") + arg + "'\n";
  // An argument with a known prefix can only have been refused for its value: "--scale=big" gives
  // "unknown value 'big' for --scale=; known: sharp, integer".
  if (const NamedOption *option = optionOf(arg)) {
    text = std::string("zyphora: unknown value '") + (arg + strlen(option->prefix)) + "' for " +
           option->prefix + "; known: ";
    for (const char *const *known = option->names; *known; known++)
      text += std::string(known == option->names ? "" : ", ") + *known;
    text += "\n";
  }
  return text + usageText();
}
