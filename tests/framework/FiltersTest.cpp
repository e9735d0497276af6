/*
 * Runs the in-place 32-bit bitmap filters on tiny images and compares exact bytes. One and At move
 * single pixels in and out as four-byte arrays, so a comparison covers the transparency byte along
 * with the colours. The rectangle test checks clipping against a copy of the original, and the
 * last test checks the conversion of a 24-bit bitmap.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "framework/ABitmapFilters32.h"

namespace {

using Px = std::array<uint8_t, 4>;  // blue, green, red, transparency

// Builds a 1x1 bitmap; the four bytes go in unchanged, in the order of Px.
TABitmap One(const Px& p) {
  TABitmap b(1, 1);
  std::memcpy(b.ScanLine(0), p.data(), 4);
  return b;
}

Px At(const TABitmap& b, int x = 0, int y = 0) {
  Px p;
  std::memcpy(p.data(), b.ScanLine(y) + 4 * x, 4);
  return p;
}

}  // namespace

// Brightness clamps each colour: 100 - 128 gives 0, 200 - 128 gives 72, 200 + 100 gives 255. The
// transparency of 250 in the +100 case would reach 255 if it were treated as a colour, so it shows
// that the fourth byte is left alone.
TEST(Filters, PerPixelTable) {
  struct Case {
    const char* name;
    void (*apply)(TABitmap&);
    Px in, want;
  } cases[] = {
      {"brightness -128", [](TABitmap& b) { Brightness(b, -128); }, {100, 200, 128, 33}, {0, 72, 0, 33}},
      {"brightness +100", [](TABitmap& b) { Brightness(b, 100); }, {100, 200, 0, 250}, {200, 255, 100, 250}},
      {"brightness 0", [](TABitmap& b) { Brightness(b, 0); }, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"grey", [](TABitmap& b) { GreyScale(b); }, {10, 20, 31, 9}, {20, 20, 20, 9}},
      {"invert", [](TABitmap& b) { InvertRect(0, 0, 1, 1, b); }, {0, 100, 255, 7}, {255, 155, 0, 7}},
      // L = 255 and the ramps' top for white; 0 for black.
      {"duotone white", [](TABitmap& b) { Duotone(b, 128, 128, 128); }, {255, 255, 255, 1}, {253, 253, 253, 1}},
      {"duotone black", [](TABitmap& b) { Duotone(b, 128, 128, 128); }, {0, 0, 0, 2}, {0, 0, 0, 2}},
      // Greys of L 128 and 200 through the grey ramp: 127 and 198.
      {"duotone 128", [](TABitmap& b) { Duotone(b, 128, 128, 128); }, {128, 128, 128, 3}, {127, 127, 127, 3}},
      {"duotone 200", [](TABitmap& b) { Duotone(b, 128, 128, 128); }, {200, 200, 200, 4}, {198, 198, 198, 4}},
      // Luma 100 of pure red 255 ((77 * 255) shr 8 = 76) through a sepia ramp:
      // red (200 * 76) shr 7 = 118, green (100 * 76) shr 7 = 59, blue (50 * 76) shr 7 = 29.
      {"duotone sepia", [](TABitmap& b) { Duotone(b, 200, 100, 50); }, {0, 0, 255, 5}, {29, 59, 118, 5}},
      // White through the same ramp tops out at 253 in every channel.
      {"duotone sepia white", [](TABitmap& b) { Duotone(b, 200, 100, 50); }, {255, 255, 255, 6}, {253, 253, 253, 6}},
  };
  for (const auto& c : cases) {
    TABitmap b = One(c.in);
    c.apply(b);
    EXPECT_EQ(At(b), c.want) << c.name;
  }
}

TEST(Filters, InvertRectangles) {
  TABitmap b(6, 4), orig;
  // The largest value is 3 * 31 + 23 * 7 = 254, so nothing wraps, and neighbouring bytes differ,
  // the transparency ones included.
  for (int y = 0; y < 4; ++y)
    for (int i = 0; i < 24; ++i) b.ScanLine(y)[i] = static_cast<uint8_t>(y * 31 + i * 7);
  orig.Assign(b);
  // In order: inside the bitmap, covering it on all sides, clipped to columns 4-5 and rows 2-3,
  // zero width, wholly right of the six columns, and ending at x = 0, which is exclusive and so
  // touches nothing.
  const int rects[][4] = {{1, 1, 2, 2}, {-3, -3, 100, 100}, {4, 2, 10, 10}, {0, 0, 0, 3}, {7, 0, 2, 2}, {-5, 0, 5, 4}};
  for (const auto& r : rects) {
    std::string what = std::to_string(r[0]) + "," + std::to_string(r[1]) + " " + std::to_string(r[2]) + "x" +
                       std::to_string(r[3]);
    InvertRect(r[0], r[1], r[2], r[3], b);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        // Needs no clipping of its own, since x and y run only over pixels that exist.
        bool inside = x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
        Px got = At(b, x, y), was = At(orig, x, y);
        EXPECT_EQ(got[3], was[3]) << what;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], inside ? 255 - was[k] : was[k]) << what << " at " << x << "," << y;
      }
    // 255 - (255 - v) is v, so the second call must also bring the bitmap back to its start for
    // the next rectangle.
    InvertRect(r[0], r[1], r[2], r[3], b);  // twice restores
    EXPECT_EQ(std::memcmp(b.Bits(), orig.Bits(), orig.Stride() * 4), 0) << what;
  }
}

TEST(Filters, BrightnessMakes32Bit) {
  TABitmap b(2, 2);
  // An amount of 0 changes no colour, so the test isolates the format: the conversion must happen
  // even when there is nothing to brighten.
  b.SetPixelFormat(TPixelFormat::pf24bit);
  Brightness(b, 0);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf32bit);
}
