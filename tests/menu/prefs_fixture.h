// A fresh user folder per test and the preferences as the program starts with them.
#ifndef PREFS_FIXTURE_H
#define PREFS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "ksound_stub.h"
#include "prefs_file.h"
#include "state.h"
#include "test_files.h"
#include "zyphora.h"

class PrefsTest : public ::testing::Test {
protected:
  void SetUp() override {
    static const sPreference pristine = preferences; // taken before any test changes it
    preferences = pristine;
    startPrefsRun();
    lastHighscore = -1;
    gMenuActive = 0;
    gVolumeSFX = gVolumeMusic = 0;
    lastGlobalVolumes = GlobalVolumes();
    temp = std::make_unique<TempFolder>("zyphora-prefs"); // a test may call SetUp for a new one
    home = temp->path();
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  std::string folder() const { return home + "/zyphora"; }
  std::string file() const { return folder() + "/zyphor.prf"; }

  void writeFile(const std::vector<unsigned char> &bytes) const {
    std::filesystem::create_directories(folder());
    std::ofstream out(file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<unsigned char> readFile() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // 56 bytes of a file: the fields little-endian in order.
  static std::vector<unsigned char> fileOf(std::initializer_list<int32_t> fields) {
    std::vector<unsigned char> bytes;
    for (int32_t v : fields)
      for (int b = 0; b < 4; b++)
        bytes.push_back(static_cast<unsigned char>(uint32_t(v) >> (8 * b)));
    return bytes;
  }

  // The 14 fields of a preferences file, or none when it is not 56 bytes long.
  static std::vector<int32_t> fieldsIn(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    std::vector<int32_t> fields;
    for (size_t i = 0; bytes.size() == 56 && i < 56; i += 4)
      fields.push_back(int32_t(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                               uint32_t(bytes[i + 3]) << 24));
    return fields;
  }

  // What `action` writes on standard error, through a pipe (which no file size limit stops).
  static std::string stderrOf(const std::function<void()> &action) {
    int ends[2];
    if (pipe(ends) != 0) return "(no pipe)";
    fflush(stderr);
    const int saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
    action();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string said;
    char chunk[4096];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) said.append(chunk, size_t(n));
    close(ends[0]);
    return said;
  }

  std::unique_ptr<TempFolder> temp;
  std::string home;
};

#endif
