// The replay file (replay.h): written whole, read with every field checked, so that a damaged
// or hostile file is refused with a reason and never read past its end.
#include <cmath>
#include <cstring>

#include "replay.h"

namespace {

// Eight bytes compared with memcmp and skipped by the reader; there is no terminating NUL.
const char MAGIC[8] = {'Z', 'Y', 'R', 'E', 'P', 'L', 'A', 'Y'};
const size_t MAX_VERSION_TEXT = 32;

// Hashes the first `size` bytes with 64-bit FNV-1a, using its standard offset basis and prime.
// Taking a size lets decodeReplay hash the body in place, without copying it away from the stored
// checksum.
uint64_t fnv1a(const std::string &bytes, size_t size) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < size; i++) h = (h ^ static_cast<uint8_t>(bytes[i])) * 1099511628211ull;
  return h;
}

class Writer {
public:
  void bytes(const void *data, size_t size) { out.append(static_cast<const char *>(data), size); }
  // Appends the low `size` bytes of v, least significant first: u(0x0102, 2) appends 02 01.
  void u(uint64_t v, int size) {
    for (int i = 0; i < size; i++) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  // The float's bits go out unchanged, so a NaN or an infinity reaches the reader, which refuses
  // it.
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u(bits, 4);
  }
  // The length follows the action byte as unsigned LEB128: seven bits a byte, low groups first,
  // the high bit set on every byte but the last. 300 is written AC 02: 300 & 0x7F is 0x2C, flagged
  // with 0x80, then 300 >> 7 is 2.
  void run(uint8_t actions, uint32_t length) {
    u(actions, 1);
    for (; length >= 0x80; length >>= 7) u((length & 0x7F) | 0x80, 1);
    u(length, 1);
  }
  std::string out;
};

// Reads forward; once a read runs past the end, every later read gives 0 and ok() is false.
class Reader {
public:
  Reader(const std::string &bytes, size_t end) : in(bytes), end(end) {}
  bool ok() const { return good; }
  bool bytes(void *data, size_t size) {
    // Writing `end - at < size` cannot overflow for a huge size, as `at + size` could. The first
    // failure clears good, so every later read fails too and leaves its destination untouched.
    if (!good || end - at < size) return good = false;
    std::memcpy(data, in.data() + at, size);
    at += size;
    return true;
  }
  // On a failed read u gives 0. Checks on that 0 may still fire, but readBody drops their reason
  // once the reader has run out.
  uint64_t u(int size) {
    unsigned char b[8] = {};
    if (!bytes(b, size)) return 0;
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; i--) v = v << 8 | b[i];
    return v;
  }
  // Going through uint32_t turns the 32-bit two's complement that writeStart wrote back into the
  // signed value.
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(u(4))); }
  float f32() {
    const uint32_t bits = static_cast<uint32_t>(u(4));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // A run length: at most five groups of seven bits; 0 when malformed.
  uint32_t runLength() {
    uint64_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint64_t b = u(1);
      v |= (b & 0x7F) << shift;
      // The last group has its high bit clear, so AC 02 gives 0x2C | 2 << 7 = 300. A value above
      // REPLAY_MAX_FRAMES gives 0, as does a fifth byte still flagged; readActions refuses either
      // as a zero length.
      if (!(b & 0x80)) return v <= REPLAY_MAX_FRAMES ? static_cast<uint32_t>(v) : 0;
    }
    return 0;
  }
  // decodeReplay refuses bytes left between the last run and the checksum.
  bool atEnd() const { return at == end; }

private:
  const std::string &in;
  size_t end, at = 0;
  bool good = true;
};

