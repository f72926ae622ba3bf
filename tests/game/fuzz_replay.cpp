// The replay reader against any bytes: it never reads out of bounds, a refusal says why, and
// whatever it accepts is a replay within the game's limits that writes back to bytes it reads
// back the same. Each input is tried as it is and sealed with its right checksum, so that the
// fields behind the checksum are fuzzed too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay.h"

namespace {

void check(const std::string &bytes) {
  sReplay replay;
  std::string why;
  if (!decodeReplay(bytes, replay, why)) {
    if (why.empty()) abort();
    return;
  }
  if (replay.actions.empty() || replay.actions.size() > REPLAY_MAX_FRAMES) abort();
  if (replay.start.particles.size() > MAX_PARTICLES || replay.level < 1 || replay.score < 0)
    abort();
  const std::string written = encodeReplay(replay);
  sReplay again;
  if (!decodeReplay(written, again, why) || encodeReplay(again) != written) abort();
  if (again.actions != replay.actions || again.digest != replay.digest) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  check(bytes);
  if (size < 8) return 0;
  uint64_t h = 14695981039346656037ull; // the file's FNV-1a over all but its last 8 bytes
  for (size_t i = 0; i + 8 < size; i++) h = (h ^ data[i]) * 1099511628211ull;
  for (int i = 0; i < 8; i++) bytes[size - 8 + i] = static_cast<char>(h >> (8 * i));
  check(bytes);
  return 0;
}
