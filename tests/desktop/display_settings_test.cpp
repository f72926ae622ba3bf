// The display settings: the [display] section read and written, the command line over it at
// launch, and the window's state written when the game's window closes.
#include <gtest/gtest.h>

#include <fstream>

#include "ScriptedGame.h"
#include "display_settings.h"
#include "host_scale.h"
#include "host_testing.h"
#include "options.h"
#include "settings_file.h"
#include "test_files.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Whatever load makes of the file, missing or damaged, is returned as it stands, so the tests can
// check how reading copes with it.
SettingsFile loaded(const std::string &file) {
  SettingsFile settings;
  settings.load(file);
  return settings;
}

// parseOptions takes argc and argv as main does, so the program name goes first:
// parse({"--windowed"}) passes argc 2.
LaunchOptions parse(std::vector<const char *> args) {
  args.insert(args.begin(), "zyphora");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

// Each test gets its own temporary folder, and TearDown resets host state so the scaling set by
// applyDisplaySettings does not carry into the next test.
struct DisplaySettingsTest : ::testing::Test {
  TempFolder temp{"zyphora-display"};
  const std::string folder = temp.path();
  void TearDown() override { hostTestReset(); }
};

// The expected text lists the keys as fullscreen, height, scale, width, alphabetically rather than
// in the order they were set; an empty stderr on reading back means the written values raise no
// warnings.
TEST_F(DisplaySettingsTest, RoundTripThroughTheFile) {
  SettingsFile file;
  DisplaySettings chosen;
  chosen.fullscreen = true;
  chosen.width = 1000;
  chosen.height = 700;
  chosen.scaling = K_SCALE_INTEGER;
  writeDisplaySettings(file, chosen);
  ASSERT_TRUE(file.save(folder + "/zyphora.ini"));
  EXPECT_NE(std::string::npos, readText(folder + "/zyphora.ini")
                                   .find("[display]\nfullscreen = true\n"
                                         "height = 700\nscale = integer\nwidth = 1000\n"));
  CaptureStderr();
  DisplaySettings read = readDisplaySettings(loaded(folder + "/zyphora.ini"));
  EXPECT_EQ("", GetCapturedStderr());
  EXPECT_TRUE(read.fullscreen);
  EXPECT_EQ(1000, read.width);
  EXPECT_EQ(700, read.height);
  EXPECT_EQ(K_SCALE_INTEGER, read.scaling);
}

// Each bad value is reported on stderr with its text. The rejected width of 5 also drops the valid
// height of 600, so the size stays 0 x 0.
TEST_F(DisplaySettingsTest, BadOrMissingValuesFallBackToTheDefaultsSayingSo) {
  const DisplaySettings defaults;
  DisplaySettings empty = readDisplaySettings(SettingsFile());
  EXPECT_EQ(defaults.fullscreen, empty.fullscreen);
  EXPECT_EQ(0, empty.width);
  EXPECT_EQ(K_SCALE_SHARP, empty.scaling);

  std::ofstream(folder + "/bad.ini")
      << "[display]\nfullscreen = maybe\nwidth = 5\nheight = 600\nscale = blurry\n";
  SettingsFile bad = loaded(folder + "/bad.ini");
  CaptureStderr();
  DisplaySettings read = readDisplaySettings(bad);
  std::string said = GetCapturedStderr();
  EXPECT_FALSE(read.fullscreen);
  EXPECT_EQ(0, read.width); // one side bad: no size at all
  EXPECT_EQ(0, read.height);
  EXPECT_EQ(K_SCALE_SHARP, read.scaling);
  for (const char *value : {"maybe", "width = 5", "blurry"})
    EXPECT_NE(std::string::npos, said.find(value)) << said;

  // The header lacks its closing bracket, so something is reported and fullscreen = true is not
  // applied.
  std::ofstream(folder + "/damaged.ini") << "[display\nfullscreen = true\n";
  CaptureStderr();
  DisplaySettings damaged = readDisplaySettings(loaded(folder + "/damaged.ini"));
  EXPECT_NE("", GetCapturedStderr());
  EXPECT_FALSE(damaged.fullscreen);
}

// With no flags the file decides: fullscreen = true clears windowed, and scale = integer sets the
// host's scaling. Flags then win over the same file.
TEST_F(DisplaySettingsTest, TheCommandLineOverridesTheFileForTheRun) {
  SettingsFile file;
  file.set("display", "fullscreen", "true");
  file.set("display", "scale", "integer");

  LaunchOptions plain = parse({});
  applyDisplaySettings(plain, file);
  EXPECT_FALSE(plain.windowed);
  EXPECT_EQ(HOST_SCALE_INTEGER, hostScaling());

  LaunchOptions over = parse({"--windowed", "--scale=sharp"});
  applyDisplaySettings(over, file);
  EXPECT_TRUE(over.windowed);
  EXPECT_EQ(HOST_SCALE_SHARP, hostScaling());

  LaunchOptions none = parse({"--fullscreen"});
  applyDisplaySettings(none, SettingsFile());
  EXPECT_FALSE(none.windowed);
}

// F11 is held from frame 5 and cleared at frame 6, so the key is down for one frame; the close at
// frame 10 writes the settings file under the user folder.
TEST(DisplaySettingsGame, FullScreenChosenDuringTheRunAndTheWindowSizeAreWrittenAtClose) {
  ScriptedGame game;
  const std::string settings = game.userFolder() + "/zyphora/zyphora.ini";
  LaunchOptions options = parse({});
  applyDisplaySettings(options, SettingsFile()); // the run starts in a window
  game.onFrame = [&](unsigned long frame) {
    if (frame == 5) game.setInput({{VK_F11}});
    if (frame == 6) game.setInput({});
    if (frame == 10) game.setInput(Input::closing());
  };
  ASSERT_EQ(0, game.runMain());
  DisplaySettings written = readDisplaySettings(loaded(settings));
  EXPECT_TRUE(written.fullscreen);
  EXPECT_EQ(480, written.width); // the window's size, kept for leaving full screen
  EXPECT_EQ(480, written.height);
  EXPECT_EQ(K_SCALE_SHARP, written.scaling);
}

} // namespace
