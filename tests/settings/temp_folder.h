// A fresh folder per test, removed afterwards, and the test files' helpers.
#ifndef SETTINGS_TEMP_FOLDER_H
#define SETTINGS_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "test_files.h"

class TempFolderTest : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return temp.file(name); }
  size_t entries() const { return std::distance(std::filesystem::directory_iterator(folder), {}); }

  TempFolder temp{"zyphora-settings"};
  const std::string folder = temp.path();
};

#endif
