// KMiscTools and KLog: path rules, folders, year, clock, message boxes, log files.
#include <climits>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "KLog.h"
#include "KMiscTools.h"
#include "KPathRules.h"
#include "host_testing.h"
#include "test_files.h"

namespace {

// Fills a buffer of size bytes with '#' before buildFilePath writes into it, then reads the result
// up to its first NUL. size defaults to 260.
std::string built(const char *folder, const char *name, size_t size = 260) {
  std::vector<char> out(size, '#');
  buildFilePath(out.data(), size, folder, name);
  return out.data();
}

// True for any path stat can reach, whether folder or file.
bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// cutToFolder cuts at the last '/' or '\\' and drops the separator itself, so "/games/run/zyphora"
// becomes "/games/run".
TEST(PathRules, FolderOfAnExecutableHasNoTrailingSeparator) {
  char exe[] = "/games/run/zyphora";
  cutToFolder(exe);
  EXPECT_STREQ(exe, "/games/run");
  char windows[] = "C:\\Games\\Run\\game.exe";
  cutToFolder(windows);
  EXPECT_STREQ(windows, "C:\\Games\\Run");
  char bare[] = "/zyphora"; // the scan stops at the second character
  cutToFolder(bare);
  // The result stays unchanged rather than becoming an empty string.
  EXPECT_STREQ(bare, "/zyphora");
}

// The name is joined to the folder with '/', backslashes become '/', and one leading '\\' or ':'
// is dropped. An empty or null name gives the folder with a trailing separator.
TEST(PathRules, NamesAreMadeRelativeToTheProgramFolder) {
  EXPECT_EQ(built("/games/run", "data/pic.tga"), "/games/run/data/pic.tga");
  EXPECT_EQ(built("/games/run", "data\\pic.tga"), "/games/run/data/pic.tga");
  EXPECT_EQ(built("/games/run", "\\data\\pic.tga"), "/games/run/data/pic.tga");
  EXPECT_EQ(built("/games/run", ":data/pic.tga"), "/games/run/data/pic.tga");
  EXPECT_EQ(built("/games/run", ""), "/games/run/");
  EXPECT_EQ(built("/games/run", nullptr), "/games/run/");
}

// A name starting with '/' or a drive letter ignores the folder, though its backslashes are still
// turned into '/'.
TEST(PathRules, AbsoluteNamesAreKept) {
  EXPECT_EQ(built("/games/run", "/home/me/zyphor.prf"), "/home/me/zyphor.prf");
  EXPECT_EQ(built("/games/run", "D:\\x\\y.prf"), "D:/x/y.prf");
}

// With 1000 characters and a size of 260, the output stops at 259 characters plus its NUL. out has
// two spare bytes, so out[260] shows the write stayed inside the 260 given.
TEST(PathRules, LongNamesAreCutNeverOverflowed) {
  std::string name(1000, 'n');
  std::vector<char> out(262, '#');
  buildFilePath(out.data(), 260, "/games/run", name.c_str());
  EXPECT_EQ(strlen(out.data()), 259u);
  EXPECT_EQ(out[260], '#'); // nothing written beyond the buffer
  EXPECT_EQ(std::string(out.data()).substr(0, 11), "/games/run/");
}

// initMiscTools records the executable's folder with links resolved, compared here with the
// realpath of the working folder. makeFilePath uses the same joining and the same 259-character
// limit, so 400 'x' come back as 259 characters.
TEST(MiscTools, ProgramFolderIsTheTestsFolder) {
  KMiscTools::initMiscTools();
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  char real[PATH_MAX];
  ASSERT_NE(realpath(cwd, real), nullptr);
  EXPECT_STREQ(KMiscTools::currentFilePath, real); // ctest runs in the executables' folder
  EXPECT_EQ(std::string(KMiscTools::makeFilePath("data\\menu.tga")),
            std::string(real) + "/data/menu.tga");
  EXPECT_EQ(std::string(KMiscTools::makeFilePath(std::string(400, 'x').c_str())).size(), 259u);
}

// With XDG_DATA_HOME set, the user folder is its "zyphora" subfolder, created on demand. Pointing
// XDG_DATA_HOME at a regular file makes that subfolder impossible to create.
TEST(MiscTools, UserFolderIsTheGamesDataFolderOrTheProgramFolder) {
  TempFolder temp("zytools");
  const std::string base = temp.path();
  setenv("XDG_DATA_HOME", base.c_str(), 1);
  EXPECT_EQ(std::string(KMiscTools::getUserFolder()), std::string(base) + "/zyphora");
  EXPECT_TRUE(exists(std::string(base) + "/zyphora"));
  // A folder that cannot be made falls back to the program's folder with a separator.
  std::string file = std::string(base) + "/plainfile";
  FILE *f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  setenv("XDG_DATA_HOME", file.c_str(), 1);
  std::string fallback = KMiscTools::getUserFolder();
  EXPECT_EQ(fallback, std::string(KMiscTools::currentFilePath) + "/");
  // The size check rules out a bare "/", which would mean currentFilePath was empty.
  EXPECT_GT(fallback.size(), 1u);
  // Later tests see the default data folder again.
  unsetenv("XDG_DATA_HOME");
}

TEST(MiscTools, YearIsTheLocalYear) {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  EXPECT_EQ(KMiscTools::getYear(), local.tm_year + 1900);
}

// The stepped clock starts at 5000 and advances 16 at each hostFrameReady. Starting at 0xFFFFFFF8,
// one step wraps to 8, and 8 - 0xFFFFFFF8 in uint32_t is 16.
TEST(MiscTools, MillisecondsFollowTheSteppedClock) {
  hostTestSetClockStep(16, 5000);
  KMiscTools::initMillisecond();
  EXPECT_EQ(KMiscTools::getMilliseconds(), 5000u);
  hostFrameReady();
  EXPECT_EQ(KMiscTools::getMilliseconds(), 5016u);
  hostTestSetClockStep(16, 0xFFFFFFF8u); // differences survive the 32-bit wrap
  uint32_t before = KMiscTools::getMilliseconds();
  hostFrameReady();
  EXPECT_EQ(KMiscTools::getMilliseconds() - before, 16u);
  // Removes the stepped clock so later tests read real time.
  hostTestReset();
}

// Without a stepped clock the counter follows real time: a 16 ms sleep must read as at least 16
// and less than 1000.
TEST(MiscTools, MillisecondsFollowRealTime) {
  KMiscTools::initMillisecond();
  EXPECT_NE(KMiscTools::_HighFreq, 0);
  uint32_t before = KMiscTools::getMilliseconds();
  usleep(16000);
  uint32_t elapsed = KMiscTools::getMilliseconds() - before;
  EXPECT_GE(elapsed, 16u);
  EXPECT_LT(elapsed, 1000u);
}

// The lambda captures nothing, so it writes the title and text into seen through the context
// pointer.
TEST(MiscTools, MessageBoxGoesToTheHost) {
  std::string seen;
  hostTestSetMessageBoxHandler(
      [](void *context, const char *title, const char *text) {
        *static_cast<std::string *>(context) = std::string(title) + "|" + text;
      },
      &seen);
  KMiscTools::messageBox("error", "error could not detect ogg file");
  EXPECT_EQ(seen, "error|error could not detect ogg file");
  hostTestReset();
}

// A script named xdg-open is put first on PATH and records its argument count and first argument.
// The URL's space, ';' and $(...) come back untouched only if launchURL passes it as a single
// argument.
TEST(MiscTools, LaunchUrlHandsTheAddressToTheDesktopOpener) {
  TempFolder temp("zyurl");
  const std::string dir = temp.path();
  std::string opener = std::string(dir) + "/xdg-open", out = std::string(dir) + "/opened";
  FILE *script = fopen(opener.c_str(), "w");
  ASSERT_NE(script, nullptr);
  // In the script, %%s becomes %s. Writing to a .tmp file and renaming it means the poll below
  // never reads half a file.
  fprintf(script, "#!/bin/sh\nprintf '%%s|%%s' \"$#\" \"$1\" > '%s.tmp' && mv '%s.tmp' '%s'\n",
          out.c_str(), out.c_str(), out.c_str());
  fclose(script);
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (std::string(dir) + ":" + oldPath).c_str(), 1);
  char url[] = "https://example.org/a b;$(touch x)";
  KMiscTools::launchURL(url, true);
  // Polls every 10 ms for up to 2 seconds, since the opener runs after launchURL returns.
  for (int i = 0; i < 200 && !exists(out); i++) usleep(10000);
  setenv("PATH", oldPath.c_str(), 1); // only once the opener has run: its thread reads PATH
  FILE *f = fopen(out.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char seen[256] = {};
  EXPECT_NE(fgets(seen, sizeof seen, f), nullptr);
  fclose(f);
  EXPECT_STREQ(seen, "1|https://example.org/a b;$(touch x)"); // one argument, never through a shell
}

// Moves into a fresh temporary folder for each test so the log files land there, and returns to
// the previous working folder afterwards. temp is constructed before SetUp runs.
class LogFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(home), 0); }
  char home[PATH_MAX];
  TempFolder temp{"zylog"};
};

