// The blits' AVX2 row loops, eight pixels to a register. A weighted sum of
// source and destination byte goes through pmaddubsw: the two weights as
// unsigned bytes, the two pixel bytes moved to signed (x - 128), so that every
// sum stays inside a 16-bit lane; 128 times the weights' sum is added back
// before the shift, which gives the exact integer formula. Each function
// carries the target itself, so this file builds for any x86-64 and the
// loops run only where the CPU has AVX2.
#include "framework/ABitmapBlitSimd.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define TAVRIN_AVX2 __attribute__((target("avx2")))

namespace {

TAVRIN_AVX2 inline __m256i Load8(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
TAVRIN_AVX2 inline void Store8(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// Bytes equal to t (a byte repeated) marked all ones; in the words' sign
// bits, the pixels whose transparency is t.
TAVRIN_AVX2 inline __m256i Equal(__m256i px, __m256i t) { return _mm256_cmpeq_epi8(px, t); }
TAVRIN_AVX2 inline int AlphaBits(__m256i equal) { return _mm256_movemask_ps(_mm256_castsi256_ps(equal)); }

// Weight pairs, one in the low two bytes of each pixel's word, spread over
// the four byte pairs of that pixel in the unpacked low (pixels 0, 1 of each
// lane) or high half (pixels 2, 3).
struct TSpread {
  __m256i lo, hi;
};
TAVRIN_AVX2 inline TSpread Spread(__m256i pairs) {
  const __m256i lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,  //
                                      0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  const __m256i hi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,  //
                                      8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
  return {_mm256_shuffle_epi8(pairs, lo), _mm256_shuffle_epi8(pairs, hi)};
}

// (first * w0 + second * w1) shr Shift in every byte, the pair (w0, w1) from
// `w`; bias is 128 (w0 + w1) as a 16-bit lane.
template <int Shift>
TAVRIN_AVX2 inline __m256i Mix(__m256i first, __m256i second, TSpread w, __m256i bias) {
  const __m256i sign = _mm256_set1_epi8(-128);
  first = _mm256_xor_si256(first, sign);
  second = _mm256_xor_si256(second, sign);
  __m256i lo = _mm256_maddubs_epi16(w.lo, _mm256_unpacklo_epi8(first, second));
  __m256i hi = _mm256_maddubs_epi16(w.hi, _mm256_unpackhi_epi8(first, second));
  lo = _mm256_srli_epi16(_mm256_add_epi16(lo, bias), Shift);
  hi = _mm256_srli_epi16(_mm256_add_epi16(hi, bias), Shift);
  return _mm256_packus_epi16(lo, hi);
}

// (x shl 8) - x + c in each word, a weight pair in its low bytes: for c 255
// the pair (255 - x, x), for c 383 (127 - x, x + 1).
TAVRIN_AVX2 inline __m256i Times255Plus(__m256i x, int c) {
  return _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(x, 8), x), _mm256_set1_epi32(c));
}

// The destination's pixel where the source's is fully transparent: where the
// sign bit of `clear`'s word is set.
TAVRIN_AVX2 inline __m256i KeepClear(__m256i r, __m256i dv, __m256i clear) {
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(r), _mm256_castsi256_ps(dv), _mm256_castsi256_ps(clear)));
}

enum TKind { kAlpha, kFadeFull, kFade };

