// The rectangle blits. Each product and sum stays below 65536, so 16-bit
// lanes give the exact integer formulas. The plain loops are written for the
// compiler's vectoriser; the per-pixel-weight blits carry SSE2 code, and the
// most used blits AVX2 loops where the CPU has them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/ABitmap.h"
#include "framework/ABitmapBlitSimd.h"

namespace {

TBlitSimd& Simd() {
  static TBlitSimd level = DetectedBlitSimd();
  return level;
}
bool UseAvx2() { return Simd() == TBlitSimd::Avx2; }
bool UseSse2() { return Simd() >= TBlitSimd::Sse2; }

int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The rectangle of one blit after clipping against every bitmap involved.
struct TBlitArea {
  int sx, sy, dx, dy, w, h;
};

bool Is32(const TBitmap& b) { return b.PixelFormat() == TPixelFormat::pf32bit; }

bool PrepareBlit(const TBitmap& src, const TBitmap& dst, int dstX, int dstY, int w, int h, int srcX, int srcY,
                 TBlitArea& a) {
  if (!HasPixels(src) || !HasPixels(dst) || !Is32(src) || !Is32(dst)) return false;
  if (!ClipBlitRect(srcX, srcY, w, h, dstX, dstY, dst.Width(), dst.Height())) return false;
  if (w <= 0 || h <= 0) return false;
  // The source rectangle may reach past a smaller source; cut it there too and
  // move the destination corner with it.
  if (srcX < 0) {
    int64_t d = -static_cast<int64_t>(srcX);
    dstX = ClampToInt(dstX + d);
    w = ClampToInt(w - d);
    srcX = 0;
  }
  if (srcY < 0) {
    int64_t d = -static_cast<int64_t>(srcY);
    dstY = ClampToInt(dstY + d);
    h = ClampToInt(h - d);
    srcY = 0;
  }
  if (srcX >= src.Width() || srcY >= src.Height() || w <= 0 || h <= 0) return false;
  w = std::min(w, src.Width() - srcX);
  h = std::min(h, src.Height() - srcY);
  a = {srcX, srcY, dstX, dstY, w, h};
  return true;
}

uint32_t LoadWord(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

void BlendRow(const uint8_t* __restrict s, uint8_t* __restrict d, int n, uint16_t a) {
  const uint16_t na = static_cast<uint16_t>(256 - a);
  int i = 0;
  if (a >= 1 && a <= 255 && UseAvx2()) i = BlendRowAvx2(s, d, n, a);
  for (; i < n; ++i) d[i] = static_cast<uint8_t>(static_cast<uint16_t>(s[i] * a + d[i] * na) >> 8);
}

// The per-pixel-weight blits: SSE2 (part of every x86-64) four pixels to a
// register, two to a register of 16-bit lanes; the scalar loops finish the
// row and serve other machines.
#if defined(__SSE2__)
inline __m128i Lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
// Lane 3 of each pixel (its transparency) copied into all four of its lanes.
inline __m128i SpreadLane3(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
inline __m128i Load4(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// (src * ws + dst * wd) shr Shift in each 16-bit lane.
template <int Shift>
inline __m128i Mix(__m128i s16, __m128i d16, __m128i ws, __m128i wd) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, ws), _mm_mullo_epi16(d16, wd)), Shift);
}
// True when the four pixels all have transparency t (a byte repeated): the
// sign bits of the four words are the compared transparency bytes' top bits.
inline bool AllAlpha(__m128i px, __m128i t) {
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi8(px, t))) == 0xF;
}

// A sprite is mostly fully clear or fully opaque: the row is walked eight
// and four pixels a step, clear ones (transparency 255, which keeps the
// destination in both blits) are left alone, opaque ones (0) go to `solid`,
// the rest to `mixed`. Returns the pixels done; fewer than four are left.
template <class Solid, class Mixed>
int WalkRow(const uint8_t* __restrict s, uint8_t* __restrict d, int w, Solid solid, Mixed mixed) {
  const __m128i clear = _mm_set1_epi8(-1), opaque = _mm_setzero_si128();
  auto four = [&](__m128i sv, uint8_t* dp) {
    if (AllAlpha(sv, clear)) return;
    if (AllAlpha(sv, opaque)) solid(sv, dp);
    else mixed(sv, dp);
  };
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    __m128i a = Load4(s + 4 * x), b = Load4(s + 4 * x + 16);
    if (AllAlpha(_mm_and_si128(a, b), clear)) continue;
    if (AllAlpha(_mm_or_si128(a, b), opaque)) {
      solid(a, d + 4 * x);
      solid(b, d + 4 * x + 16);
      continue;
    }
    four(a, d + 4 * x);
    four(b, d + 4 * x + 16);
  }
  if (x + 4 <= w) {
    four(Load4(s + 4 * x), d + 4 * x);
    x += 4;
  }
  return x;
}
#endif

