#ifndef ZY_DDRAW_RASTER_OPS_H
#define ZY_DDRAW_RASTER_OPS_H

// The pixel arithmetic of the fast rasteriser's inner loops, with the same results to the bit as
// the shared rules (raster.h). The portable set is written in the compilers' generic vectors, so
// one source becomes NEON, SSE2 or whatever 128-bit instructions the target has; where the
// compiler targets SSE2 (every x86-64), SSE2's own instructions take over the few operations they
// do measurably better; AVX2 builds on that in a source of its own (raster_avx2.cpp). The span
// loops (span_loops.h) are templates over the set, so the device can run any and the tests
// compare each with the reference.

#include <cstdint>

#include "raster_span.h"

#if defined(__SSE2__) && !defined(ZYPHORA_PORTABLE_RASTER)
#define ZY_RASTER_SSE2 1
#include <emmintrin.h>
#endif

// The inner loops' helpers are always inlined: a call per group of pixels costs more than the
// group's arithmetic.
#define ZY_INLINE inline __attribute__((always_inline))

namespace zyddraw {

// 128-bit vectors in the compilers' own notation (GCC and Clang): NEON, SSE2, AltiVec or
// whatever the target has, and plain code where it has none. The helpers taking and returning
// them are always inlined, so where they would pass through registers makes no difference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));
typedef int32_t I32x4 __attribute__((vector_size(16)));
typedef uint64_t U64x2 __attribute__((vector_size(16)));

template <class V> ZY_INLINE V loadVector(const void *from) {
  V v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}
template <class V> ZY_INLINE void storeVector(void *to, V v) { __builtin_memcpy(to, &v, sizeof v); }

struct PortableOps {
  static const int lanes = 4;
  static const bool masks = false; // a last, partial group goes through copies
  typedef uint32_t Tint;           // a diffuse colour, A R G B
  // A diffuse colour for four pixels: its red and blue, and its green and alpha, in the 16-bit
  // halves of each 32-bit lane (as every group is split below).
  struct GroupTint {
    U16x8 rb, ga;
  };
  static Tint tint(uint32_t colour) { return colour; }
  static GroupTint groupTint(uint32_t colour) {
    U32x4 c = U32x4{} + colour;
    return {(U16x8)(c & PAIR), (U16x8)(c >> 8 & PAIR)};
  }
  ZY_INLINE static bool transparent(const uint32_t texel[4]) {
    U64x2 alpha = (U64x2)(loadVector<U32x4>(texel) & 0xFF000000u);
    return (alpha[0] | alpha[1]) == 0;
  }

  static uint32_t modulate(uint32_t texel, Tint diffuse) {
    uint32_t out = 0;
    for (int c = 0; c < 4; c++)
      out |= mul255(channelOf(texel, c), channelOf(diffuse, c)) << (8 * c);
    return out;
  }
  // (s * fs + d * fd + 127) / 255 per channel, saturated: blendPixel's rule.
  static uint32_t blend(uint32_t src, uint32_t dst, uint32_t fs, uint32_t fd) {
    uint32_t out = 0;
    for (int c = 0; c < 4; c++) {
      uint32_t v = (channelOf(src, c) * fs + channelOf(dst, c) * fd + 127) / 255;
      out |= (v > 255 ? 255 : v) << (8 * c);
    }
    return out;
  }
  static uint32_t bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu,
                           uint32_t fv) {
    return bilinearMix(t00, t10, t01, t11, fu, fv);
  }

