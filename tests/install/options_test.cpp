// The command line: the five options, their precedence, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// The program name goes in front as argv[0], so parseOptions reads the arguments from index 1. The
// vector keeps the pointers alive for the call, and they point at string literals.
LaunchOptions parse(std::vector<const char *> args) {
  args.insert(args.begin(), "zyphora");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

} // namespace

// With no arguments the action is PLAY and the window mode is windowed. The renderer stays null,
// so none is named.
TEST(Options, NoArgumentsPlaysInAWindowWithTheEnvironmentsRenderer) {
  LaunchOptions options = parse({});
  EXPECT_EQ(LaunchOptions::PLAY, options.action);
  EXPECT_TRUE(options.windowed);
  EXPECT_EQ(nullptr, options.renderer);
}

// Fullscreen and windowed are a single setting, and the last flag given sets it.
TEST(Options, WindowModeTheLastGivenWins) {
  EXPECT_FALSE(parse({"--fullscreen"}).windowed);
  EXPECT_TRUE(parse({"--fullscreen", "--windowed"}).windowed);
  EXPECT_FALSE(parse({"--windowed", "--fullscreen"}).windowed);
}

// Renderer values must match exactly in lowercase. A later --renderer= replaces an earlier one,
// and window flags combine with it.
TEST(Options, RendererNamesAsTheVariableSpellsThem) {
  EXPECT_STREQ("opengl", parse({"--renderer=opengl"}).renderer);
  EXPECT_STREQ("direct3d", parse({"--renderer=direct3d"}).renderer);
  EXPECT_STREQ("direct3d", parse({"--renderer=opengl", "--renderer=direct3d"}).renderer);
  LaunchOptions both = parse({"--fullscreen", "--renderer=opengl"});
  EXPECT_EQ(LaunchOptions::PLAY, both.action);
  EXPECT_FALSE(both.windowed);
  EXPECT_STREQ("opengl", both.renderer);
}

// Help beats version whichever comes first: "--fullscreen --help --version" gives HELP. Either one
// replaces any other options.
TEST(Options, HelpAndVersionWinOverTheOtherOptions) {
  EXPECT_EQ(LaunchOptions::HELP, parse({"--help"}).action);
  EXPECT_EQ(LaunchOptions::HELP, parse({"-h"}).action);
  EXPECT_EQ(LaunchOptions::HELP, parse({"--scale=integer", "-h"}).action);
  EXPECT_EQ(LaunchOptions::HELP, parse({"--fullscreen", "--help", "--version"}).action);
  EXPECT_EQ(LaunchOptions::VERSION, parse({"--version"}).action);
  EXPECT_EQ(LaunchOptions::VERSION, parse({"--renderer=opengl", "--version"}).action);
}

// A refused argument beats even a --help placed after it, and rejected holds its text. The cases
// cover wrong case, a missing or empty value, an empty argument, a single dash, and a known name
// with extra letters.
TEST(Options, AnythingElseIsRefusedAndNamed) {
  const std::vector<const char *> refused = {
      "--bogus",
      "-help",
      "fullscreen",
      "--renderer=",
      "--renderer=vulkan",
      "--renderer",
      "--renderer=OpenGL",
      "--help=1",
      "",
      "--fullscreenx",
  };
  for (const char *arg : refused) {
    LaunchOptions options = parse({"--fullscreen", arg, "--help"});
    EXPECT_EQ(LaunchOptions::REFUSE, options.action) << '"' << arg << '"';
    EXPECT_STREQ(arg, options.rejected);
  }
}

// Scale and windowChosen are only recorded: scale is null and windowChosen false when not given.
// Either window flag sets windowChosen, and a later scale wins.
TEST(Options, ScaleAndWindowChoicesAreKeptForTheSettingsToYieldTo) {
  LaunchOptions none = parse({});
  EXPECT_EQ(nullptr, none.scale);
  EXPECT_FALSE(none.windowChosen);
  EXPECT_STREQ("integer", parse({"--scale=integer"}).scale);
  EXPECT_STREQ("sharp", parse({"--scale=integer", "--scale=sharp"}).scale);
  EXPECT_TRUE(parse({"--windowed"}).windowChosen);
  EXPECT_TRUE(parse({"--fullscreen"}).windowChosen);
  for (const char *arg : {"--scale=", "--scale=Sharp", "--scale", "--scale=smooth"})
    EXPECT_EQ(LaunchOptions::REFUSE, parse({arg}).action) << arg;
}

// Each message starts the refusal text. For an unknown value it names the option and lists the
// known values in a fixed order. For an unknown option the usage text follows.
TEST(Options, AnUnknownValueIsToldWithTheNamesKnown) {
  std::string renderer = refusalText(parse({"--renderer=vulkan"}));
  EXPECT_EQ(0u, renderer.find(
                    "zyphora: unknown value 'vulkan' for --renderer=; known: direct3d, opengl\n"))
      << renderer;
  std::string scale = refusalText(parse({"--scale=blurry"}));
  EXPECT_EQ(0u, scale.find("zyphora: unknown value 'blurry' for --scale=; known: sharp, integer\n"))
      << scale;
  std::string other = refusalText(parse({"--bogus"}));
  EXPECT_EQ(0u, other.find("zyphora: unknown option '--bogus'\n")) << other;
  EXPECT_NE(std::string::npos, other.find(usageText())); // the usage follows
}

// Usage names each option, the settings file and the renderer variable, and ends with a newline.
TEST(Options, UsageListsEveryOptionAndVersionNamesTheProgram) {
  std::string usage = usageText();
  for (const char *option :
       {"--fullscreen", "--windowed", "--renderer=direct3d|opengl", "--help", "-h",
        "--scale=sharp|integer", "zyphora.ini", "--version", "ZYPHORA_RENDERER"})
    EXPECT_NE(std::string::npos, usage.find(option)) << option;
  EXPECT_EQ('\n', usage.back());
  EXPECT_EQ("zyphora 1.0.0\n", std::string(versionText()));
}

// --replay and --verify-replay take the next argument as the file, even one that looks like an
// option. So "--fullscreen" here is a file name and the window stays windowed. With no argument
// after it, the option is refused, and a later --help still wins.
TEST(Options, ReplaysTakeTheirFileFromTheNextArgument) {
  LaunchOptions verify = parse({"--verify-replay", "best.zyr", "--renderer=opengl"});
  EXPECT_EQ(LaunchOptions::VERIFY, verify.action);
  EXPECT_STREQ("best.zyr", verify.replayFile);
  EXPECT_STREQ("opengl", verify.renderer);
  LaunchOptions watch = parse({"--replay", "--fullscreen"}); // a file may be named anything
  EXPECT_EQ(LaunchOptions::REPLAY, watch.action);
  EXPECT_STREQ("--fullscreen", watch.replayFile);
  EXPECT_TRUE(watch.windowed);
  EXPECT_EQ(LaunchOptions::REFUSE, parse({"--verify-replay"}).action);
  EXPECT_EQ(LaunchOptions::HELP, parse({"--replay", "a.zyr", "--help"}).action);
}
