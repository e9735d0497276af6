#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/ABitmap.h"
#include "framework/ABitmapBlitSimd.h"

namespace {

using Px = std::array<uint8_t, 4>;  // blue, green, red, transparency

// A row of n copies of one pixel: wide enough that the vector paths and the
// scalar tails both see the case.
TABitmap Row(const Px& p, int n = 9) {
  TABitmap b(n, 1);
  for (int x = 0; x < n; ++x)
    for (int k = 0; k < 4; ++k) b.ScanLine(0)[4 * x + k] = p[k];
  return b;
}

void ExpectRow(const TABitmap& b, const Px& want, const std::string& what) {
  for (int x = 0; x < b.Width(); ++x)
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(b.ScanLine(0)[4 * x + k], want[k]) << what << " pixel " << x << " byte " << k;
}

Px Gray(uint8_t v, uint8_t t) { return {v, v, v, t}; }

// The per-pixel transparency formulas, one byte at a time.
int AlphaByte(int s, int d, int t) {
  int wd = (t >> 1) + 1;
  return (s * (128 - wd) + d * wd) >> 7;
}
int AlphaFadeByte(int s, int d, int t, int op) {
  if (t == 255) return d;
  int ws = ((255 - t) * (op + 1)) >> 8;
  return (s * ws + d * (255 - ws)) >> 8;
}

}  // namespace

TEST(ABitmap, PixelReadersAndSmallRoutines) {
  TABitmap b(2, 1);
  uint8_t* p = b.ScanLine(0);
  p[0] = 16, p[1] = 32, p[2] = 48, p[3] = 128;
  EXPECT_EQ(b.GetPixelColor(0, 0), RGB(48, 32, 16));
  EXPECT_EQ(b.GetPixelAlpha(0, 0), 128);
  EXPECT_EQ(ClampByte(300), 255);
  EXPECT_EQ(ClampByte(-5), 0);
  EXPECT_EQ(ClampByte(128), 128);
  TBitmap noWidth;
  noWidth.Resize(0, 5);
  EXPECT_FALSE(HasPixels(noWidth));
  TBitmap grey;
  grey.SetPixelFormat(TPixelFormat::pf8bit);
  grey.Resize(3, 3);
  TABitmap c;
  c.Assign(grey);
  EXPECT_EQ(c.PixelFormat(), TPixelFormat::pf32bit);
}

TEST(ABitmap, ColorToRGB) {
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF00000F)), RGB(212, 208, 200));  // button face
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF000005)), RGB(255, 255, 255));  // window
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF000008)), RGB(0, 0, 0));        // window text
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF0000F0)), 0);                   // no such colour
}

