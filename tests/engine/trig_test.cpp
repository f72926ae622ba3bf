// The game's own sin, cos and acos: within 1 ulp of the C library's over the angles the game
// feeds them, exact at the special points, and the same bits on every processor (a digest of
// many results, recorded on x86-64, that every architecture's run must reproduce).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "KTrig.h"

namespace {

int64_t orderedBits(double x) {
  int64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits; // monotonic in x
}

int64_t ulpsApart(double a, double b) {
  const int64_t d = orderedBits(a) - orderedBits(b);
  return d < 0 ? -d : d;
}

// Evenly spread inputs over [from, to], each nudged by a bit pattern so that no two share
// their trailing bits.
template <typename F> void forEachInput(double from, double to, int count, F check) {
  for (int i = 0; i < count; i++) {
    const double x = from + (to - from) * i / count;
    check(std::nextafter(x, x + (i % 7) - 3.0));
  }
}

struct Agreement {
  int identical = 0, total = 0;
  int64_t worst = 0;
  void add(double ours, double theirs) {
    const int64_t apart = std::isnan(ours) && std::isnan(theirs) ? 0 : ulpsApart(ours, theirs);
    identical += apart == 0;
    total++;
    if (apart > worst) worst = apart;
  }
};

// Never more than 1 ulp from the C library's (glibc's are nearly always correctly rounded,
// fdlibm's are not quite), and most of the time the same bits: 97 % for sin and cos, 93 % for
// acos on x86-64.
void expectClose(const Agreement &a, int percentIdentical) {
  EXPECT_LE(a.worst, 1);
  EXPECT_GE(a.identical, a.total / 100 * percentIdentical)
      << a.identical << " of " << a.total << " identical";
}

} // namespace

// Angles: a turn either side (bullets, particles, bonuses, the arrival squares), the ship's
// aim up to 360 degrees past a quarter turn, and the hit grid's phase, which grows all game.
TEST(Trig, SinAndCosStayWithinAnUlpOfTheLibraryOverTheGamesAngles) {
  Agreement sine, cosine;
  auto both = [&](double x) {
    sine.add(ktrig::sin(x), std::sin(x));
    cosine.add(ktrig::cos(x), std::cos(x));
  };
  forEachInput(-7.0, 13.0, 200000, both);
  forEachInput(13.0, 4000.0, 50000, both);
  forEachInput(-1e-6, 1e-6, 1000, both); // around zero, where sin x is x
  expectClose(sine, 95);
  expectClose(cosine, 95);
}

TEST(Trig, AcosStaysWithinAnUlpOfTheLibraryOnAllOfItsDomain) {
  Agreement arc;
  forEachInput(-1.0, 1.0, 200000, [&](double x) { arc.add(ktrig::acos(x), std::acos(x)); });
  forEachInput(0.999, 1.0, 20000, [&](double x) { arc.add(ktrig::acos(x), std::acos(x)); });
  expectClose(arc, 90);
}

TEST(Trig, SpecialPointsAreExact) {
  const double pi = 0x1.921fb54442d18p+1;
  EXPECT_EQ(0.0, ktrig::sin(0.0));
  EXPECT_TRUE(std::signbit(ktrig::sin(-0.0)));
  EXPECT_EQ(1.0, ktrig::cos(0.0));
  EXPECT_EQ(1.0, ktrig::cos(-0.0));
  EXPECT_EQ(1e-300, ktrig::sin(1e-300));
  EXPECT_EQ(0x1.1a62633145c07p-53, ktrig::sin(pi)); // pi - (double)pi, correctly rounded
  EXPECT_EQ(-1.0, ktrig::cos(pi));
  EXPECT_EQ(1.0, ktrig::sin(pi / 2));
  EXPECT_EQ(0x1.1a62633145c07p-54, ktrig::cos(pi / 2));
  EXPECT_EQ(-1.0, ktrig::sin(-pi / 2));
  EXPECT_EQ(0.0, ktrig::acos(1.0));
  EXPECT_EQ(pi, ktrig::acos(-1.0));
  EXPECT_EQ(pi / 2, ktrig::acos(0.0));
  EXPECT_EQ(0x1.0c152382d7366p+0, ktrig::acos(0.5)); // pi / 3, correctly rounded
  for (double bad :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(ktrig::sin(bad))) << bad;
    EXPECT_TRUE(std::isnan(ktrig::cos(bad))) << bad;
  }
  EXPECT_TRUE(std::isnan(ktrig::acos(std::nextafter(1.0, 2.0))));
  EXPECT_TRUE(std::isnan(ktrig::acos(-1.5)));
  EXPECT_TRUE(std::isnan(ktrig::acos(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_FALSE(std::signbit(ktrig::acos(-2.0))); // one NaN everywhere, not the processor's own
  // Far out, the reduction still gives a value of sine's range, the same for x and -x.
  EXPECT_LE(std::fabs(ktrig::sin(1e12)), 1.0);
  EXPECT_EQ(-ktrig::sin(1e12), ktrig::sin(-1e12));
}

// FNV-1a over the results' bits, read as numbers (the same on either byte order). Recorded on
// x86-64: any processor, compiler or option that changes one bit of one result changes it.
TEST(Trig, EveryProcessorComputesTheSameBits) {
  uint64_t digest = 14695981039346656037u;
  auto add = [&](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; i++) digest = (digest ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211u;
  };
  forEachInput(-7.0, 2000.0, 30000, [&](double x) {
    add(ktrig::sin(x));
    add(ktrig::cos(x));
  });
  forEachInput(-1.0, 1.0, 30000, [&](double x) { add(ktrig::acos(x)); });
  EXPECT_EQ(0x80f415392c2dce46u, digest) << std::hex << digest;
}