void AlphaRow(const uint8_t* __restrict s, uint8_t* __restrict d, int w) {
  int x = 0;
  if (UseAvx2()) x = AlphaRowAvx2(s, d, w);
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi16(1), full = _mm_set1_epi16(128), ff = _mm_set1_epi8(-1);
  const __m128i two = _mm_set1_epi8(2), low2 = _mm_set1_epi8(3);
  // Opaque: (127 src + dst) shr 7 = src - 2 + ((dst + (255 - src) + 1) shr 7),
  // and the last term is avg(dst, 255 - src) shr 6; all in bytes.
  auto solid = [&](__m128i sv, uint8_t* dp) {
    __m128i k = _mm_and_si128(_mm_srli_epi16(_mm_avg_epu8(Load4(dp), _mm_xor_si128(sv, ff)), 6), low2);
    Store4(dp, _mm_add_epi8(_mm_sub_epi8(sv, two), k));
  };
  auto mixed = [&](__m128i sv, uint8_t* dp) {
    __m128i dv = Load4(dp), half[2];
    for (int h = 0; h < 2; ++h) {
      __m128i s16 = h ? Hi16(sv) : Lo16(sv), d16 = h ? Hi16(dv) : Lo16(dv);
      __m128i wd = _mm_add_epi16(_mm_srli_epi16(SpreadLane3(s16), 1), one);
      half[h] = Mix<7>(s16, d16, _mm_sub_epi16(full, wd), wd);
    }
    Store4(dp, _mm_packus_epi16(half[0], half[1]));
  };
  if (UseSse2()) x += WalkRow(s + 4 * x, d + 4 * x, w - x, solid, mixed);
#endif
  for (; x < w; ++x) {
    const uint8_t* sp = s + 4 * x;
    uint8_t* dp = d + 4 * x;
    int wd = (sp[3] >> 1) + 1;
    for (int k = 0; k < 4; ++k) dp[k] = static_cast<uint8_t>((sp[k] * (128 - wd) + dp[k] * wd) >> 7);
  }
}

// A fully transparent pixel is skipped: weight 0 on the source and 256 on
// the destination keep it exactly.
void AlphaFadeRow(const uint8_t* __restrict s, uint8_t* __restrict d, int w, uint16_t op1) {
  int x = 0;
  if (UseAvx2()) x = AlphaFadeRowAvx2(s, d, w, op1);
#if defined(__SSE2__)
  const __m128i op = _mm_set1_epi16(static_cast<short>(op1)), c255 = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
  const int solidWs = (255 * op1) >> 8;  // an opaque pixel's weight
  const __m128i solidS = _mm_set1_epi16(static_cast<short>(solidWs));
  const __m128i solidD = _mm_set1_epi16(static_cast<short>(255 - solidWs)), one8 = _mm_set1_epi8(1);
  auto solid = [&](__m128i sv, uint8_t* dp) {
    // At full opacity (255 src) shr 8 is src less one, 0 staying 0.
    if (solidWs == 255) return Store4(dp, _mm_subs_epu8(sv, one8));
    __m128i dv = Load4(dp);
    __m128i lo = Mix<8>(Lo16(sv), Lo16(dv), solidS, solidD), hi = Mix<8>(Hi16(sv), Hi16(dv), solidS, solidD);
    Store4(dp, _mm_packus_epi16(lo, hi));
  };
  auto mixed = [&](__m128i sv, uint8_t* dp) {
    __m128i dv = Load4(dp), half[2];
    for (int h = 0; h < 2; ++h) {
      __m128i s16 = h ? Hi16(sv) : Lo16(sv), d16 = h ? Hi16(dv) : Lo16(dv);
      __m128i t = SpreadLane3(s16);
      __m128i ws = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, t), op), 8);
      __m128i keep = _mm_and_si128(_mm_cmpeq_epi16(t, c255), one);
      half[h] = Mix<8>(s16, d16, ws, _mm_add_epi16(_mm_sub_epi16(c255, ws), keep));
    }
    Store4(dp, _mm_packus_epi16(half[0], half[1]));
  };
  if (UseSse2()) x += WalkRow(s + 4 * x, d + 4 * x, w - x, solid, mixed);
