/*
 * Tests readPlayerFile, writePlayerFile and playerFileTarget, each case in a fresh temporary
 * folder from TempFolderTest, whose entries() counts what the folder holds afterwards. Reading
 * gives READ, ABSENT or UNREADABLE and fills a string up to a byte limit. Writing goes through
 * links to their final target and reports failure as false with errno set.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "safe_file.h"
#include "temp_folder.h"

using SafeFile = TempFolderTest;

TEST_F(SafeFile, ReadsRegularFilesUpToTheLimit) {
  writeText(path("f"), "0123456789");
  std::string bytes;
  // With a limit of 4 on a ten-byte file only "0123" comes back; a limit above the size gives the
  // whole file.
  EXPECT_EQ(FileRead::READ, readPlayerFile(path("f").c_str(), bytes, 4));
  EXPECT_EQ("0123", bytes);
  EXPECT_EQ(FileRead::READ, readPlayerFile(path("f").c_str(), bytes, 100));
  EXPECT_EQ("0123456789", bytes);
  EXPECT_EQ(FileRead::ABSENT, readPlayerFile(path("none").c_str(), bytes, 100));
  // ABSENT also empties the string, even though the previous call had filled it.
  EXPECT_TRUE(bytes.empty());
}

TEST_F(SafeFile, WhatIsThereButCannotBeReadIsNeverTakenForAbsent) {
  std::string bytes;
  // A FIFO with no writer must come back UNREADABLE, not hang the test in open.
  ASSERT_EQ(0, mkfifo(path("fifo").c_str(), 0600)); // no writer: a blocking open would hang
  EXPECT_EQ(FileRead::UNREADABLE, readPlayerFile(path("fifo").c_str(), bytes, 100));
  std::filesystem::create_directory(path("dir"));
  EXPECT_EQ(FileRead::UNREADABLE, readPlayerFile(path("dir").c_str(), bytes, 100));
  if (geteuid() != 0) { // root reads whatever the mode says
    writeText(path("private"), "x");
    chmod(path("private").c_str(), 0);
    EXPECT_EQ(FileRead::UNREADABLE, readPlayerFile(path("private").c_str(), bytes, 100));
  }
}

TEST_F(SafeFile, WriteReplacesTheFileAndLeavesNothingBehind) {
  writeText(path("f"), "old contents, longer than the new");
  // The length is given explicitly so the NUL inside stays part of the contents; a bare char
  // pointer would stop at it.
  ASSERT_TRUE(writePlayerFile(path("f").c_str(), std::string("new\0bytes", 9)));
  EXPECT_EQ(std::string("new\0bytes", 9), readText(path("f")));
  EXPECT_EQ(1u, entries()); // no temporary left
}

TEST_F(SafeFile, ALinkIsKeptAndItsTargetReplacedInItsOwnFolder) {
  std::filesystem::create_directory(path("dotfiles"));
  writeText(path("dotfiles/real"), "old");
  ASSERT_EQ(0, symlink("real", path("dotfiles/hop").c_str())); // relative, from its own folder
  ASSERT_EQ(0, symlink("dotfiles/hop", path("f").c_str()));
  // Each relative link is resolved from its own folder: "real" from dotfiles, "dotfiles/hop" from
  // the temporary folder.
  EXPECT_EQ(path("dotfiles/real"), playerFileTarget(path("f")));
  ASSERT_TRUE(writePlayerFile(path("f").c_str(), "mine"));
  EXPECT_TRUE(std::filesystem::is_symlink(path("f")));
  EXPECT_TRUE(std::filesystem::is_symlink(path("dotfiles/hop")));
  EXPECT_EQ("mine", readText(path("dotfiles/real")));
  // Two entries, f and dotfiles: nothing was left beside the link by the write.
  EXPECT_EQ(2u, entries());
  // A link to a file not made yet makes it; links in a circle are replaced, not followed.
  ASSERT_EQ(0, symlink(path("dotfiles/later").c_str(), path("g").c_str()));
  ASSERT_TRUE(writePlayerFile(path("g").c_str(), "new"));
  EXPECT_EQ("new", readText(path("dotfiles/later")));
  ASSERT_EQ(0, symlink("loop", path("loop").c_str()));
  // A link pointing at itself resolves to its own path instead of looping.
  EXPECT_EQ(path("loop"), playerFileTarget(path("loop")));
}

TEST_F(SafeFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  EXPECT_FALSE(writePlayerFile(path("missing/f").c_str(), "x")); // no such folder
  EXPECT_EQ(ENOENT, errno);
  std::filesystem::create_directory(path("dir"));
  writeText(path("dir/inside"), "x");
  EXPECT_FALSE(writePlayerFile(path("dir").c_str(), "x")); // a folder in the way
  EXPECT_EQ("x", readText(path("dir/inside")));
  // Only dir remains, so neither failure left a temporary.
  EXPECT_EQ(1u, entries());
}