  // The texels of four pixels at a time along a row, for point sampling with whole texel
  // coordinates that fit 32 bits: each coordinate's whole texel and its 24-bit fraction stepped
  // in 32-bit lanes, exactly as the 64-bit sums step. Inside the texture the texel's index
  // itself is stepped (by the whole steps and the fractions' carries, no multiply); clamped to
  // it (Clamp), the whole texels are stepped and clamped.
  static const bool walks = true;
  class Walk {
  public:
    Walk(const LaneSteps &steps, int64_t s, int64_t t, int width, int height)
        : _width(width), _sLast(width - 1), _tLast(height - 1) {
      start(s, steps.sWhole, steps.sPart, &_s);
      start(t, steps.tWhole, steps.tPart, &_t);
      _index = (U32x4)_t.whole * (uint32_t)width + (U32x4)_s.whole;
      _indexStep = (uint32_t)steps.sWhole[4] + (uint32_t)steps.tWhole[4] * (uint32_t)width;
    }
    template <bool Clamp> ZY_INLINE void gather(const uint32_t *texels, uint32_t out[4]) {
      gatherPart<Clamp>(texels, out, 4);
    }
    // The first n texels (the others clear), none read beyond them.
    template <bool Clamp>
    ZY_INLINE void gatherPart(const uint32_t *texels, uint32_t out[4], int n) {
      U32x4 index = _index;
      I32x4 sCarry = _s.carry(), tCarry = _t.carry();
      if (Clamp) {
        index = (U32x4)(clamp(_t.whole, _tLast) * _width + clamp(_s.whole, _sLast));
        _s.whole += _s.step + sCarry;
        _t.whole += _t.step + tCarry;
      } else {
        _index += _indexStep + (U32x4)sCarry + ((U32x4)-tCarry & (uint32_t)_width);
      }
      for (int i = 0; i < 4; i++) out[i] = i < n ? texels[index[i]] : 0;
    }

  private:
    static const int32_t FRACTION_MASK = (1 << TEX_FRACTION) - 1;
    struct Lanes {
      I32x4 whole, part, step, stepPart;
      // The fractions a step on, and what they carry into the whole texels (0 or 1).
      ZY_INLINE I32x4 carry() {
        I32x4 sum = part + stepPart; // below 2^25: the carry is bit 24
        part = sum & FRACTION_MASK;
        return sum >> TEX_FRACTION;
      }
    };
    // The lanes of the group at v: v's whole texel and fraction plus each lane's step.
    static void start(int64_t v, const int32_t *laneWhole, const int32_t *lanePart, Lanes *l) {
      l->part = I32x4{} + (int32_t)(v & FRACTION_MASK);
      l->stepPart = loadVector<I32x4>(lanePart);
      l->whole = (int32_t)(v >> TEX_FRACTION) + loadVector<I32x4>(laneWhole) + l->carry();
      l->step = I32x4{} + laneWhole[4];
      l->stepPart = I32x4{} + lanePart[4];
    }
    // 0 .. last in each lane (wrapCoord's clamping).
    static I32x4 clamp(I32x4 v, int32_t last) {
      v &= ~(v >> 31);
      I32x4 over = v > last;
      return (v & ~over) | (last & over);
    }
    int32_t _width, _sLast, _tLast;
    Lanes _s, _t;
    U32x4 _index;        // inside the texture: the texels' indices
    uint32_t _indexStep; // their step, less the carries
  };

  // Four texels (tinted unless White) blended onto four pixels with the source alpha and one
  // (Add) or its inverse (Normal); alphaOne is ORed into what a target without alpha reads.
  // Each channel in a 16-bit lane: red and blue, then green and alpha, in the halves of each
  // pixel's 32-bit lane, split and joined with shifts and masks alone (the same on every
  // processor, whatever its byte order).
  template <bool White, bool Add>
  ZY_INLINE static void blendGroup(uint32_t *dst, const uint32_t texel[4], GroupTint diffuse,
                                   uint32_t alphaOne) {
    U32x4 four = loadVector<U32x4>(texel);
    U16x8 rb = (U16x8)(four & PAIR), ga = (U16x8)(four >> 8 & PAIR);
    if (!White) {
      rb = mulLanes(rb, diffuse.rb);
      ga = mulLanes(ga, diffuse.ga);
    }
    U32x4 alpha = (U32x4)ga >> 16;
    U16x8 sa = (U16x8)(alpha | alpha << 16);
    U32x4 d = loadVector<U32x4>(dst) | alphaOne;
    if (Add) {
      // s * sa / 255 added with saturation is (s * sa + d * 255 + 127) / 255 to the bit.
      U8x16 added = (U8x16)join(mulLanes(rb, sa), mulLanes(ga, sa)), sum = (U8x16)d + added;
      storeVector(dst, sum | (U8x16)(sum < added));
    } else {
      // s * sa + d * (255 - sa) stays within 16 bits, and div255 rounds it as the rule does.
      U16x8 da = 255 - sa;
      rb = div255(rb * sa + (U16x8)(d & PAIR) * da);
      ga = div255(ga * sa + (U16x8)(d >> 8 & PAIR) * da);
      storeVector(dst, join(rb, ga));
    }
  }

private:
  static const uint32_t PAIR = 0x00FF00FF; // the low bytes of a word's 16-bit halves
  // (p + 127) / 255 in each lane for p up to 255 x 255 + 254 x 255: the rounding of mul255.
  ZY_INLINE static U16x8 div255(U16x8 p) {
    p += 128;
    return (p + (p >> 8)) >> 8;
  }
  ZY_INLINE static U16x8 mulLanes(U16x8 a, U16x8 b) { return div255(a * b); }
  // Four pixels from their channels, each below 256 in its lane.
  ZY_INLINE static U32x4 join(U16x8 rb, U16x8 ga) { return (U32x4)rb | (U32x4)ga << 8; }
};
#pragma GCC diagnostic pop

