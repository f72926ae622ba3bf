// Saves that keep every score: copies of the game side by side, links kept, failures told,
// leftovers of killed saves removed.
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "prefs_fixture.h"
#include "safe_file.h"

namespace {

// A copy of the game in a process of its own, doing one step of its life per command.
class Copy {
public:
  Copy(int32_t score, int32_t volume) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) abort();
    pid = fork();
    if (pid == 0) {
      close(toChild[1]);
      close(toParent[0]);
      serve(toChild[0], toParent[1], score, volume);
    }
    close(toChild[0]);
    close(toParent[1]);
    commands = toChild[1];
    replies = toParent[0];
  }
  ~Copy() {
    close(commands);
    close(replies);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  void step(char command) {
    char reply = 0;
    ASSERT_EQ(1, write(commands, &command, 1));
    ASSERT_EQ(1, read(replies, &reply, 1));
    ASSERT_EQ('k', reply);
  }

private:
  // 'L' the menu starts, 'H' a game ends with the score, 'S' the menu ends.
  [[noreturn]] static void serve(int in, int out, int32_t score, int32_t volume) {
    for (char command; read(in, &command, 1) == 1;) {
      if (command == 'L') loadPrefs();
      if (command == 'H') {
        gScore = score;
        gLevel = 2;
        isHighscore();
      }
      if (command == 'S') {
        gVolumeSFX = volume;
        savePrefs();
      }
      if (write(out, "k", 1) != 1) break;
    }
    _exit(0);
  }

  pid_t pid;
  int commands, replies;
};

void setAge(const std::string &path, time_t secondsAgo) {
  const struct timeval then = {time(nullptr) - secondsAgo, 0};
  const struct timeval times[2] = {then, then};
  utimes(path.c_str(), times);
}

} // namespace

using Saves = PrefsTest;