bool isPrintable(const std::string &text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Up to three capitals, then NULs.
bool validInitials(const char (&initials)[4]) {
  // Counts up to three leading capitals, then requires every later byte, the fourth included, to
  // be NUL. "A B" is read as A, NUL, B and fails, because B comes after the NUL.
  size_t n = 0;
  while (n < 3 && initials[n] >= 'A' && initials[n] <= 'Z') n++;
  for (size_t i = n; i < 4; i++)
    if (initials[i] != 0) return false;
  return true;
}

bool validParticle(const sParticle &p) {
  const float values[] = {p.x, p.y, p.alpha, p.speedx, p.speedy, p.x1, p.y1, p.x2, p.y2};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  // Every field must be finite and alpha must be in (0, 1], the only particles currentStart
  // records.
  return p.alpha > 0 && p.alpha <= 1;
}

// The signed fields go out as 32-bit two's complement. The particle floats go in the order
// readStart reads them back.
void writeStart(Writer &w, const sReplayStart &s) {
  w.u(static_cast<uint32_t>(s.upTimer), 4);
  w.u(static_cast<uint32_t>(s.speedScore), 4);
  w.u(static_cast<uint32_t>(s.shieldScore), 4);
  w.u(s.flashDown, 1);
  w.u(s.particles.size(), 2);
  for (const auto &[slot, p] : s.particles) {
    w.u(slot, 2);
    for (float v : {p.x, p.y, p.alpha, p.speedx, p.speedy, p.x1, p.y1, p.x2, p.y2}) w.f32(v);
  }
}

const char *readStart(Reader &r, sReplayStart &s) {
  s.upTimer = r.i32();
  s.speedScore = r.i32();
  s.shieldScore = r.i32();
  const uint64_t flash = r.u(1);
  s.flashDown = flash == 1;
  // The flash byte must be exactly 0 or 1, and a negative timer or reward is refused.
  if (s.upTimer < 0 || s.speedScore < 0 || s.shieldScore < 0 || flash > 1)
    return "its starting state is out of range";
  const uint64_t count = r.u(2);
  // The count is checked before the loop, so a hostile count cannot make it read or store more
  // than the game's particles.
  if (count > MAX_PARTICLES) return "it has more particles than the game";
  s.particles.clear();
  for (uint64_t i = 0; i < count && r.ok(); i++) {
    const uint64_t slot = r.u(2);
    sParticle p;
    for (float *v : {&p.x, &p.y, &p.alpha, &p.speedx, &p.speedy, &p.x1, &p.y1, &p.x2, &p.y2})
      *v = r.f32();
    // Slots must rise strictly, so none repeats and restoreStart writes each slot once.
    if (slot >= MAX_PARTICLES || (!s.particles.empty() && slot <= s.particles.back().first) ||
        !validParticle(p))
      return "a particle of its starting state is out of range";
    s.particles.emplace_back(static_cast<uint16_t>(slot), p);
  }
  return nullptr;
}

const char *readActions(Reader &r, uint32_t frames, std::vector<uint8_t> &actions) {
  const uint64_t runs = r.u(4);
  // Each run covers at least one frame, so more runs than frames can never add up. This also
  // bounds the loop before any run is read.
  if (runs > frames) return "its frames do not add up";
  actions.clear();
  actions.reserve(frames);
  for (uint64_t i = 0; i < runs && r.ok(); i++) {
    const uint8_t bits = static_cast<uint8_t>(r.u(1));
    const uint32_t length = r.runLength();
    // A run must fit in the frames still missing. With 10 frames, runs of 6 and 5 fail at the
    // second, since 5 > 10 - 6.
    if (length == 0 || length > frames - actions.size()) return "its frames do not add up";
    actions.insert(actions.end(), length, bits);
  }
  // When the reader has run out, null is returned so that decodeReplay reports the file as cut
  // short.
  return r.ok() && actions.size() != frames ? "its frames do not add up" : nullptr;
}

// The checked part between the magic and the checksum; null when read whole.
const char *readBody(Reader &r, sReplay &replay) {
  const uint64_t version = r.u(2);
  // The check is skipped when the read already failed, so a file holding only the magic is
  // reported as cut short.
  if (r.ok() && version != REPLAY_VERSION)
    return version > REPLAY_VERSION ? "it was made by a newer Zyphora" : "its version is unknown";
  const uint64_t versionSize = r.u(1);
  if (versionSize > MAX_VERSION_TEXT) return "its game version is too long";
  // The text is sized first and filled in place. A failed read leaves spaces, which pass
  // isPrintable; the reader's state then decides.
  replay.gameVersion.assign(versionSize, ' ');
  r.bytes(replay.gameVersion.data(), versionSize);
  if (!isPrintable(replay.gameVersion)) return "its game version is not text";
  replay.start.seed = static_cast<uint32_t>(r.u(4));
  const uint64_t frames = r.u(4);
  if (r.ok() && (frames == 0 || frames > REPLAY_MAX_FRAMES)) return "its length is out of range";
  // The fourth byte stays NUL as the terminator. Spaces in the three stored bytes, the writer's
  // padding, become NULs before the check.
  std::memset(replay.initials, 0, sizeof replay.initials);
  r.bytes(replay.initials, 3);
  for (char &c : replay.initials)
    if (c == ' ') c = 0;
  if (!validInitials(replay.initials)) return "its initials are not capitals";
  replay.date = static_cast<int64_t>(r.u(8));
  replay.score = r.i32();
  replay.level = r.i32();
  if (replay.score < 0 || replay.level < 1) return "its score or level is out of range";
  replay.digest = r.u(8);
  // A nested reason is kept only while the reader is still good. Past the end, null hands
  // decodeReplay its "cut short".
  if (const char *why = readStart(r, replay.start)) return r.ok() ? why : nullptr;
  if (const char *why = readActions(r, static_cast<uint32_t>(frames), replay.actions))
    return r.ok() ? why : nullptr;
  return nullptr;
}

} // namespace

