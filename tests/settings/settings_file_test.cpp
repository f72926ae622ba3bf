/*
 * Tests SettingsFile, an ini-style store of section and key values, through load, save, the typed
 * getters with defaults and ranges, and the shared copy from desktopSettings(). Problems are
 * written to stderr, and the tests capture that text to count its lines, since each problem is
 * expected to be told exactly once. A file that is damaged, too big or unreadable makes load fall
 * back to the defaults whole, while single bad values fall back one at a time when they are read.
 * A file that could not be read must never be overwritten by a later save.
 */
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "settings_file.h"
#include "temp_folder.h"

using Settings = TempFolderTest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST_F(Settings, RoundTripKeepsEveryValue) {
  SettingsFile saved;
  saved.setBool("display", "fullscreen", true);
  saved.setInt("display", "width", 1366);
  saved.setInt("keys", "fire", -7);
  saved.set("display", "scale", "sharp");
  // save reports success as true; the loaded copy below must give back every value it was given.
  ASSERT_TRUE(saved.save(path("zyphora.ini")));

  SettingsFile loaded;
  CaptureStderr();
  loaded.load(path("zyphora.ini"));
  EXPECT_EQ("", GetCapturedStderr());
  EXPECT_TRUE(loaded.getBool("display", "fullscreen", false));
  // The arguments after the key are the default, then the lowest and highest values accepted.
  EXPECT_EQ(1366, loaded.getInt("display", "width", 0, 0, 10000));
  EXPECT_EQ(-7, loaded.getInt("keys", "fire", 0, -10, 10));
  EXPECT_EQ("sharp", loaded.getString("display", "scale", "integer"));
  EXPECT_EQ("integer", loaded.getString("display", "other", "integer"));
  // find gives nullptr for a section the file never had.
  EXPECT_EQ(nullptr, loaded.find("nowhere", "scale"));
}

TEST_F(Settings, HandWrittenFilesAreRead) {
  // Comments starting with ";" or "#", CRLF endings, blank lines and spaces around section names,
  // keys and values are all accepted.
  writeText(path("s.ini"), "; a comment\r\n# another\n\n  [display]  \nfullscreen=true\n"
                           "  width  =  800 \n[keys]\nup = 38\n");
  SettingsFile settings;
  settings.load(path("s.ini"));
  EXPECT_TRUE(settings.getBool("display", "fullscreen", false));
  EXPECT_EQ(800, settings.getInt("display", "width", 0, 0, 10000));
  EXPECT_EQ(38, settings.getInt("keys", "up", 0, 0, 255));
}

TEST_F(Settings, AMissingFileGivesTheDefaultsSilently) {
  SettingsFile settings;
  CaptureStderr();
  settings.load(path("none.ini"));
  EXPECT_EQ("", GetCapturedStderr());
  EXPECT_EQ(480, settings.getInt("display", "width", 480, 0, 10000));
}

TEST_F(Settings, ADamagedFileGivesTheDefaultsWithOneLine) {
  const char *damaged[] = {
      "[display]\nfullscreen = true\nthis line is no setting\n",
      "fullscreen = true\n",                         // a key outside any section
      "[display]\nfullscreen = true\n[]\n",          // an empty section name
      "[display]\n= true\n",                         // no key
      "[display]\nfullscreen = true\n\x89PNG\x01\n", // some other file's bytes
  };
  // Each text has one bad line, and the whole file is then refused: the good fullscreen line
  // before the fault is not kept.
  for (const char *text : damaged) {
    writeText(path("s.ini"), text);
    SettingsFile settings;
    CaptureStderr();
    settings.load(path("s.ini"));
    const std::string said = GetCapturedStderr();
    EXPECT_FALSE(settings.getBool("display", "fullscreen", false)) << text;
    EXPECT_NE(std::string::npos, said.find("damaged")) << text;
    // One line on stderr per damaged file, not one per bad line.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
  }
}

TEST_F(Settings, OversizedAndUnreadableFilesGiveTheDefaults) {
  writeText(path("big.ini"),
            "[display]\nfullscreen = true\n" + std::string(SettingsFile::MAX_BYTES, '#') + "\n");
  // A folder under the file's name cannot be read and gives the defaults with a message.
  std::filesystem::create_directory(path("dir.ini"));
  for (const char *name : {"big.ini", "dir.ini"}) {
    SettingsFile settings;
    CaptureStderr();
    settings.load(path(name));
    EXPECT_NE("", GetCapturedStderr()) << name;
    EXPECT_FALSE(settings.getBool("display", "fullscreen", false)) << name;
  }
}

TEST_F(Settings, BadValuesFallBackOneByOne) {
  // width is not a number, height is above the 10000 limit, fullscreen is not a recognised bool
  // and light has trailing characters.
  writeText(path("s.ini"),
            "[display]\nwidth = wide\nheight = 99999\nfullscreen = yes\nscale = 3\nlight = 7x\n");
  SettingsFile settings;
  settings.load(path("s.ini"));
  // Capture starts after load, because bad values are only told when a getter reads them.
  CaptureStderr();
  EXPECT_EQ(480, settings.getInt("display", "width", 480, 1, 10000));
  EXPECT_EQ(480, settings.getInt("display", "height", 480, 1, 10000));
  EXPECT_EQ(5, settings.getInt("display", "light", 5, 0, 10));
  // The default true comes back here, which shows the file's "yes" was ignored.
  EXPECT_TRUE(settings.getBool("display", "fullscreen", true));
  const std::string said = GetCapturedStderr();
  EXPECT_EQ(4, std::count(said.begin(), said.end(), '\n')) << said;
  // The one good value, scale, still counts, and reading it adds no line.
  EXPECT_EQ(3, settings.getInt("display", "scale", 0, 0, 10)); // the good value still counts
}

