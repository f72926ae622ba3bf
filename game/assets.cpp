#include "assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KQRX.h"
#include "KSound.h"

namespace {

// Why a file that did not load did not: the system's word when it cannot be read, else its bytes.
std::string reason(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_size == 0) return "the file is empty";
  return "the file is damaged or in a format the game cannot read";
}

void tell(const std::string &path, const char *kind) {
  static std::set<std::string> told; // a picture is loaded again after every game: said once
  if (!told.insert(path).second) return;
  fprintf(stderr, "zyphora: the %s %s cannot be loaded (%s): the game goes on without it\n", kind,
          path.c_str(), reason(path).c_str());
}

} // namespace

KGraphic *loadGamePicture(const char *dataPath) {
  const std::string path = KMiscTools::makeFilePath(dataPath); // a shared buffer: copied
  KGraphic *picture = KQRX::createKGraphic();
  if (!picture->loadPicture(path.c_str(), true, true)) tell(path, "picture");
  return picture;
}

void loadGameSample(KSound *sound, const char *dataPath, int volume, short copies) {
  const std::string path = KMiscTools::makeFilePath(dataPath);
  // Without a sound device nothing loads, and no file is to blame.
  if (!sound->loadSample(path.c_str(), volume, false, copies) && KSound::directSoundPtr)
    tell(path, "sound");
}