#endif
  for (; x < w; ++x) {
    const uint8_t* sp = s + 4 * x;
    uint8_t* dp = d + 4 * x;
    int t = sp[3];
    if (t == 255) continue;
    int ws = ((255 - t) * op1) >> 8;
    for (int k = 0; k < 4; ++k) dp[k] = static_cast<uint8_t>((sp[k] * ws + dp[k] * (255 - ws)) >> 8);
  }
}

// t = L - v held in 0..R: below 0 keeps dst ((dst * R) shr Soft = dst), above
// R gives src, so one formula covers all three cases of the wipe.
void RuleRow(const uint8_t* __restrict s, uint8_t* __restrict d, const uint8_t* __restrict rule, int w, int l,
             int r, int soft) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i lv = _mm_set1_epi16(static_cast<short>(l)), rv = _mm_set1_epi16(static_cast<short>(r));
  const __m128i zero = _mm_setzero_si128(), shift = _mm_cvtsi32_si128(soft);
  const bool sse2 = UseSse2();
  for (; sse2 && x + 4 <= w; x += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
    int32_t four;
    std::memcpy(&four, rule + x, 4);
    __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
    __m128i t = _mm_min_epi16(_mm_max_epi16(_mm_sub_epi16(lv, v), zero), rv);
    t = _mm_unpacklo_epi16(t, t);
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
      __m128i s16 = half ? Hi16(sv) : Lo16(sv), d16 = half ? Hi16(dv) : Lo16(dv);
      __m128i th = half ? _mm_unpackhi_epi32(t, t) : _mm_unpacklo_epi32(t, t);
      __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s16, th), _mm_mullo_epi16(d16, _mm_sub_epi16(rv, th)));
      out[half] = _mm_srl_epi16(sum, shift);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_packus_epi16(out[0], out[1]));
  }
#endif
  for (; x < w; ++x) {
    const uint8_t* sp = s + 4 * x;
    uint8_t* dp = d + 4 * x;
    int t = std::clamp(l - rule[x], 0, r);
    for (int k = 0; k < 4; ++k) dp[k] = static_cast<uint8_t>((sp[k] * t + dp[k] * (r - t)) >> soft);
  }
}

}  // namespace

TBlitSimd DetectedBlitSimd() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return TBlitSimd::Avx2;
  if (__builtin_cpu_supports("sse2")) return TBlitSimd::Sse2;
#endif
  return TBlitSimd::Scalar;
}
TBlitSimd BlitSimd() { return Simd(); }
void SetBlitSimd(TBlitSimd level) { Simd() = std::min(level, DetectedBlitSimd()); }

bool ClipBlitRect(int& srcX, int& srcY, int& w, int& h, int& dstX, int& dstY, int dstWidth, int dstHeight) {
  int64_t dx = dstX, dy = dstY, ww = w, hh = h;
  if ((dx < 0 && dx + ww <= 0) || (dy < 0 && dy + hh <= 0) || dx >= dstWidth || dy >= dstHeight) return false;
  if (dx < 0) {
    srcX = ClampToInt(srcX - dx);
    ww += dx;
    dx = 0;
  }
  if (dy < 0) {
    srcY = ClampToInt(srcY - dy);
    hh += dy;
    dy = 0;
  }
  if (dx + ww > dstWidth) ww = dstWidth - dx;
  if (dy + hh > dstHeight) hh = dstHeight - dy;
  dstX = static_cast<int>(dx);
  dstY = static_cast<int>(dy);
  w = ClampToInt(ww);
  h = ClampToInt(hh);
  return true;
}