// The open-and-close type logs everything except info and opens no file in its constructor or
// destructor, so none of the four log files appears. The engine's own KMiscTools::_kLog uses this
// type.
TEST_F(LogFiles, OpenAndCloseTypeTouchesNothing) {
  {
    KLog log(kLogOpenAndCloseFiles);
    EXPECT_FALSE(log._logInfo);
    EXPECT_TRUE(log._logError && log._logFatal && log._logDebug);
    EXPECT_EQ(log._info, nullptr);
    EXPECT_EQ(log._debug, nullptr);
    EXPECT_EQ(log._logFileType, kLogOpenAndCloseFiles);
  }
  for (const char *name : {"infos.log", "errors.log", "fatals.log", "debug.log"})
    EXPECT_FALSE(exists(name));
  EXPECT_EQ(KMiscTools::_kLog._logFileType, kLogOpenAndCloseFiles);
}

TEST_F(LogFiles, KeepOpenTypeCreatesTheFourFilesEmpty) {
  FILE *old = fopen("errors.log", "w");
  ASSERT_NE(old, nullptr);
  fputs("old content", old);
  fclose(old);
  {
    KLog log(kLogKeepFilesOpen);
    EXPECT_NE(log._info, nullptr);
    EXPECT_NE(log._error, nullptr);
    EXPECT_NE(log._fatal, nullptr);
    EXPECT_NE(log._debug, nullptr);
  }
  for (const char *name : {"infos.log", "errors.log", "fatals.log", "debug.log"}) {
    struct stat st;
    ASSERT_EQ(stat(name, &st), 0) << name;
    EXPECT_EQ(st.st_size, 0) << name;
  }
}

} // namespace