TEST_F(Settings, TheFileLivesInTheConfigFolder) {
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  // Building the path also creates the zyphora folder.
  EXPECT_EQ(folder + "/zyphora/zyphora.ini", settingsFilePath());
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/zyphora"));
  unsetenv("XDG_CONFIG_HOME");
  const std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", folder.c_str(), 1);
  // Without XDG_CONFIG_HOME the path falls back to HOME/.config.
  EXPECT_EQ(folder + "/.config/zyphora/zyphora.ini", settingsFilePath());
  setenv("HOME", home.c_str(), 1);
}

TEST_F(Settings, TheGameKeepsOneCopyLoadedOnFirstUse) {
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  std::filesystem::create_directory(folder + "/zyphora");
  writeText(folder + "/zyphora/zyphora.ini", "[display]\nwidth = 960\n");
  // A save killed half way left its temporary an hour ago: the first use removes it.
  const std::string leftover = folder + "/zyphora/zyphora.ini.k1LL3d";
  writeText(leftover, "[display]\n");
  const struct timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  // Its time is set an hour back so it counts as stale, not as another copy's save still under
  // way.
  utimes(leftover.c_str(), hourAgo);
  SettingsFile &settings = desktopSettings();
  // Every call returns the same object, loaded only on the first use.
  EXPECT_EQ(&settings, &desktopSettings());
  EXPECT_EQ(960, settings.getInt("display", "width", 480, 1, 10000));
  settings.setInt("display", "width", 1440);
  ASSERT_TRUE(saveDesktopSettings());
  SettingsFile again;
  again.load(folder + "/zyphora/zyphora.ini");
  EXPECT_EQ(1440, again.getInt("display", "width", 480, 1, 10000));
  // The stale temporary was removed on first use, while the real file was kept and then rewritten.
  EXPECT_FALSE(std::filesystem::exists(leftover));
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Settings, EachProblemIsToldOnceWithTheValueCut) {
  // A 60080-byte value tests that the message stays short.
  const std::string hostile(60080, 'w');
  writeText(path("s.ini"), "[display]\nwidth = " + hostile + "\nfullscreen = yes\n");
  SettingsFile settings;
  settings.load(path("s.ini"));
  CaptureStderr();
  // Reading the same two bad values twice must not repeat either message.
  for (int pass = 0; pass < 2; pass++) { // read at start and again at exit
    EXPECT_EQ(480, settings.getInt("display", "width", 480, 1, 10000));
    EXPECT_FALSE(settings.getBool("display", "fullscreen", false));
  }
  const std::string said = GetCapturedStderr();
  EXPECT_EQ(2, std::count(said.begin(), said.end(), '\n')) << said;
  // Under 400 bytes in all: the long value is cut in the message, but its start still shows.
  EXPECT_LT(said.size(), 400u);
  EXPECT_NE(std::string::npos, said.find("width = wwwwwwwwww")) << said;
}

TEST_F(Settings, AByteOrderMarkIsAccepted) {
  writeText(path("s.ini"), "\xEF\xBB\xBF[display]\nwidth = 800\n");
  SettingsFile settings;
  CaptureStderr();
  settings.load(path("s.ini"));
  EXPECT_EQ("", GetCapturedStderr());
  EXPECT_EQ(800, settings.getInt("display", "width", 480, 1, 10000));
}

TEST_F(Settings, WhatCannotBeReadIsNeverReplacedBySaving) {
  ASSERT_EQ(0, mkfifo(path("fifo.ini").c_str(), 0600));
  // A link to /dev/zero gives endless bytes, so it reads as unreadable, like the FIFO and the
  // oversized file.
  ASSERT_EQ(0, symlink("/dev/zero", path("zero.ini").c_str()));
  const std::string big = "[display]\n" + std::string(SettingsFile::MAX_BYTES, '#') + "\n";
  writeText(path("big.ini"), big);
  for (const char *name : {"fifo.ini", "zero.ini", "big.ini"}) {
    SettingsFile settings;
    CaptureStderr();
    settings.load(path(name));
    settings.setInt("display", "width", 640);
    // Saving after a failed load is refused; the second refusal adds no message.
    EXPECT_FALSE(settings.save(path(name))) << name;
    EXPECT_FALSE(settings.save(path(name))) << name;
    const std::string said = GetCapturedStderr();
    // Two lines in all: the load's message and the first save's.
    EXPECT_EQ(2, std::count(said.begin(), said.end(), '\n')) << said; // the load's, the save's
    EXPECT_NE(std::string::npos, said.find(path(name) + " is there but cannot be read")) << said;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(path("fifo.ini")));
  EXPECT_EQ("/dev/zero", std::filesystem::read_symlink(path("zero.ini")).string());
  EXPECT_EQ(big, readText(path("big.ini")));
  // All three are unchanged and no temporary was left beside them.
  EXPECT_EQ(3u, entries());
}

TEST_F(Settings, AFailedSaveNamesTheFileAndTheReason) {
  SettingsFile settings;
  CaptureStderr();
  EXPECT_FALSE(settings.save(path("missing/zyphora.ini")));
  // The message names the path in full and the system's reason for the failure.
  EXPECT_EQ("zyphora: settings: cannot save " + path("missing/zyphora.ini") +
                ": No such file or directory\n",
            GetCapturedStderr());
}