TEST(ABitmap, KeyedBlits) {
  struct Case {
    TColor key;
    Px src, dst, copyWant, blendWant;  // blend at A = 128
  } cases[] = {
      // Green key matches on the three colour bytes whatever byte 3 holds.
      {RGB(0, 255, 0), {0, 255, 0, 77}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {RGB(0, 255, 0), {1, 255, 0, 77}, {10, 20, 30, 40}, {1, 255, 0, 0}, {5, 137, 15, 40}},
      {RGB(0, 255, 0), {0, 255, 0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
      // Red and blue sit in opposite places in a pixel and in a colour.
      {RGB(0, 0, 255), {255, 0, 0, 1}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}},
      {RGB(0, 0, 255), {0, 0, 255, 1}, {9, 9, 9, 9}, {0, 0, 255, 0}, {4, 4, 132, 9}},
      {RGB(255, 255, 255), {255, 255, 255, 9}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {RGB(1, 1, 1), {1, 1, 1, 0}, {200, 200, 200, 200}, {200, 200, 200, 200}, {200, 200, 200, 200}},
      // A system colour key is converted first (button face 212, 208, 200).
      {static_cast<TColor>(0xFF00000F), {200, 208, 212, 5}, {7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    std::string what = "key " + std::to_string(c.key) + " src " + std::to_string(c.src[0]);
    TABitmap src = Row(c.src), dst = Row(c.dst);
    CopyKeyed(src, 0, 0, 9, 1, 0, 0, dst, c.key);
    ExpectRow(dst, c.copyWant, "CopyKeyed " + what);
    dst = Row(c.dst);
    BlendKeyed(src, 0, 0, 9, 1, 0, 0, dst, c.key, 128);
    ExpectRow(dst, c.blendWant, "BlendKeyed " + what);
  }
  struct Op {
    uint8_t a;
    Px src, dst, want;
  } ops[] = {
      {0, Gray(200, 1), Gray(100, 50), Gray(100, 50)},
      {1, Gray(200, 1), Gray(100, 50), Gray(100, 50)},  // (200 + 25500) shr 8
      {254, Gray(255, 1), Gray(0, 50), Gray(253, 50)},
      {255, Gray(255, 1), Gray(0, 50), Gray(254, 50)},
      {255, Gray(200, 1), Gray(100, 50), Gray(199, 50)},
  };
  for (const auto& o : ops) {
    TABitmap src = Row(o.src), dst = Row(o.dst);
    BlendKeyed(src, 0, 0, 9, 1, 0, 0, dst, RGB(0, 255, 0), o.a);
    Px want = o.want;
    want[3] = o.dst[3];  // byte 3 is never blended
    ExpectRow(dst, want, "BlendKeyed A " + std::to_string(o.a));
  }
}

TEST(ABitmap, BlendConst) {
  struct Case {
    int a;
    Px src, dst, want;
  } cases[] = {
      {128, Gray(200, 200), Gray(100, 100), Gray(150, 150)},  // byte 3 blends too
      {0, Gray(200, 255), Gray(100, 0), Gray(100, 0)},
      {1, Gray(200, 255), Gray(100, 0), {100, 100, 100, 0}},
      {255, Gray(200, 255), Gray(100, 0), {199, 199, 199, 254}},
      {256, Gray(200, 255), Gray(100, 0), Gray(200, 255)},
      {254, Gray(255, 255), Gray(0, 0), Gray(253, 253)},
      {0x10080, Gray(200, 200), Gray(100, 100), Gray(150, 150)},  // only the low 16 bits count
  };
  for (const auto& c : cases) {
    for (auto blend : {BlendConst, BlendConst2}) {
      TABitmap src = Row(c.src), dst = Row(c.dst);
      blend(src, 0, 0, 9, 1, 0, 0, dst, c.a);
      ExpectRow(dst, c.want, "A " + std::to_string(c.a));
    }
  }
}

TEST(ABitmap, DrawAlphaAndFade) {
  struct Alpha {
    Px src, dst, want;
  } alpha[] = {
      {Gray(255, 0), Gray(0, 0), Gray(253, 0)},
      {Gray(255, 0), Gray(255, 0), Gray(255, 0)},
      {Gray(255, 1), Gray(0, 0), {253, 253, 253, 0}},  // T = 1 weighs like T = 0
      {{200, 200, 200, 128}, Gray(100, 0), {149, 149, 149, 63}},
      {{200, 10, 0, 254}, {1, 2, 3, 4}, {1, 2, 3, 4}},  // T = 254 and 255 keep the destination
      {{200, 10, 0, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const auto& c : alpha) {
    TABitmap src = Row(c.src), dst = Row(c.dst);
    DrawAlpha(src, 0, 0, 9, 1, 0, 0, dst);
    ExpectRow(dst, c.want, "DrawAlpha T " + std::to_string(c.src[3]));
  }
  struct Fade {
    uint8_t opacity;
    Px src, dst, want;
  } fade[] = {
      {255, Gray(255, 0), Gray(0, 0), Gray(254, 0)},
      {0, Gray(255, 0), Gray(200, 100), Gray(199, 99)},  // opacity 0 still darkens a step
      {0, Gray(255, 0), Gray(0, 0), Gray(0, 0)},
      {1, Gray(255, 0), Gray(0, 0), Gray(0, 0)},  // w = 1
      {255, {9, 9, 9, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {0, {9, 9, 9, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {255, {255, 255, 255, 254}, Gray(255, 255), Gray(254, 254)},  // w = 1
      {254, {100, 100, 100, 1}, {50, 50, 50, 0}, {99, 99, 99, 0}},     // w = 253
  };
  for (const auto& c : fade) {
    TABitmap src = Row(c.src), dst = Row(c.dst);
    DrawAlphaFade(src, 0, 0, 9, 1, 0, 0, dst, c.opacity);
    ExpectRow(dst, c.want, "DrawAlphaFade opacity " + std::to_string(c.opacity) + " T " + std::to_string(c.src[3]));
  }
}

TEST(ABitmap, DrawRule) {
  struct Case {
    uint8_t level;
    int soft;
    uint8_t v;
    Px want;  // src is 200 (byte 3 20), dst 100 (byte 3 10)
  } cases[] = {
      {0, 4, 0, {100, 100, 100, 10}},   {255, 4, 253, {200, 200, 200, 20}}, {255, 4, 254, {200, 200, 200, 20}},
      {255, 4, 255, {193, 193, 193, 19}},  // (15 src + dst) shr 4
      {128, 4, 130, {137, 137, 137, 13}},  // L = 136, t = 6
      {128, 4, 137, {100, 100, 100, 10}},  {128, 4, 136, {100, 100, 100, 10}}, {128, 4, 120, {200, 200, 200, 20}},
      {255, 0, 255, {100, 100, 100, 10}},  {255, 0, 254, {200, 200, 200, 20}}, {255, 8, 255, {199, 199, 199, 19}},
  };
  for (const auto& c : cases) {
    TABitmap src = Row({200, 200, 200, 20}), dst = Row({100, 100, 100, 10});
    TBitmap rule;
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    rule.Resize(9, 1);
    for (int x = 0; x < 9; ++x) rule.ScanLine(0)[x] = c.v;
    DrawRule(src, 0, 0, 9, 1, 0, 0, rule, dst, c.level, c.soft);
    ExpectRow(dst, c.want, "level " + std::to_string(c.level) + " soft " + std::to_string(c.soft) + " v " +
                               std::to_string(c.v));
  }
}

// Random pictures against the formulas written out per pixel, at widths that
// leave every remainder for the scalar tails.
TEST(ABitmap, VectorPathsMatchFormulas) {
  std::mt19937 rng(7);
  auto fill = [&](TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
      for (int i = 0; i < static_cast<int>(b.Stride()); ++i) b.ScanLine(y)[i] = static_cast<uint8_t>(rng());
  };
  for (int w = 1; w <= 11; ++w) {
    TABitmap src(w, 3), dst(w, 3);
    TBitmap rule;
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    rule.Resize(w, 3);
    fill(src), fill(dst), fill(rule);
    // Extremes of byte 3 must occur.
    src.ScanLine(0)[3] = 255;
    src.ScanLine(1)[3] = 0;
    int a = static_cast<int>(rng() % 257);
    uint8_t op = static_cast<uint8_t>(rng()), level = static_cast<uint8_t>(rng());
    int soft = static_cast<int>(rng() % 9);
    struct Run {
      const char* name;
      std::function<void(TABitmap&)> blit;
      std::function<int(int s, int d, int t, int v)> byte;
    } runs[] = {
        {"BlendConst", [&](TABitmap& d) { BlendConst(src, 0, 0, w, 3, 0, 0, d, a); },
         [&](int s, int d, int, int) { return (s * a + d * (256 - a)) >> 8; }},
        {"DrawAlpha", [&](TABitmap& d) { DrawAlpha(src, 0, 0, w, 3, 0, 0, d); },
         [&](int s, int d, int t, int) { return AlphaByte(s, d, t); }},
        {"DrawAlphaFade", [&](TABitmap& d) { DrawAlphaFade(src, 0, 0, w, 3, 0, 0, d, op); },
         [&](int s, int d, int t, int) { return AlphaFadeByte(s, d, t, op); }},
        {"DrawRule", [&](TABitmap& d) { DrawRule(src, 0, 0, w, 3, 0, 0, rule, d, level, soft); },
         [&](int s, int d, int, int v) {
           int r = 1 << soft, l = (level * (r + 256)) >> 8;
           if (l < v) return d;
           int t = l - v;
           return t > r ? s : (s * t + d * (r - t)) >> soft;
         }},
    };
    for (const auto& run : runs) {
      TABitmap out;
      out.Assign(dst);
      run.blit(out);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 4; ++k) {
            const uint8_t* s = src.ScanLine(y) + 4 * x;
            int want = run.byte(s[k], dst.ScanLine(y)[4 * x + k], s[3], rule.ScanLine(y)[x]);
            ASSERT_EQ(out.ScanLine(y)[4 * x + k], want) << run.name << " w " << w << " at " << x << "," << y;
          }
    }
  }
}

namespace {

// A picture like a sprite's: runs of opaque, clear and soft pixels of every
// length up to 20, so that runs start and end at every place in a group of
// four or eight; transparency 1 and 254 weigh like 0 and 255 in DrawAlpha.
void FillSpriteLike(TABitmap& b, std::mt19937& rng) {
  const uint8_t kinds[] = {0, 255, 0, 255, 128, 1, 254};
  for (int y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (int x = 0; x < b.Width();) {
      uint8_t t = kinds[rng() % std::size(kinds)];
      for (int n = 1 + static_cast<int>(rng() % 20); n > 0 && x < b.Width(); --n, ++x) {
        for (int k = 0; k < 3; ++k) p[4 * x + k] = static_cast<uint8_t>(rng());
        p[4 * x + 3] = t == 128 ? static_cast<uint8_t>(rng()) : t;
      }
    }
  }
}

// The destination after a blit written out pixel by pixel: every pixel that
// lies in the rectangle, the destination and the source goes through `byte`.
TABitmap Reference(const TABitmap& src, const TABitmap& dst, int dx, int dy, int w, int h, int sx, int sy,
                   const std::function<int(int s, int d, int t)>& byte) {
  TABitmap out;
  out.Assign(dst);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      int x = dx + c, y = dy + r, u = sx + c, v = sy + r;
      if (x < 0 || y < 0 || x >= dst.Width() || y >= dst.Height() || u >= src.Width() || v >= src.Height()) continue;
      const uint8_t* s = src.ScanLine(v) + 4 * u;
      uint8_t* d = out.ScanLine(y) + 4 * x;
      for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(byte(s[k], d[k], s[3]));
    }
  return out;
}

void ExpectSame(const TABitmap& got, const TABitmap& want, const std::string& what) {
  for (int y = 0; y < want.Height(); ++y) {
    const uint8_t *g = got.ScanLine(y), *w = want.ScanLine(y);
    auto diff = std::mismatch(g, g + want.Stride(), w).first - g;
    ASSERT_EQ(diff, static_cast<std::ptrdiff_t>(want.Stride()))
        << what << " at " << diff / 4 << "," << y << " byte " << diff % 4 << ": " << int(g[diff]) << " for "
        << int(w[diff]);
  }
}

}  // namespace

// The transparency blits skip clear runs and shortcut opaque ones; the bytes
// must still be the formulas', at every row length, offset and clip, and at
// the fade levels around full opacity.
TEST(ABitmap, AlphaBlitsOnSpritePicturesMatchFormulas) {
  std::mt19937 rng(11);
  struct Place {
    int dx, dy, sx, sy, dw;  // dw: rectangle width less the source width
  } places[] = {
      {0, 0, 0, 0, 0},   {3, 1, 0, 0, 0},    // whole source, aligned and not
      {-5, 0, 0, 0, 0},  {0, -1, 2, 1, -3},  // cut at the left, source corner inside
      {9, 2, 1, 0, 0},   {0, 0, 0, 0, 5},    // cut at the right; a rectangle wider than the source
  };
  for (int w = 1; w <= 36; ++w) {
    TABitmap src(w, 4);
    FillSpriteLike(src, rng);
    TABitmap dst(w + 6, 6);
    for (int y = 0; y < dst.Height(); ++y)
      for (int i = 0; i < static_cast<int>(dst.Stride()); ++i) dst.ScanLine(y)[i] = static_cast<uint8_t>(rng());
    for (const auto& p : places) {
      const int rw = w + p.dw, rh = 4;
      std::string at = "w " + std::to_string(w) + " at " + std::to_string(p.dx) + "," + std::to_string(p.dy);
      TABitmap out;
      out.Assign(dst);
      DrawAlpha(src, p.dx, p.dy, rw, rh, p.sx, p.sy, out);
      ExpectSame(out, Reference(src, dst, p.dx, p.dy, rw, rh, p.sx, p.sy, AlphaByte), "DrawAlpha " + at);
      for (int op : {0, 1, 100, 253, 254, 255}) {
        out.Assign(dst);
        DrawAlphaFade(src, p.dx, p.dy, rw, rh, p.sx, p.sy, out, static_cast<uint8_t>(op));
        auto fade = [op](int s, int d, int t) { return AlphaFadeByte(s, d, t, op); };
        ExpectSame(out, Reference(src, dst, p.dx, p.dy, rw, rh, p.sx, p.sy, fade),
                   "DrawAlphaFade " + std::to_string(op) + " " + at);
      }
    }
  }
  // Every pair of source and destination byte under an opaque pixel, and
  // under a clear one, where the shortcuts are taken.
  for (uint8_t t : {0, 255}) {
    TABitmap src(256, 256), dst(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint8_t* s = src.ScanLine(y) + 4 * x;
        s[0] = s[1] = s[2] = static_cast<uint8_t>(x), s[3] = t;
        std::fill_n(dst.ScanLine(y) + 4 * x, 4, static_cast<uint8_t>(y));
      }
    TABitmap out;
    out.Assign(dst);
    DrawAlpha(src, 0, 0, 256, 256, 0, 0, out);
    ExpectSame(out, Reference(src, dst, 0, 0, 256, 256, 0, 0, AlphaByte), "DrawAlpha all pairs T " + std::to_string(t));
    for (int op : {0, 100, 254, 255}) {
      out.Assign(dst);
      DrawAlphaFade(src, 0, 0, 256, 256, 0, 0, out, static_cast<uint8_t>(op));
      auto fade = [op](int s, int d, int tt) { return AlphaFadeByte(s, d, tt, op); };
      ExpectSame(out, Reference(src, dst, 0, 0, 256, 256, 0, 0, fade),
                 "DrawAlphaFade all pairs " + std::to_string(op) + " T " + std::to_string(t));
    }
  }
}

namespace {

struct ClipCase {
  const char* name;
  int dx, dy, w, h, sx, sy;
  int srcW = 12, srcH = 8;
  int ruleW = 12, ruleH = 8;
};

// The destination pixels a clipped blit may change: inside the destination,
// the asked rectangle, the source and, for the wipe, the rule image.
bool Covered(const ClipCase& c, int x, int y, bool rule) {
  int64_t u = int64_t(x) - c.dx, v = int64_t(y) - c.dy;
  if (u < 0 || v < 0 || u >= c.w || v >= c.h) return false;
  int64_t su = c.sx + u, sv = c.sy + v;
  if (su < 0 || sv < 0 || su >= c.srcW || sv >= c.srcH) return false;
  return !rule || (x < c.ruleW && y < c.ruleH);
}

}  // namespace

// Every blit over rectangles that hang over each edge, lie outside, have no
// size, or ask for more than a smaller source or rule image holds. Run under
// AddressSanitizer; each routine is set up to change every pixel it covers.
TEST(ABitmap, ClippingAgainstEveryBitmap) {
  const ClipCase cases[] = {
      {"inside", 2, 1, 4, 3, 1, 1},
      {"negative x", -10, 0, 50, 2, 0, 0, 64, 8},
      {"negative y", 0, -2, 3, 4, 1, 1},
      {"past right", 9, 0, 8, 2, 0, 0},
      {"past bottom", 0, 4, 3, 9, 0, 0},
      {"over left and right", -2, 0, 20, 1, 0, 0, 30, 8},
      {"zero width", 1, 1, 0, 3, 0, 0},
      {"zero height", 1, 1, 3, 0, 0, 0},
      {"negative width", 3, 1, -2, 3, 0, 0},
      {"right of it", 10, 0, 4, 4, 0, 0},
      {"left of it", -6, 0, 6, 4, 0, 0},
      {"below it", 0, 6, 3, 3, 0, 0},
      {"above it", 0, -5, 3, 5, 0, 0},
      {"smaller source", 0, 0, 10, 6, 0, 0, 4, 3},
      {"source corner near its end", 2, 2, 5, 5, 3, 2, 4, 3},
      {"negative source corner", 0, 0, 6, 6, -2, -3},
      {"source corner past it", 0, 0, 6, 6, 12, 0},
      {"smaller rule image", 0, 0, 10, 6, 0, 0, 12, 8, 5, 4},
      {"huge sizes", 1, 1, INT_MAX, INT_MAX, 0, 0},
      {"far corners", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {"far source corner", 0, 0, 5, 5, INT_MIN, INT_MIN},
      {"source without pixels", 0, 0, 6, 4, 0, 0, 0, 8},
  };
  for (const auto& c : cases) {
    TABitmap src(c.srcW, c.srcH);
    for (int y = 0; y < c.srcH; ++y)
      for (int x = 0; x < c.srcW; ++x) {
        uint8_t* p = src.ScanLine(y) + 4 * x;
        p[0] = static_cast<uint8_t>(10 + x), p[1] = static_cast<uint8_t>(10 + y), p[2] = 90, p[3] = 0;
      }
    TBitmap rule;
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    rule.Resize(c.ruleW, c.ruleH);  // all 0: the first pixels to turn
    struct Blit {
      const char* name;
      std::function<void(TABitmap&)> run;
      bool rule = false;
    } blits[] = {
        {"CopyRect", [&](TABitmap& d) { CopyRect(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d); }},
        {"CopyKeyed", [&](TABitmap& d) { CopyKeyed(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d, RGB(0, 255, 0)); }},
        {"CopyKeyedOverFill",
         [&](TABitmap& d) { CopyKeyedOverFill(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d, RGB(0, 255, 0), RGB(9, 9, 9)); }},
        {"BlendConst", [&](TABitmap& d) { BlendConst(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d, 256); }},
        {"BlendConst2", [&](TABitmap& d) { BlendConst2(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d, 256); }},
        {"BlendKeyed",
         [&](TABitmap& d) { BlendKeyed(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d, RGB(0, 255, 0), 255); }},
        {"DrawAlpha", [&](TABitmap& d) { DrawAlpha(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d); }},
        {"DrawAlphaFade", [&](TABitmap& d) { DrawAlphaFade(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, d, 255); }},
        {"DrawRule", [&](TABitmap& d) { DrawRule(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, rule, d, 255, 4); }, true},
    };
    for (const auto& b : blits) {
      TABitmap dst(10, 6);
      b.run(dst);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
          bool changed = dst.ScanLine(y)[4 * x + 2] != 0;
          ASSERT_EQ(changed, Covered(c, x, y, b.rule)) << c.name << " " << b.name << " at " << x << "," << y;
        }
      if (std::string(b.name) == "CopyRect" && std::string(c.name) == "negative x") {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.ScanLine(0)[4 * x], 10 + 10 + x);  // source columns 10..
      }
      // A destination 0 wide has no row to write, whatever its height.
      TABitmap none(0, 6);
      b.run(none);
      ASSERT_FALSE(HasPixels(none)) << c.name << " " << b.name;
    }
  }
}

// Nearest neighbour both ways, opaque, clipped to the destination; a
// rectangle of no size or wholly outside writes nothing.
// A copy onto shared pixels writes only what differs from them: the whole of a
// picture is handed over, the same place is left alone, anything else is
// copied into pixels of the destination's own, and no other holder of the
// destination's pixels sees the copy.
TEST(ABitmap, CopyRectOverSharedPixels) {
  auto numbered = [](int w, int h, uint32_t seed) {
    TABitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.Row32(y)[x] = seed + static_cast<uint32_t>(y * w + x);
    return b;
  };
  struct Case {
    const char* what;
    int srcW, srcH, dstX, dstY, w, h, srcX, srcY;
    bool shared;         // dst holds src's pixels before the copy
    bool sharesAfter;
  } cases[] = {
      {"whole onto whole", 8, 6, 0, 0, 8, 6, 0, 0, false, true},
      {"whole onto its own pixels", 8, 6, 0, 0, 8, 6, 0, 0, true, true},
      {"part onto its own place", 8, 6, 2, 1, 3, 3, 2, 1, true, true},
      {"part onto another place", 8, 6, 0, 0, 3, 3, 2, 1, true, false},
      {"a larger source over the whole", 12, 9, 0, 0, 8, 6, 3, 2, false, false},
      {"a larger source from its corner", 12, 9, 0, 0, 8, 6, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TABitmap src = numbered(c.srcW, c.srcH, 1000);
    const TABitmap srcBefore = numbered(c.srcW, c.srcH, 1000);
    TABitmap dst = c.shared ? src : numbered(8, 6, 5);
    TABitmap want = c.shared ? numbered(c.srcW, c.srcH, 1000) : numbered(8, 6, 5);
    const TABitmap keeper = dst, keeperBefore = want;  // another holder of dst's pixels
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) want.Row32(c.dstY + y)[c.dstX + x] = src.Row32(c.srcY + y)[c.srcX + x];
    CopyRect(src, c.dstX, c.dstY, c.w, c.h, c.srcX, c.srcY, dst);
    EXPECT_EQ(dst.SharesPixels(src), c.sharesAfter);
    ASSERT_EQ(dst.Width(), want.Width());
    ASSERT_EQ(dst.Height(), want.Height());
    EXPECT_TRUE(std::equal(want.Bits(), want.Bits() + 4 * want.Width() * want.Height(), std::as_const(dst).Bits()));
    EXPECT_TRUE(std::equal(srcBefore.Bits(), srcBefore.Bits() + 4 * c.srcW * c.srcH, src.Bits()));
    EXPECT_TRUE(std::equal(keeperBefore.Bits(), keeperBefore.Bits() + 4 * 8 * 6, keeper.Bits()));
  }
}

TEST(ABitmap, StretchCopy) {
  TABitmap src(2, 2);
  const uint32_t px[2][2] = {{0xFF000001u, 0x00000002u}, {0x80000003u, 0x00000004u}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) src.Row32(y)[x] = px[y][x];
  constexpr uint32_t kOld = 0xAA0000EEu;
  TABitmap dst(5, 5);
  const auto check = [&](const std::function<uint32_t(int, int)>& want, const std::string& what) {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(dst.Row32(y)[x], want(x, y)) << what << " at " << x << "," << y;
  };
  const auto reset = [&] {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) dst.Row32(y)[x] = kOld;
  };
  // 2 x 2 onto 4 x 4 at (-1, 2): only columns 0..2 and rows 2..4 land
  reset();
  StretchCopy(src, -1, 2, 4, 4, dst);
  check([&](int x, int y) { return x <= 2 && y >= 2 ? px[(y - 2) / 2][(x + 1) / 2] & 0xFFFFFFu : kOld; }, "grown");
  // shrunk onto one pixel: the top left
  reset();
  StretchCopy(src, 4, 4, 1, 1, dst);
  check([&](int x, int y) { return x == 4 && y == 4 ? 1u : kOld; }, "shrunk");
  const struct {
    int x, y, w, h;
  } nothing[] = {{0, 0, 0, 4}, {0, 0, 4, -1}, {5, 0, 4, 4}, {0, -4, 4, 4}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
  for (const auto& c : nothing) {
    reset();
    StretchCopy(src, c.x, c.y, c.w, c.h, dst);
    check([&](int, int) { return kOld; }, std::to_string(c.x) + "," + std::to_string(c.y));
  }
  StretchCopy(TABitmap(), 0, 0, 5, 5, dst);
  check([&](int, int) { return kOld; }, "empty source");
}

// Each destination pixel is the rounded mean of the block it covers; a block
// narrower than a pixel (growing) takes the one pixel under it.
TEST(ABitmap, ShrinkAverageKeepsTheToneOfFinePatterns) {
  TABitmap src(13, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 13; ++x) src.Row32(y)[x] = 0xFF000000u | (x % 2 == 0 ? 0xFF00FFu : 0u) | uint32_t(y) << 8;
  TABitmap dst(2, 2);
  ShrinkAverage(src, dst);
  // columns 0-5 hold three white of six, rows 0-5 a mean green of 2.5
  EXPECT_EQ(dst.Row32(0)[0], 0x800380u);
  // columns 6-12: four white of seven; rows 6-11: a mean green of 8.5
  EXPECT_EQ(dst.Row32(1)[1], 0x920992u);
  TABitmap big(4, 3);
  ShrinkAverage(dst, big);
  EXPECT_EQ(big.Row32(0)[1], 0x800380u);
  EXPECT_EQ(big.Row32(2)[3], 0x920992u);
  ShrinkAverage(TABitmap(), dst);
  EXPECT_EQ(dst.Row32(0)[0], 0x800380u);
}

TEST(ABitmap, MergeAlphaMaskAndGrey) {
  TBitmap picture;
  picture.Resize(4, 3);  // 24-bit
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) picture.ScanLine(y)[3 * x] = static_cast<uint8_t>(x + 1);
  TBitmap mask;
  mask.Resize(2, 2);  // smaller than the picture
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) mask.ScanLine(y)[3 * x] = 255;
  TABitmap dst;
  MergeAlphaMask(picture, mask, dst);
  ASSERT_EQ(dst.Width(), 4);
  ASSERT_EQ(dst.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(dst.GetPixelAlpha(x, y), (x < 2 && y < 2) ? 255 : 0) << x << "," << y;
      EXPECT_EQ(dst.ScanLine(y)[4 * x], x + 1);
    }
  TBitmap grey;
  ToGrey8(picture, grey);
  EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(grey.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(grey.ScanLine(2)[3], 4);
}

// A TABitmap is 32 bits a pixel whatever routine it passes through: as the
// destination it takes the grey levels in its colour bytes, as the source it
// gives its blue bytes and keeps its format.
TEST(ABitmap, Grey8KeepsAlphaBitmapsAt32Bits) {
  TABitmap picture(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) picture.Row32(y)[x] = 0x80402000u | static_cast<uint32_t>(10 * x + y);
  TABitmap asDst(1, 1);
  TBitmap& dst = asDst;
  ToGrey8(picture, dst);
  EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf32bit);
  ASSERT_EQ(asDst.PixelFormat(), TPixelFormat::pf32bit);
  ASSERT_EQ(asDst.Width(), 4);
  ASSERT_EQ(asDst.Height(), 3);
  EXPECT_EQ(asDst.Row32(2)[3], 0x00202020u);  // blue 32 of pixel (3, 2) in all colour bytes, opaque
  TBitmap rule;
  ToGrey8(picture, rule);
  ASSERT_EQ(rule.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(rule.ScanLine(2)[3], 32);
  EXPECT_EQ(rule.ScanLine(1)[2], 21);
}

namespace {

// Every instruction set the blits can use on this CPU, lowest first; the
// blits go back to the best one when the test ends.
class EverySimd : public ::testing::Test {
 protected:
  void TearDown() override { SetBlitSimd(DetectedBlitSimd()); }
  template <class Body>
  void ForEachSimd(Body body) {
    for (TBlitSimd level : {TBlitSimd::Scalar, TBlitSimd::Sse2, TBlitSimd::Avx2}) {
      if (level > DetectedBlitSimd()) break;
      SetBlitSimd(level);
      ASSERT_EQ(BlitSimd(), level);
      SCOPED_TRACE("instruction set " + std::to_string(static_cast<int>(level)));
      body();
      if (HasFatalFailure()) return;
    }
  }
};

TABitmap Random(int w, int h, std::mt19937& rng) {
  TABitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < static_cast<int>(b.Stride()); ++i) b.ScanLine(y)[i] = static_cast<uint8_t>(rng());
  return b;
}

// DrawAlpha, and DrawAlphaFade at each of the opacities, of the whole source
// at (dx, dy) against the formulas.
void ExpectTransparencyBlits(const TABitmap& src, const TABitmap& dst, int dx, int dy, const std::vector<int>& ops,
                             const std::string& at) {
  const int w = src.Width(), h = src.Height();
  TABitmap out;
  out.Assign(dst);
  DrawAlpha(src, dx, dy, w, h, 0, 0, out);
  ExpectSame(out, Reference(src, dst, dx, dy, w, h, 0, 0, AlphaByte), "DrawAlpha " + at);
  for (int op : ops) {
    if (::testing::Test::HasFatalFailure()) return;
    out.Assign(dst);
    DrawAlphaFade(src, dx, dy, w, h, 0, 0, out, static_cast<uint8_t>(op));
    auto fade = [op](int s, int d, int t) { return AlphaFadeByte(s, d, t, op); };
    ExpectSame(out, Reference(src, dst, dx, dy, w, h, 0, 0, fade), "DrawAlphaFade " + std::to_string(op) + " " + at);
  }
}

}  // namespace

// Every transparency under every opacity, and sprite-like runs at every row
// length, through each instruction set; destination corners 0 to 8 move the
// rows against the vector loops' alignment.
TEST_F(EverySimd, TransparencyBlitsGiveTheFormulasBytes) {
  std::mt19937 rng(29);
  TABitmap every = Random(256, 8, rng), dst = Random(264, 8, rng);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 256; ++x) every.ScanLine(y)[4 * x + 3] = static_cast<uint8_t>(x + 31 * y);
  std::vector<int> everyOpacity(256);
  std::iota(everyOpacity.begin(), everyOpacity.end(), 0);
  std::vector<TABitmap> sprites;
  for (int w = 1; w <= 40; ++w) {
    sprites.emplace_back(w, 3);
    FillSpriteLike(sprites.back(), rng);
  }
  ForEachSimd([&] {
    for (int dx : {0, 3}) ExpectTransparencyBlits(every, dst, dx, 0, everyOpacity, "every T at " + std::to_string(dx));
    for (const TABitmap& src : sprites)
      for (int dx = 0; dx <= 8 && !HasFatalFailure(); ++dx)
        ExpectTransparencyBlits(src, dst, dx, 1, {0, 100, 254, 255},
                                "w " + std::to_string(src.Width()) + " at " + std::to_string(dx));
  });
}

// Every opacity of the constant blend, and beyond it where only the low 16
// bits count; the keyed copy with key pixels scattered through the runs.
TEST_F(EverySimd, ConstantAndKeyedBlitsGiveTheFormulasBytes) {
  std::mt19937 rng(31);
  TABitmap src = Random(40, 3, rng), dst = Random(48, 3, rng);
  // Green key pixels, alone and in runs, with any fourth byte.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 40; ++x)
      if (rng() % 3 == 0 || (x >= 16 && x < 32 && y == 1)) {
        uint8_t* p = src.ScanLine(y) + 4 * x;
        p[0] = 0, p[1] = 255, p[2] = 0;
      }
  const uint32_t green = 0x00FF00;
  std::vector<int> opacities(257);
  std::iota(opacities.begin(), opacities.end(), 0);
  opacities.insert(opacities.end(), {257, 300, 0x10080, 65535, -1});
  ForEachSimd([&] {
    for (int w = 1; w <= 40; ++w)
      for (int dx = 0; dx <= 8; ++dx) {
        const std::string at = "w " + std::to_string(w) + " at " + std::to_string(dx);
        TABitmap out;
        out.Assign(dst);
        // The source's right part: its rows end where the source ends.
        const int sx = src.Width() - w;
        CopyKeyed(src, dx, 0, w, 3, sx, 0, out, RGB(0, 255, 0));
        // over a fill first, in one pass: the key pixels take the fill
        TABitmap filled;
        filled.Assign(dst);
        CopyKeyedOverFill(src, dx, 0, w, 3, sx, 0, filled, RGB(0, 255, 0), RGB(1, 2, 3));
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < dst.Width(); ++x) {
            uint32_t s = src.Row32(y)[x - dx < 0 || x - dx >= w ? 0 : sx + x - dx] & 0xFFFFFFu;
            uint32_t d = dst.Row32(y)[x];
            const bool outside = x < dx || x - dx >= w;
            uint32_t want = outside || s == green ? d : s;
            ASSERT_EQ(out.Row32(y)[x], want) << "CopyKeyed " << at << " pixel " << x << "," << y;
            want = outside ? d : s == green ? 0x010203u : s;
            ASSERT_EQ(filled.Row32(y)[x], want) << "CopyKeyedOverFill " << at << " pixel " << x << "," << y;
          }
      }
    // As wide as both bitmaps, from a lower row and cut at the bottom: rows
    // that follow each other.
    TABitmap wide = Random(40, 4, rng), out;
    out.Assign(wide);
    CopyKeyed(src, 0, 2, 40, 5, 0, 1, out, RGB(0, 255, 0));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 40; ++x) {
        uint32_t s = y < 2 ? 0 : src.Row32(y - 1)[x] & 0xFFFFFFu, d = wide.Row32(y)[x];
        ASSERT_EQ(out.Row32(y)[x], y < 2 || s == green ? d : s) << "CopyKeyed whole rows, pixel " << x << "," << y;
      }
    out.Assign(wide);
    CopyKeyedOverFill(src, 0, 2, 40, 5, 0, 1, out, RGB(0, 255, 0), RGB(1, 2, 3));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 40; ++x) {
        uint32_t s = y < 2 ? 0 : src.Row32(y - 1)[x] & 0xFFFFFFu, d = wide.Row32(y)[x];
        ASSERT_EQ(out.Row32(y)[x], y < 2 ? d : s == green ? 0x010203u : s)
            << "CopyKeyedOverFill whole rows, pixel " << x << "," << y;
      }
    for (int a : opacities) {
      const uint16_t a16 = static_cast<uint16_t>(a);
      auto blend = [a16](int s, int d, int) {
        return static_cast<uint16_t>(s * a16 + d * static_cast<uint16_t>(256 - a16)) >> 8;
      };
      for (int dx : {0, 1, 5}) {
        TABitmap out;
        out.Assign(dst);
        BlendConst(src, dx, 0, 40, 3, 0, 0, out, a);
        ExpectSame(out, Reference(src, dst, dx, 0, 40, 3, 0, 0, blend), "BlendConst " + std::to_string(a));
      }
    }
  });
}

// The fastest set against the formulas on every source byte, destination
// byte and transparency: the two blits every sprite goes through.
TEST(ABitmap, TransparencyBlitsExhaustively) {
  TABitmap src(256, 256), dst(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* s = src.ScanLine(y) + 4 * x;
      s[0] = s[1] = s[2] = static_cast<uint8_t>(x);
      std::fill_n(dst.ScanLine(y) + 4 * x, 4, static_cast<uint8_t>(y));
    }
  for (int t = 0; t < 256; ++t) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) src.ScanLine(y)[4 * x + 3] = static_cast<uint8_t>(t);
    TABitmap alpha, fade;
    alpha.Assign(dst);
    fade.Assign(dst);
    DrawAlpha(src, 0, 0, 256, 256, 0, 0, alpha);
    DrawAlphaFade(src, 0, 0, 256, 256, 0, 0, fade, 255);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint8_t *a = alpha.ScanLine(y) + 4 * x, *f = fade.ScanLine(y) + 4 * x;
        for (int k = 0; k < 4; ++k) {
          const int s = k < 3 ? x : t;
          // Asserting only on a mismatch keeps sixteen million checks quick.
          if (a[k] != AlphaByte(s, y, t) || f[k] != AlphaFadeByte(s, y, t, 255)) {
            ASSERT_EQ(a[k], AlphaByte(s, y, t)) << "DrawAlpha s " << s << " d " << y << " T " << t;
            ASSERT_EQ(f[k], AlphaFadeByte(s, y, t, 255)) << "DrawAlphaFade s " << s << " d " << y << " T " << t;
          }
        }
      }
  }
}