#ifdef ZY_RASTER_SSE2
// Where SSE2's own instructions do better than the compilers make of the generic vectors: the
// pixels drawn one at a time (a turned, smoothed sprite's bilinear texels, the shaded and the
// generically blended triangles). Groups of pixels are blended as the portable set does it.
struct Sse2Ops : PortableOps {
  typedef __m128i Tint; // a diffuse colour, one channel in each of four 16-bit lanes, twice
  static Tint tint(uint32_t colour) {
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)colour), _mm_setzero_si128());
    return _mm_unpacklo_epi64(c, c);
  }
  // a x b / 255 rounded (mul255), in 16-bit lanes holding bytes; also exact for a x b up to
  // 255 x 255 + 254 x 255, the sum of two weighted bytes whose weights add up to 255.
  static __m128i div255(__m128i p) {
    p = _mm_add_epi16(p, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
  }
  static __m128i mul255(__m128i a, __m128i b) { return div255(_mm_mullo_epi16(a, b)); }
  static __m128i widen(uint32_t colour) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)colour), _mm_setzero_si128());
  }
  static uint32_t modulate(uint32_t texel, Tint diffuse) {
    return (uint32_t)_mm_cvtsi128_si32(
        _mm_packus_epi16(mul255(widen(texel), diffuse), _mm_setzero_si128()));
  }
  static uint32_t blend(uint32_t src, uint32_t dst, uint32_t fs, uint32_t fd) {
    __m128i zero = _mm_setzero_si128();
    __m128i s = _mm_unpacklo_epi16(widen(src), zero), d = _mm_unpacklo_epi16(widen(dst), zero);
    // 32-bit lanes, y = s * fs + d * fd + 128: (y + (y >> 8)) >> 8 is (y - 1) / 255 up to 255,
    // and above 255 wherever that is, so the saturated results agree.
    __m128i sum = _mm_add_epi32(_mm_madd_epi16(s, _mm_set1_epi32((int)fs)),
                                _mm_madd_epi16(d, _mm_set1_epi32((int)fd)));
    sum = _mm_add_epi32(sum, _mm_set1_epi32(128));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_srli_epi32(sum, 8)), 8);
    return (uint32_t)_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(sum, zero), zero));
  }
  // The shared bilinear mix with the same integer arithmetic.
  static uint32_t bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu,
                           uint32_t fv) {
    const __m128i zero = _mm_setzero_si128();
    // Each channel's left and right texels side by side in 16-bit lanes; one multiply-add weighs
    // them into a 32-bit lane: left * (256 - fu) + right * fu, at most 65280.
    const __m128i wu = _mm_set1_epi32((int)(fu << 16 | (256 - fu)));
    __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)t00), _mm_cvtsi32_si128((int)t10)), zero);
    __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)t01), _mm_cvtsi32_si128((int)t11)), zero);
    top = _mm_madd_epi16(top, wu);
    bottom = _mm_madd_epi16(bottom, wu);
    // top * (256 - fv) + bottom * fv: unsigned 16 x 16 products from their low and high halves.
    const __m128i pair = _mm_or_si128(top, _mm_slli_epi32(bottom, 16));
    const __m128i wv = _mm_set1_epi32((int)(fv << 16 | (256 - fv)));
    const __m128i lo = _mm_mullo_epi16(pair, wv), hi = _mm_mulhi_epu16(pair, wv);
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    __m128i sum = _mm_add_epi32(_mm_and_si128(lo, low16), _mm_srli_epi32(lo, 16));
    sum = _mm_add_epi32(
        sum, _mm_slli_epi32(_mm_add_epi32(_mm_and_si128(hi, low16), _mm_srli_epi32(hi, 16)), 16));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
    return (uint32_t)_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(sum, zero), zero));
  }
};
#endif

} // namespace zyddraw

#endif
