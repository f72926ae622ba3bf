// The replay file: a replay comes back whole from its bytes, and bytes that are not a whole,
// undamaged replay are refused with their reason.
#include <gtest/gtest.h>

#include <cstring>

#include "replay.h"

namespace {

sReplay sampleReplay() {
  sReplay r;
  r.gameVersion = "1.4.0";
  r.start.seed = 0xDEADBEEF;
  r.start.upTimer = 7;
  r.start.speedScore = 150;
  r.start.shieldScore = 100;
  r.start.flashDown = true;
  r.start.particles = {{3, {1, 2, 0.5f, -1, 1, 20, 21, 23, 24}},
                       {999, {9, 8, 0.025f, 0, 0, 0, 0, 0, 0}}};
  std::strcpy(r.initials, "ZY");
  r.date = 1797000000;
  r.score = 12345;
  r.level = 6;
  r.digest = 0x0123456789ABCDEFull;
  // Long runs (a held key), single frames, and a run past 127 and 16383 frames.
  for (int i = 0; i < 20000; i++) r.actions.push_back(i < 200 ? 0x11 : i % 997 == 0 ? 0x40 : 0x04);
  return r;
}

// The 64-bit FNV-1a the file ends with, made anew after an edit of its body.
void reseal(std::string &bytes) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i + 8 < bytes.size(); i++)
    h = (h ^ static_cast<uint8_t>(bytes[i])) * 1099511628211ull;
  for (int i = 0; i < 8; i++) bytes[bytes.size() - 8 + i] = static_cast<char>(h >> (8 * i));
}

std::string refusal(const std::string &bytes) {
  sReplay r;
  std::string why;
  return decodeReplay(bytes, r, why) ? "" : why;
}

TEST(ReplayFile, ComesBackWholeAndCompact) {
  const sReplay in = sampleReplay();
  const std::string bytes = encodeReplay(in);
  EXPECT_EQ(0, bytes.compare(0, 8, "ZYREPLAY"));
  EXPECT_LT(bytes.size(), 400u); // 20000 frames in a few dozen runs
  sReplay out;
  std::string why;
  ASSERT_TRUE(decodeReplay(bytes, out, why)) << why;
  EXPECT_EQ(in.gameVersion, out.gameVersion);
  EXPECT_EQ(in.start.seed, out.start.seed);
  EXPECT_EQ(in.start.upTimer, out.start.upTimer);
  EXPECT_EQ(in.start.speedScore, out.start.speedScore);
  EXPECT_EQ(in.start.shieldScore, out.start.shieldScore);
  EXPECT_TRUE(out.start.flashDown);
  ASSERT_EQ(2u, out.start.particles.size());
  EXPECT_EQ(999, out.start.particles[1].first);
  EXPECT_EQ(0, std::memcmp(&in.start.particles[0].second, &out.start.particles[0].second,
                           sizeof(sParticle)));
  EXPECT_STREQ("ZY", out.initials);
  EXPECT_EQ(in.date, out.date);
  EXPECT_EQ(in.score, out.score);
  EXPECT_EQ(in.level, out.level);
  EXPECT_EQ(in.digest, out.digest);
  EXPECT_EQ(in.actions, out.actions);
}

TEST(ReplayFile, DamagedOrCutFilesAreRefused) {
  const std::string bytes = encodeReplay(sampleReplay());
  EXPECT_EQ("it is not a Zyphora replay", refusal(""));
  EXPECT_EQ("it is not a Zyphora replay", refusal("ZYREPLAX" + bytes.substr(8)));
  for (size_t size = 0; size < bytes.size(); size++)
    EXPECT_NE("", refusal(bytes.substr(0, size))) << "cut at " << size;
  for (size_t at = 8; at < bytes.size(); at++) {
    std::string flipped = bytes;
    flipped[at] ^= 0x20;
    EXPECT_NE("", refusal(flipped)) << "byte " << at;
  }
  std::string longer = bytes.substr(0, bytes.size() - 8) + "x" + bytes.substr(bytes.size() - 8);
  reseal(longer);
  EXPECT_EQ("it has bytes after its end", refusal(longer));
}

// Sealed files whose fields are out of range: each is refused for its own reason.
TEST(ReplayFile, HostileFieldsAreRefusedWithTheirReason) {
  const std::string good = encodeReplay(sampleReplay());
  const size_t frames = 8 + 2 + 1 + 5 + 4; // after magic, version, the version text, seed
  auto edited = [&](size_t at, std::initializer_list<uint8_t> values) {
    std::string bytes = good;
    for (uint8_t v : values) bytes[at++] = static_cast<char>(v);
    reseal(bytes);
    return refusal(bytes);
  };
  EXPECT_EQ("it was made by a newer Zyphora", edited(8, {2, 0}));
  EXPECT_EQ("its length is out of range", edited(frames, {0, 0, 0, 0}));
  EXPECT_EQ("its length is out of range", edited(frames, {0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ("its frames do not add up", edited(frames, {0x1F, 0x4E, 0, 0})); // 19999
  EXPECT_EQ("its initials are not capitals", edited(frames + 4, {'a'}));
  EXPECT_EQ("its initials are not capitals", edited(frames + 4, {' ', 'A'}));
  EXPECT_EQ("its score or level is out of range", edited(frames + 7 + 8 + 4, {0, 0, 0, 0}));
  const size_t start = frames + 7 + 8 + 8 + 8;
  EXPECT_EQ("its starting state is out of range", edited(start + 12, {2}));
  EXPECT_EQ("it has more particles than the game", edited(start + 13, {0xE9, 0x03}));
  EXPECT_EQ("a particle of its starting state is out of range", edited(start + 15, {0xE8, 0x03}));
  // Alpha of the first particle: not a number.
  EXPECT_EQ("a particle of its starting state is out of range",
            edited(start + 17 + 8, {0x00, 0x00, 0xC0, 0x7F}));
}

} // namespace