TEST_F(Saves, TwoCopiesStartedAndEndedInEveryOrderKeepBothNewScores) {
  // Every interleaving of two lives, each: the menu starts, a game enters a score, the menu ends.
  std::string order = "aaabbb";
  int orders = 0;
  do {
    SetUp();
    writeFile(fileOf({10, 10, 3000, 2000, 1000, 500, 250, 0, 5, 4, 3, 2, 1, 0}));
    Copy a(2600, 3), b(1500, 7);
    int stepsOf[2] = {0, 0};
    for (char who : order) {
      const char life[] = "LHS";
      (who == 'a' ? a : b).step(life[stepsOf[who - 'a']++]);
    }
    const int32_t lastVolume = order.back() == 'a' ? 3 : 7; // the last writer's volumes
    EXPECT_EQ(fileOf({lastVolume, 10, 3000, 2600, 2000, 1500, 1000, 500, 5, 2, 4, 2, 3, 2}),
              readFile())
        << order;
    orders++;
    TearDown();
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(20, orders);
  SetUp();
}

TEST_F(Saves, ASaveLaysThisRunsEntriesOverTheTableOnDisk) {
  writeFile(fileOf({10, 10, 3000, 2000, 1000, 500, 250, 0, 5, 4, 3, 2, 1, 0}));
  loadPrefs();
  // Another copy saves two scores while this one plays.
  writeFile(fileOf({4, 4, 9000, 3000, 2100, 2000, 1000, 500, 9, 5, 8, 4, 3, 2}));
  gScore = 2100; // equal to the other copy's row: goes below it
  gLevel = 6;
  isHighscore();
  EXPECT_EQ(fileOf({10, 10, 9000, 3000, 2100, 2100, 2000, 1000, 9, 5, 8, 6, 4, 3}), readFile());
  // The table in memory is the merged one, the new row blinking where it landed.
  EXPECT_EQ(3, lastHighscore);
  EXPECT_EQ(9000, preferences.highscore[0]);
  // The menu's end writes nothing twice.
  savePrefs();
  EXPECT_EQ(fileOf({10, 10, 9000, 3000, 2100, 2100, 2000, 1000, 9, 5, 8, 6, 4, 3}), readFile());
}

TEST_F(Saves, AResetOfTheTableWinsAsTheVolumesDo) {
  writeFile(fileOf({10, 10, 9000, 3000, 2000, 1000, 500, 250, 9, 5, 4, 3, 2, 1}));
  loadPrefs();
  resetHighscores(); // as the options panel does
  gScore = 1200;
  gLevel = 3;
  isHighscore();
  EXPECT_EQ(fileOf({10, 10, 3000, 2000, 1200, 1000, 500, 250, 1, 1, 3, 1, 1, 1}), readFile());
}

TEST_F(Saves, AnEntryThatCannotBeSavedIsToldAndTheMenuSaysSo) {
  // The file is a link into a folder that is not there: it reads as absent, cannot be written.
  std::filesystem::create_directories(folder());
  std::filesystem::create_symlink(home + "/gone/zyphor.prf", file());
  loadPrefs();
  gScore = 2500;
  testing::internal::CaptureStderr();
  isHighscore();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(0u, said.find("zyphora: cannot save " + file() + ": No such file or directory"))
      << said;
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n'));
  EXPECT_TRUE(entryNotSaved());
  EXPECT_EQ(2500, preferences.highscore[1]); // the run keeps it, and tries again at its end

  std::filesystem::create_directory(home + "/gone");
  savePrefs();
  EXPECT_FALSE(entryNotSaved());
  EXPECT_EQ(2500, fieldsIn(home + "/gone/zyphor.prf").at(3));
}

TEST_F(Saves, TheFileIsWrittenThroughItsLinkInTheTargetsFolder) {
  const std::string dotfiles = home + "/dotfiles";
  std::filesystem::create_directories(dotfiles);
  std::filesystem::create_directories(folder());
  std::ofstream(dotfiles + "/prf", std::ios::binary)
      .write(reinterpret_cast<const char *>(
                 fileOf({1, 1, 5000, 4000, 3000, 2000, 1000, 0, 1, 1, 1, 1, 1, 1}).data()),
             56);
  std::filesystem::create_symlink("../dotfiles/prf", file()); // relative, as stow makes them
  loadPrefs();
  EXPECT_EQ(5000, preferences.highscore[0]);
  gScore = 4500;
  isHighscore();
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
  EXPECT_EQ(4500, fieldsIn(dotfiles + "/prf").at(3));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dotfiles), {}));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder()), {}));
}

TEST_F(Saves, TemporariesOfAKilledSaveAreRemovedAtTheNextStart) {
  std::filesystem::create_directories(folder());
  writeFile(fileOf({2, 2, 3000, 2000, 1000, 500, 250, 0, 5, 4, 3, 2, 1, 0}));
  const std::vector<std::string> stale = {"zyphor.prf.a1B2c3", "zyphor.prf.ZZZZZZ"};
  const std::vector<std::string> kept = {
      "zyphor.prf.fresh1",  // made after this process started: another copy's save under way
      "zyphor.prf.a1B2c",   // not a name ours would have
      "zyphor.prf.a1B2c3d", // nor this
      "zyphor.prf.a-B2c3",  // nor this
      "notes.a1B2c3",       // someone else's
      "zyphor.prf.linked",  // a link, not a file of ours
  };
  for (const std::string &name : stale) std::ofstream(folder() + "/" + name) << "half";
  for (const std::string &name : kept)
    if (name != "zyphor.prf.linked") std::ofstream(folder() + "/" + name) << "half";
  std::filesystem::create_symlink(file(), folder() + "/zyphor.prf.linked");
  for (const std::string &name : stale) setAge(folder() + "/" + name, 3600);
  for (const std::string &name : kept)
    if (name != "zyphor.prf.fresh1") setAge(folder() + "/" + name, 3600);
  setAge(folder() + "/zyphor.prf.fresh1", -5);

  loadPrefs();
  for (const std::string &name : stale)
    EXPECT_FALSE(std::filesystem::exists(folder() + "/" + name)) << name;
  for (const std::string &name : kept)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder() + "/" + name)))
        << name;
  EXPECT_EQ(2, gVolumeSFX);
}