// A sprite is mostly fully clear or fully opaque: groups of eight clear
// pixels (transparency 255, which keeps the destination in every kind) are
// left alone, opaque ones take a shortcut.
template <TKind Kind>
TAVRIN_AVX2 int TransparencyRow(const uint8_t* s, uint8_t* d, int w, int op1) {
  const __m256i clear = _mm256_set1_epi8(-1), opaque = _mm256_setzero_si256();
  const __m256i alphaBias = _mm256_set1_epi16(128 * 128), fadeBias = _mm256_set1_epi16(128 * 255);
  const __m256i op = _mm256_set1_epi16(static_cast<short>(op1));
  const __m256i clearHigh = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // An opaque pixel's weight at this opacity, as the pair (255 - ws, ws).
  const TSpread solidFade = Spread(_mm256_set1_epi32(((255 * op1) >> 8) * 255 + 255));
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const uint8_t* sp = s + 4 * x;
    uint8_t* dp = d + 4 * x;
    const __m256i sv = Load8(sp), clearBytes = Equal(sv, clear);
    if (AlphaBits(clearBytes) == 0xFF) continue;
    const bool solid = AlphaBits(Equal(sv, opaque)) == 0xFF;
    if constexpr (Kind == kFadeFull) {
      // (255 src) shr 8 is src less one, 0 staying 0.
      if (solid) {
        Store8(dp, _mm256_subs_epu8(sv, _mm256_set1_epi8(1)));
        continue;
      }
    }
    const __m256i dv = Load8(dp);
    __m256i r;
    if constexpr (Kind == kAlpha) {
      if (solid) {
        // (127 src + dst) shr 7 = src - 2 + ((dst + (255 - src) + 1) shr 7),
        // and the last term is avg(dst, 255 - src) shr 6; all in bytes.
        __m256i k = _mm256_srli_epi16(_mm256_avg_epu8(dv, _mm256_xor_si256(sv, clear)), 6);
        k = _mm256_and_si256(k, _mm256_set1_epi8(3));
        r = _mm256_add_epi8(_mm256_sub_epi8(sv, _mm256_set1_epi8(2)), k);
      } else {
        // Weights (128 - wd, wd) with wd = (T shr 1) + 1.
        r = Mix<7>(sv, dv, Spread(Times255Plus(_mm256_srli_epi32(sv, 25), 383)), alphaBias);
      }
    } else if constexpr (Kind == kFadeFull) {
      // At full opacity the source's weight is 255 - T: weights (255 - T, T).
      r = KeepClear(Mix<8>(sv, dv, Spread(Times255Plus(_mm256_srli_epi32(sv, 24), 255)), fadeBias), dv, clearBytes);
    } else {
      if (solid) {
        r = Mix<8>(dv, sv, solidFade, fadeBias);
      } else {
        // ws = ((255 - T) op1) shr 8: the high word's (255 - T) shl 8 times
        // op1, its high half; weights (255 - ws, ws) on destination, source.
        __m256i ws = _mm256_srli_epi32(_mm256_mulhi_epu16(_mm256_andnot_si256(sv, clearHigh), op), 16);
        r = KeepClear(Mix<8>(dv, sv, Spread(Times255Plus(ws, 255)), fadeBias), dv, clearBytes);
      }
    }
    Store8(dp, r);
  }
  return x;
}

}  // namespace

TAVRIN_AVX2 int AlphaRowAvx2(const uint8_t* s, uint8_t* d, int w) { return TransparencyRow<kAlpha>(s, d, w, 0); }

TAVRIN_AVX2 int AlphaFadeRowAvx2(const uint8_t* s, uint8_t* d, int w, int op1) {
  return op1 == 256 ? TransparencyRow<kFadeFull>(s, d, w, op1) : TransparencyRow<kFade>(s, d, w, op1);
}

TAVRIN_AVX2 int BlendRowAvx2(const uint8_t* s, uint8_t* d, int n, int a) {
  const TSpread wts = Spread(_mm256_set1_epi32(a | ((256 - a) << 8)));
  const __m256i bias = _mm256_set1_epi16(-32768);  // 128 * 256
  int i = 0;
  for (; i + 32 <= n; i += 32) Store8(d + i, Mix<8>(Load8(s + i), Load8(d + i), wts, bias));
  return i;
}

// A masked store writes the pixels that are not the key and leaves the rest
// of the destination unread; masked loads and stores take the row's end too.
TAVRIN_AVX2 int KeyedRowAvx2(const uint32_t* s, uint32_t* d, int w, uint32_t key) {
  const __m256i rgb = _mm256_set1_epi32(0xFFFFFF), k = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i all = _mm256_set1_epi32(-1), lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  auto keyed = [&](int x, __m256i c, __m256i inRow) TAVRIN_AVX2 {
    __m256i write = _mm256_andnot_si256(_mm256_cmpeq_epi32(c, k), inRow);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), write, c);
  };
  int x = 0;
  for (; x + 8 <= w; x += 8) keyed(x, _mm256_and_si256(Load8(s + x), rgb), all);
  if (x < w) {
    const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(w - x), lanes);
    const __m256i c = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), inRow);
    keyed(x, _mm256_and_si256(c, rgb), inRow);
  }
  return w;
}

// Every pixel written, the key ones with the fill: no mask, whole groups.
TAVRIN_AVX2 int KeyedFillRowAvx2(const uint32_t* s, uint32_t* d, int w, uint32_t key, uint32_t fill) {
  const __m256i rgb = _mm256_set1_epi32(0xFFFFFF), k = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i f = _mm256_set1_epi32(static_cast<int>(fill));
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i c = _mm256_and_si256(Load8(s + x), rgb);
    Store8(d + x, _mm256_blendv_epi8(c, f, _mm256_cmpeq_epi32(c, k)));
  }
  return x;
}

#else

int AlphaRowAvx2(const uint8_t*, uint8_t*, int) { return 0; }
int AlphaFadeRowAvx2(const uint8_t*, uint8_t*, int, int) { return 0; }
int BlendRowAvx2(const uint8_t*, uint8_t*, int, int) { return 0; }
int KeyedRowAvx2(const uint32_t*, uint32_t*, int, uint32_t) { return 0; }
int KeyedFillRowAvx2(const uint32_t*, uint32_t*, int, uint32_t, uint32_t) { return 0; }

#endif