void CopyRect(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst) {
  TBlitArea a;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, a)) return;
  // the same pixels onto the same place: dst holds them already (a scene's
  // copy of the screen drawn back onto it)
  if (src.SharesPixels(dst) && a.sx == a.dx && a.sy == a.dy) return;
  const bool whole = a.dx == 0 && a.dy == 0 && a.w == dst.Width() && a.h == dst.Height();
  if (whole && a.sx == 0 && a.sy == 0 && src.Width() == dst.Width() && src.Height() == dst.Height()) {
    // all of src over all of dst: its pixels are shared until either is written
    static_cast<TBitmap&>(dst) = src;
    return;
  }
  if (whole) dst.BitsToOverwrite();
  for (int r = 0; r < a.h; ++r)
    std::copy_n(src.ScanLine(a.sy + r) + 4 * a.sx, 4 * a.w, dst.ScanLine(a.dy + r) + 4 * a.dx);
}

void StretchCopy(const TABitmap& src, int dstX, int dstY, int w, int h, TABitmap& dst) {
  if (!HasPixels(src) || !HasPixels(dst) || !Is32(src) || !Is32(dst) || w <= 0 || h <= 0 || src.Height() <= 0) return;
  const int64_t x0 = std::max<int64_t>(0, dstX), x1 = std::min<int64_t>(int64_t{dstX} + w, dst.Width());
  const int64_t y0 = std::max<int64_t>(0, dstY), y1 = std::min<int64_t>(int64_t{dstY} + h, dst.Height());
  const int64_t sw = src.Width(), sh = src.Height();
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* s = src.Row32(static_cast<int>((y - dstY) * sh / h));
    uint32_t* d = dst.Row32(static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x) d[x] = s[(x - dstX) * sw / w] & 0xFFFFFFu;
  }
}

void ShrinkAverage(const TABitmap& src, TABitmap& dst) {
  if (!HasPixels(src) || !HasPixels(dst) || !Is32(src) || !Is32(dst)) return;
  const int64_t sw = src.Width(), sh = src.Height(), w = dst.Width(), h = dst.Height();
  for (int64_t y = 0; y < h; ++y) {
    const int64_t ya = y * sh / h, yb = std::max(ya + 1, (y + 1) * sh / h);
    uint32_t* d = dst.Row32(static_cast<int>(y));
    for (int64_t x = 0; x < w; ++x) {
      const int64_t xa = x * sw / w, xb = std::max(xa + 1, (x + 1) * sw / w);
      uint64_t sum[3] = {0, 0, 0};
      for (int64_t sy = ya; sy < yb; ++sy) {
        const uint32_t* s = src.Row32(static_cast<int>(sy));
        for (int64_t sx = xa; sx < xb; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += (s[sx] >> (8 * c)) & 0xFFu;
      }
      const uint64_t n = static_cast<uint64_t>((yb - ya) * (xb - xa));
      uint32_t px = 0;
      for (int c = 0; c < 3; ++c) px |= static_cast<uint32_t>((sum[c] + n / 2) / n) << (8 * c);
      d[x] = px;
    }
  }
}

namespace {
// The rows of a keyed copy, as one run where they follow each other;
// row(s, d, w, key) does one.
template <class Row>
void KeyedRows(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, TColor key,
               Row row) {
  TBlitArea a;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, a)) return;
  const uint32_t k = PixelWord(key);
  // Rows as wide as both bitmaps follow each other: one run.
  if (a.w == src.Width() && a.w == dst.Width() && a.h <= std::numeric_limits<int>::max() / a.w) {
    a.w *= a.h;
    a.h = 1;
  }
  for (int r = 0; r < a.h; ++r) row(src.Row32(a.sy + r) + a.sx, dst.Row32(a.dy + r) + a.dx, a.w, k);
}
}  // namespace

void CopyKeyed(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, TColor key) {
  const bool avx2 = UseAvx2();
  KeyedRows(src, dstX, dstY, w, h, srcX, srcY, dst, key,
            [avx2](const uint32_t* __restrict s, uint32_t* __restrict d, int n, uint32_t k) {
              for (int x = avx2 ? KeyedRowAvx2(s, d, n, k) : 0; x < n; ++x) {
                uint32_t c = s[x] & 0xFFFFFFu;
                d[x] = c == k ? d[x] : c;
              }
            });
}

