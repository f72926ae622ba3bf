// Sine, cosine and arc cosine after fdlibm (Sun Microsystems, 1993: "Permission to use, copy,
// modify, and distribute this software is freely granted, provided that this notice is
// preserved"): the same polynomials and the same argument reduction, written afresh. Every
// operation is a plain IEEE double operation, so every processor rounds it alike; the constants
// are exact hexadecimal doubles.
#include "KTrig.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The high 32 bits of a double: sign, exponent and the top of the significand.
int32_t highWord(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return static_cast<int32_t>(bits >> 32);
}

double withLowWordZero(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits &= 0xFFFFFFFF00000000u;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// sin on [-pi/4, pi/4] of x + y (y the tail of a reduced argument): x + x^3 (S1 + x^2 S(x^2)).
double kernelSin(double x, double y) {
  const double S1 = -0x1.5555555555549p-3, S2 = 0x1.111111110f8a6p-7, S3 = -0x1.a01a019c161d5p-13,
               S4 = 0x1.71de357b1fe7dp-19, S5 = -0x1.ae5e68a2b9cebp-26, S6 = 0x1.5d93a5acfd57cp-33;
  if ((highWord(x) & 0x7fffffff) < 0x3e400000) return x; // |x| < 2^-27: sin x is x
  const double z = x * x, v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  if (y == 0) return x + v * (S1 + z * r);
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos on [-pi/4, pi/4] of x + y: 1 - x^2/2 + x^4 C(x^2), the subtraction split so that it stays
// exact where cos x is far from 1.
double kernelCos(double x, double y) {
  const double C1 = 0x1.555555555554cp-5, C2 = -0x1.6c16c16c15177p-10, C3 = 0x1.a01a019cb1590p-16,
               C4 = -0x1.27e4f809c52adp-22, C5 = 0x1.1ee9ebdb4b1c4p-29, C6 = -0x1.8fae9be8838d4p-37;
  const int32_t ix = highWord(x) & 0x7fffffff;
  if (ix < 0x3e400000) return 1.0; // |x| < 2^-27
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  if (ix < 0x3fd33333) return 1.0 - (0.5 * z - (z * r - x * y)); // |x| < 0.3
  // qx: |x|/4 with its low word cleared (0.28125 beyond 0.78125), so that 1 - qx is exact.
  const double qx = ix > 0x3fe90000 ? 0.28125 : withLowWordZero(std::ldexp(std::fabs(x), -2));
  const double hz = 0.5 * z - qx;
  const double a = 1.0 - qx;
  return a - (hz - (z * r - x * y));
}

// x - n pi/2 as y[0] + y[1], |y| <= pi/4, for finite |x| < 2^20 pi/2; returns n. pi/2 is taken
// in pieces of 33 bits (each n pio2_k exact), as many as the cancellation needs.
int reducePiOver2(double x, double y[2]) {
  const double invpio2 = 0x1.45f306dc9c883p-1;
  const double pio2_1 = 0x1.921fb54400000p+0, pio2_1t = 0x1.0b4611a626331p-34;
  const double pio2_2 = 0x1.0b4611a600000p-34, pio2_2t = 0x1.3198a2e037073p-69;
  const double pio2_3 = 0x1.3198a2e000000p-69, pio2_3t = 0x1.b839a252049c1p-104;
  const double t = std::fabs(x);
  const int n = static_cast<int>(t * invpio2 + 0.5);
  const double fn = n;
  double r = t - fn * pio2_1;
  double w = fn * pio2_1t;
  const int exponent = (highWord(t) >> 20) & 0x7ff;
  y[0] = r - w;
  if (exponent - ((highWord(y[0]) >> 20) & 0x7ff) > 16) { // cancelled: the next 33 bits
    double u = r;
    w = fn * pio2_2;
    r = u - w;
    w = fn * pio2_2t - ((u - r) - w);
    y[0] = r - w;
    if (exponent - ((highWord(y[0]) >> 20) & 0x7ff) > 49) { // and the last
      u = r;
      w = fn * pio2_3;
      r = u - w;
      w = fn * pio2_3t - ((u - r) - w);
      y[0] = r - w;
    }
  }
  y[1] = (r - y[0]) - w;
  if (x < 0) {
    y[0] = -y[0];
    y[1] = -y[1];
    return -n;
  }
  return n;
}

// The quadrant of x and its remainder; quadrant 0 when |x| <= pi/4.
int quadrant(double x, double y[2]) {
  const int32_t ix = highWord(x) & 0x7fffffff;
  if (ix <= 0x3fe921fb) { // |x| <= pi/4
    y[0] = x;
    y[1] = 0;
    return 0;
  }
  if (ix > 0x413921fb) x = std::fmod(x, 0x1.921fb54442d18p+2); // beyond 2^20 pi/2: see KTrig.h
  return reducePiOver2(x, y) & 3;
}

} // namespace

namespace ktrig {

// NaN for infinities and NaN: one NaN, the same bits everywhere (x - x would give x86's
// negative default NaN and ARM's positive one).
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  double y[2];
  switch (quadrant(x, y)) {
  case 0: return kernelSin(y[0], y[1]);
  case 1: return kernelCos(y[0], y[1]);
  case 2: return -kernelSin(y[0], y[1]);
  default: return -kernelCos(y[0], y[1]);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return kNaN;
  double y[2];
  switch (quadrant(x, y)) {
  case 0: return kernelCos(y[0], y[1]);
  case 1: return -kernelSin(y[0], y[1]);
  case 2: return -kernelCos(y[0], y[1]);
  default: return kernelSin(y[0], y[1]);
  }
}

// acos x = pi/2 - asin x near 0; near +-1 from asin of sqrt((1 -+ x)/2), whose rational
// approximation R(z) = p(z)/q(z) serves both.
double acos(double x) {
  const double pi = 0x1.921fb54442d18p+1;
  const double pio2_hi = 0x1.921fb54442d18p+0, pio2_lo = 0x1.1a62633145c07p-54;
  const double pS0 = 0x1.5555555555555p-3, pS1 = -0x1.4d61203eb6f7dp-2, pS2 = 0x1.9c1550e884455p-3,
               pS3 = -0x1.48228b5688f3bp-5, pS4 = 0x1.9efe07501b288p-11,
               pS5 = 0x1.23de10dfdf709p-15;
  const double qS1 = -0x1.33a271c8a2d4bp+1, qS2 = 0x1.02ae59c598ac8p+1, qS3 = -0x1.6066c1b8d0159p-1,
               qS4 = 0x1.3b8c5b12e9282p-4;
  auto ratio = [&](double z) {
    const double p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
    const double q = 1.0 + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
    return p / q;
  };
  const double ax = std::fabs(x);
  if (!(ax <= 1.0)) return kNaN; // beyond [-1, 1], and NaN
  if (ax == 1.0) return x > 0 ? 0.0 : pi + 2.0 * pio2_lo;
  if (ax < 0.5) {
    if (ax <= 0x1p-57) return pio2_hi + pio2_lo;
    return pio2_hi - (x - (pio2_lo - x * ratio(x * x)));
  }
  if (x < 0) {
    const double z = (1.0 + x) * 0.5;
    const double s = std::sqrt(z);
    const double w = ratio(z) * s - pio2_lo;
    return pi - 2.0 * (s + w);
  }
  const double z = (1.0 - x) * 0.5;
  const double s = std::sqrt(z);
  const double df = withLowWordZero(s); // s's top half, so that df * df is exact
  const double c = (z - df * df) / (s + df);
  return 2.0 * (df + (ratio(z) * s + c));
}

} // namespace ktrig