std::string encodeReplay(const sReplay &replay) {
  Writer w;
  w.bytes(MAGIC, sizeof MAGIC);
  w.u(REPLAY_VERSION, 2);
  // A longer version text is cut to 32 bytes, so its length fits the one-byte count and passes
  // decodeReplay's limit.
  const std::string version = replay.gameVersion.substr(0, MAX_VERSION_TEXT);
  w.u(version.size(), 1);
  w.bytes(version.data(), version.size());
  w.u(replay.start.seed, 4);
  w.u(replay.actions.size(), 4);
  // A NUL initial is written as a space, so "AB" is stored as A, B, space.
  for (int i = 0; i < 3; i++) w.u(replay.initials[i] ? replay.initials[i] : ' ', 1);
  w.u(static_cast<uint64_t>(replay.date), 8);
  w.u(static_cast<uint32_t>(replay.score), 4);
  w.u(static_cast<uint32_t>(replay.level), 4);
  w.u(replay.digest, 8);
  writeStart(w, replay.start);
  // Consecutive equal action bytes merge into one run: 3, 3, 3, 0 becomes (3, 3) and (0, 1).
  std::vector<std::pair<uint8_t, uint32_t>> runs;
  for (uint8_t bits : replay.actions)
    if (!runs.empty() && runs.back().first == bits)
      runs.back().second++;
    else
      runs.emplace_back(bits, 1);
  w.u(runs.size(), 4);
  for (const auto &[bits, length] : runs) w.run(bits, length);
  // The checksum covers every byte written before it, the magic included.
  w.u(fnv1a(w.out, w.out.size()), 8);
  return w.out;
}

bool decodeReplay(const std::string &bytes, sReplay &replay, std::string &why) {
  // Anything too short to hold the magic and the checksum, or with another magic, is no replay.
  // Only after that is the size limit checked.
  if (bytes.size() < sizeof MAGIC + 8 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
    why = "it is not a Zyphora replay";
    return false;
  }
  if (bytes.size() > REPLAY_MAX_BYTES) {
    why = "it is too large";
    return false;
  }
  // The stored checksum is the last eight bytes, read little-endian. It is compared before any
  // field is parsed, so a damaged file is reported as damaged rather than by a field's complaint.
  const size_t body = bytes.size() - 8;
  uint64_t stored = 0;
  for (int i = 7; i >= 0; i--) stored = stored << 8 | static_cast<uint8_t>(bytes[body + i]);
  if (stored != fnv1a(bytes, body)) {
    why = "it is damaged (its checksum does not match)";
    return false;
  }
  // Ending the reader at the body keeps every field read off the checksum. The magic is read again
  // only to step past it.
  Reader r(bytes, body);
  char magic[sizeof MAGIC];
  r.bytes(magic, sizeof magic);
  const char *problem = readBody(r, replay);
  if (!problem && !r.ok()) problem = "it is cut short";
  if (!problem && !r.atEnd()) problem = "it has bytes after its end";
  if (problem) why = problem;
  return !problem;
}
