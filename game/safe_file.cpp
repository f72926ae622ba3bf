#include "safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const time_t processStart = time(nullptr); // temporaries older than this are no one's work

constexpr int MAX_LINKS = 40;     // as the kernel's own limit on a path's links
constexpr size_t TEMP_SUFFIX = 7; // ".XXXXXX", as mkstemp fills it

std::string folderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) { return path.substr(path.rfind('/') + 1); }

// The link's text, or "" when `path` is not a symbolic link.
std::string linkText(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return "";
  std::string text(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
  const ssize_t n = readlink(path.c_str(), text.data(), text.size());
  if (n <= 0 || static_cast<size_t>(n) >= text.size()) return "";
  text.resize(static_cast<size_t>(n));
  return text;
}

bool writeAll(int fd, const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A name as mkstemp makes it from `name`: the name, a dot and six letters or digits.
bool isTemporaryOf(const char *entry, const std::string &name) {
  if (strlen(entry) != name.size() + TEMP_SUFFIX ||
      name.compare(0, name.size(), entry, name.size()))
    return false;
  if (entry[name.size()] != '.') return false;
  for (const char *c = entry + name.size() + 1; *c; c++)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
      return false;
  return true;
}

} // namespace

FileRead readPlayerFile(const char *path, std::string &bytes, size_t limit) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // ENOTDIR: a file where a folder of the path should be; nothing of ours can be there.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::ABSENT : FileRead::UNREADABLE;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileRead::UNREADABLE;
  }
  char chunk[4096];
  bool ok = true;
  while (bytes.size() < limit) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  if (bytes.size() > limit) bytes.resize(limit);
  return ok ? FileRead::READ : FileRead::UNREADABLE;
}

std::string playerFileTarget(const std::string &path) {
  std::string target = path;
  for (int hop = 0; hop < MAX_LINKS; hop++) {
    const std::string text = linkText(target);
    if (text.empty()) return target;
    target = text[0] == '/' ? text : folderOf(target) + "/" + text;
  }
  return path;
}

bool writePlayerFile(const char *path, const std::string &bytes) {
  const std::string target = playerFileTarget(path);
  // mkstemp opens with O_CREAT | O_EXCL under a fresh name: nothing planted is followed.
  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  fchmod(fd, 0644); // mkstemp makes it 0600; the file keeps the usual permissions
  bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
  int why = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    why = errno;
  }
  if (ok && rename(temp.c_str(), target.c_str()) == 0) return true;
  if (ok) why = errno;
  unlink(temp.c_str());
  errno = why;
  return false;
}

PlayerFileLock::PlayerFileLock(const std::string &path)
    : fd(open(folderOf(playerFileTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd < 0) return;
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
}

PlayerFileLock::~PlayerFileLock() {
  if (fd >= 0) close(fd); // closing lets the lock go
}

void removeStaleTemporaries(const std::string &path) {
  const std::string target = playerFileTarget(path), folder = folderOf(target);
  const std::string name = nameOf(target);
  DIR *dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent *entry = readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    const std::string temp = folder + "/" + entry->d_name;
    struct stat st;
    if (lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_mtime < processStart)
      unlink(temp.c_str());
  }
  closedir(dir);
}
