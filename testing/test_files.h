// Files for tests: a temporary folder that cleans up after itself, and whole files as text.
#ifndef ZY_TEST_FILES_H
#define ZY_TEST_FILES_H

#include <string>

// A new, empty folder /tmp/<prefix>-XXXXXX, removed with everything in it when the object goes.
// Throws std::runtime_error when it cannot be made (a test then fails, naming the folder).
class TempFolder {
public:
  explicit TempFolder(const char *prefix = "zyphora");
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &path() const { return folder; }
  // path()/name
  std::string file(const std::string &name) const { return folder + "/" + name; }

private:
  std::string folder;
};

// The whole file's bytes ("" when it cannot be read), and a file made of `text`.
std::string readText(const std::string &file);
void writeText(const std::string &file, const std::string &text);

#endif
