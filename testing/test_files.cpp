/*
 * Makes a unique folder under /tmp with mkdtemp and removes it recursively when the object is
 * destroyed. readText and writeText move whole files in binary mode.
 */
#include "test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

TempFolder::TempFolder(const char *prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  // mkdtemp replaces the six X's in place, so the pattern needs its own writable, NUL-terminated
  // buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make the folder " + pattern);
  folder = name.data();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Removal errors are swallowed so that the destructor never throws.
  std::filesystem::remove_all(folder, ignored);
}

std::string readText(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const std::string &file, const std::string &text) {
  std::ofstream(file, std::ios::binary) << text;
}