void CopyKeyedOverFill(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst,
                       TColor key, TColor fill) {
  const uint32_t f = PixelWord(fill);
  const bool avx2 = UseAvx2(), sse2 = UseSse2();
  KeyedRows(src, dstX, dstY, w, h, srcX, srcY, dst, key,
            [f, avx2, sse2](const uint32_t* __restrict s, uint32_t* __restrict d, int n, uint32_t k) {
              int x = avx2 ? KeyedFillRowAvx2(s, d, n, k, f) : 0;
#if defined(__SSE2__)
              const __m128i rgb = _mm_set1_epi32(0xFFFFFF), kv = _mm_set1_epi32(static_cast<int>(k));
              const __m128i fv = _mm_set1_epi32(static_cast<int>(f));
              for (; sse2 && x + 4 <= n; x += 4) {
                const __m128i c = _mm_and_si128(Load4(reinterpret_cast<const uint8_t*>(s + x)), rgb);
                const __m128i keyed = _mm_cmpeq_epi32(c, kv);
                Store4(reinterpret_cast<uint8_t*>(d + x), _mm_or_si128(_mm_and_si128(keyed, fv), _mm_andnot_si128(keyed, c)));
              }
#endif
              for (; x < n; ++x) {
                uint32_t c = s[x] & 0xFFFFFFu;
                d[x] = c == k ? f : c;
              }
            });
}

void BlendConst(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, int a) {
  TBlitArea b;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, b)) return;
  // Only the low 16 bits of A count, as in a 16-bit lane.
  const uint16_t op = static_cast<uint16_t>(a);
  for (int r = 0; r < b.h; ++r) BlendRow(src.ScanLine(b.sy + r) + 4 * b.sx, dst.ScanLine(b.dy + r) + 4 * b.dx, 4 * b.w, op);
}

// Two pixels a step gives BlendConst's bytes in every case, so the vectorised
// BlendConst serves for both.
void BlendConst2(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, int a) {
  BlendConst(src, dstX, dstY, w, h, srcX, srcY, dst, a);
}

void BlendKeyed(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, TColor key,
                uint8_t a) {
  TBlitArea b;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, b)) return;
  const uint32_t k = PixelWord(key);
  const int na = 256 - a;
  for (int r = 0; r < b.h; ++r) {
    const uint8_t* s = src.ScanLine(b.sy + r) + 4 * b.sx;
    uint8_t* d = dst.ScanLine(b.dy + r) + 4 * b.dx;
    for (int x = 0; x < b.w; ++x, s += 4, d += 4) {
      if ((LoadWord(s) & 0xFFFFFFu) == k) continue;
      for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>((s[i] * a + d[i] * na) >> 8);
    }
  }
}

void DrawAlpha(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst) {
  TBlitArea b;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, b)) return;
  for (int r = 0; r < b.h; ++r) AlphaRow(src.ScanLine(b.sy + r) + 4 * b.sx, dst.ScanLine(b.dy + r) + 4 * b.dx, b.w);
}

void DrawAlphaFade(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst,
                   uint8_t opacity) {
  TBlitArea b;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, b)) return;
  const uint16_t op1 = static_cast<uint16_t>(opacity + 1);
  for (int r = 0; r < b.h; ++r)
    AlphaFadeRow(src.ScanLine(b.sy + r) + 4 * b.sx, dst.ScanLine(b.dy + r) + 4 * b.dx, b.w, op1);
}

void DrawRule(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, const TBitmap& rule,
              TABitmap& dst, uint8_t level, int soft) {
  if (!HasPixels(rule)) return;
  TBlitArea b;
  if (!PrepareBlit(src, dst, dstX, dstY, w, h, srcX, srcY, b)) return;
  // The rule image lines up with the destination; where a smaller one has no
  // value the destination stays.
  b.w = std::min(b.w, rule.Width() - b.dx);
  b.h = std::min(b.h, rule.Height() - b.dy);
  if (b.w <= 0 || b.h <= 0) return;
  // Softness beyond 0..8 would leave 16-bit range; hold it there.
  soft = std::clamp(soft, 0, 8);
  const int range = 1 << soft;
  const int l = (level * (range + 256)) >> 8;
  for (int r = 0; r < b.h; ++r)
    RuleRow(src.ScanLine(b.sy + r) + 4 * b.sx, dst.ScanLine(b.dy + r) + 4 * b.dx, rule.ScanLine(b.dy + r) + b.dx, b.w,
            l, range, soft);
}
