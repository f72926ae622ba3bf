// Files the player cares about (preferences, settings): read only when they are regular files,
// written so that no crash, full disk, planted link or stray FIFO can lose or misdirect them.
// A file that is a symbolic link (as dotfile managers set them up) is written through: the link
// stays, its target is replaced.
#ifndef ZYPHORA_SAFE_FILE_H
#define ZYPHORA_SAFE_FILE_H

#include <cstddef>
#include <string>

enum class FileRead {
  READ,       // the bytes are in `bytes` (at most the limit asked for)
  ABSENT,     // no such file: the defaults apply, and a save may create it
  UNREADABLE, // something is there that cannot be read (no permission, a FIFO, a folder):
              // never overwrite it
};

// Reads up to `limit` bytes of a regular file without blocking on FIFOs or devices.
FileRead readPlayerFile(const char *path, std::string &bytes, size_t limit);

// The file a save of `path` replaces: `path` with its symbolic links followed (relative ones
// from their own folder), even when the last target does not exist yet. `path` itself when
// the links go round in circles.
std::string playerFileTarget(const std::string &path);

// Replaces the target of `path` with `bytes` at once: a temporary file, created exclusively
// beside the target (a link planted there is never followed), is written, synced and renamed
// over it. False on any failure, errno saying why, with the old file left as it was and no
// temporary left behind.
bool writePlayerFile(const char *path, const std::string &bytes);

// An advisory lock on the folder of the target of `path`, held while the object lives: copies
// of the game that read, merge and write the same file take turns. Where the folder cannot be
// locked (it is missing, or a file system without locks) the work goes on unlocked.
class PlayerFileLock {
public:
  explicit PlayerFileLock(const std::string &path);
  ~PlayerFileLock();
  PlayerFileLock(const PlayerFileLock &) = delete;
  PlayerFileLock &operator=(const PlayerFileLock &) = delete;

private:
  int fd;
};

// Removes the temporaries writePlayerFile names after the target of `path` ("name.XXXXXX")
// that a save killed half way left behind: only regular files of this user, last changed
// before this process started (a copy saving right now keeps its own).
void removeStaleTemporaries(const std::string &path);

#endif
