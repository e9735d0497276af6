/*
 * Draws text into small bitmaps and compares the resulting pixels, so that clipping, blending, the
 * transparency byte, glyph caching and the effect kinds are held to exact results. A table puts
 * the drawing routines behind one signature, which lets the same positions and empty strings run
 * through each of them. Filled supplies a uniform background and Same compares whole buffers.
 * Tests of the shaking effect need a test clock in place before they draw, since the offset comes
 * from the tick.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "platform/Canvas.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "platform/Tick.h"

namespace {

// A negative height is the em size in pixels, a positive one the cell height. The default colour
// has three different channels, so a swap of red and blue would show.
TFont Gothic(int height = -16, TColor color = RGB(200, 30, 60)) {
  TFont f;
  f.Name = u8"ＭＳ ゴシック"_sj;
  f.Height = height;
  f.Color = color;
  return f;
}

// v fills the three colour bytes and t the fourth, the one GetPixelAlpha reads.
TABitmap Filled(int w, int h, uint8_t v, uint8_t t) {
  TABitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.ScanLine(y) + 4 * x;
      p[0] = p[1] = p[2] = v;
      p[3] = t;
    }
  return b;
}

bool Same(const TABitmap& a, const TABitmap& b) {
  // The sizes must match before memcmp runs, because the byte count comes from a alone. The fourth
  // byte of each pixel counts too.
  return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Bits(), b.Bits(), a.Stride() * a.Height()) == 0;
}

using Draw = std::function<void(TABitmap&, int, int, const std::string&)>;

struct Routine {
  const char* name;
  Draw draw;
};

Routine Routines[] = {
    {"AA", [](TABitmap& d, int x, int y, const std::string& s) { DrawTextAA(d, x, y, Gothic(), s); }},
    {"Solid", [](TABitmap& d, int x, int y, const std::string& s) { DrawTextSolid(d, x, y, Gothic(), s); }},
    {"Fx1", [](TABitmap& d, int x, int y, const std::string& s) { DrawTextFx(1, x, y, s, Gothic(), clWhite, d); }},
    {"Fx2", [](TABitmap& d, int x, int y, const std::string& s) { DrawTextFx(2, x, y, s, Gothic(), clWhite, d); }},
    {"Fx5", [](TABitmap& d, int x, int y, const std::string& s) { DrawTextFx(5, x, y, s, Gothic(), clWhite, d); }},
};

}  // namespace

TEST(Text, FacesAndExtent) {
  // canonical resolves symbolic links, so the name compared is that of the real font file.
  auto file = [](const TFont& f) { return std::filesystem::canonical(FontFileFor(f)).filename().string(); };
  EXPECT_EQ(file(Gothic()), "ipag.ttf");
  TFont p = Gothic();
  p.Name = u8"ＭＳ Ｐゴシック"_sj;
  EXPECT_EQ(file(p), "ipagp.ttf");
  TFont other = Gothic();
  other.Name = "No Such Face";
  // An unknown face still gets some font file.
  EXPECT_FALSE(FontFileFor(other).empty());

  TABitmap b(4, 4);
  TCanvas c(b);
  c.Font = Gothic();
  TSize one = c.TextExtent(u8"Ａ"_sj), two = c.TextExtent(u8"ＡＢ"_sj);
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(two.cy, one.cy);
  EXPECT_GE(one.cy, 16);  // an em of 16 pixels plus the leading
  c.Font.Height = 20;     // a cell height
  EXPECT_EQ(c.TextExtent(u8"Ａ"_sj).cy, 20);
  // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels, stored as a negative em height.
  c.Font.SetSize(9);
  EXPECT_EQ(c.Font.Height, -12);
  EXPECT_EQ(c.Font.Size(), 9);
  // Undecodable bytes draw a substitute and the text goes on after them.
  c.Font = Gothic();
  int ab = c.TextWidth("AB");
  // The literal is in two pieces because A and B are hex digits and would otherwise join the \xFF
  // escape.
  EXPECT_GT(c.TextWidth("\xFF" "AB"), ab);
  // 0x81 is a lead byte with no trail byte after it; the cut character still takes up width.
  EXPECT_GT(c.TextWidth("A\x81"), c.TextWidth("A"));
}

// Drawing into a small bitmap must equal the same window of a large one: the
// edges cut the text and move nothing. Under AddressSanitizer this also shows
// that no routine writes outside the small bitmap.
TEST(Text, EdgesCutTheText) {
  TTestClock clock;  // the shaking kinds seed from the tick: the same shake twice
  const std::string text = u8"あいう漢字ABC"_sj;
  const int ox = 60, oy = 40, w = 50, h = 20;
  // The positions lie inside, across the top left and bottom right corners, and beyond the edges:
  // {w, 0} and {0, h} start on the first column and row outside.
  const int spots[][2] = {{0, 0}, {30, 8}, {-9, -6}, {-1, 0}, {45, 15}, {w, 0}, {0, h}, {-500, 0}};
  for (const auto& r : Routines)
    for (const auto& s : spots) {
      TABitmap big = Filled(200, 120, 90, 77), small = Filled(w, h, 90, 77);
      // The small bitmap corresponds to the window at (60, 40) of the large one. Text at (-9, -6)
      // therefore starts at (51, 34) here, where the large bitmap does not cut its start.
      r.draw(big, s[0] + ox, s[1] + oy, text);
      r.draw(small, s[0], s[1], text);
      TABitmap window(w, h);
      for (int y = 0; y < h; ++y) std::memcpy(window.ScanLine(y), big.ScanLine(y + oy) + 4 * ox, 4 * w);
      EXPECT_TRUE(Same(window, small)) << r.name << " at " << s[0] << "," << s[1];
    }
  // Far corners draw nothing and stay clear of overflow.
  for (const auto& r : Routines) {
    TABitmap b = Filled(w, h, 90, 77), before = b;
    r.draw(b, INT_MAX, INT_MAX, text);
    r.draw(b, INT_MIN, INT_MIN, text);
    EXPECT_TRUE(Same(b, before)) << r.name;
  }
}

TEST(Text, TransparencyByte) {
  const std::string text = u8"漢字"_sj;
  TABitmap aa = Filled(60, 30, 255, 77);
  DrawTextAA(aa, 2, 2, Gothic(), text);
  TABitmap solid = Filled(60, 30, 255, 77);
  DrawTextSolid(solid, 2, 2, Gothic(), text);
  int aaInked = 0, solidInked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      EXPECT_EQ(aa.GetPixelAlpha(x, y), 77);
      if (aa.GetPixelColor(x, y) != RGB(255, 255, 255)) ++aaInked;
      bool inked = solid.GetPixelColor(x, y) != RGB(255, 255, 255);
      if (inked) {
        ++solidInked;
        EXPECT_EQ(solid.GetPixelColor(x, y), RGB(200, 30, 60));  // full colour, never blended
      }
      // The solid routine clears the fourth byte exactly where it puts ink, while the blended one
      // above leaves 77 everywhere.
      EXPECT_EQ(solid.GetPixelAlpha(x, y), inked ? 0 : 77);
    }
  EXPECT_GT(aaInked, 20);
  EXPECT_GT(solidInked, 20);
  // Over a destination already in the font colour even full coverage keeps it.
  TABitmap same(60, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      uint8_t* p = same.ScanLine(y) + 4 * x;
      // Bytes run blue, green, red, so this is RGB(200, 30, 60).
      p[0] = 60, p[1] = 30, p[2] = 200;
    }
  TABitmap before = same;
  // Blending a colour with itself must give it back at partial coverage as well; a rounding loss
  // of one would fail the comparison.
  DrawTextAA(same, 0, 0, Gothic(), text);
  EXPECT_TRUE(Same(same, before));
}

TEST(Text, GlyphsAreCached) {
  TABitmap b = Filled(200, 40, 255, 0);
  const std::string text = u8"キャッシュ済みの文字"_sj;
  DrawTextAA(b, 0, 0, Gothic(), text);
  DrawTextSolid(b, 0, 20, Gothic(), text);
  std::size_t after = RasterisedGlyphCount();
  // The same characters go to other positions, so an unchanged count shows that a cached glyph
  // serves any of these positions.
  DrawTextAA(b, 3, 1, Gothic(), text);
  DrawTextSolid(b, 5, 21, Gothic(), text);
  EXPECT_EQ(RasterisedGlyphCount(), after);
}

TEST(Text, NothingToDraw) {
  for (const auto& r : Routines) {
    TABitmap b = Filled(40, 20, 90, 77), before = b;
    r.draw(b, 0, 0, "");
    EXPECT_TRUE(Same(b, before)) << r.name;
  }
  // These kinds draw nothing at all; they do not fall back to plain text.
  for (int kind : {-1, 6, 7, 100}) {
    TABitmap b = Filled(40, 20, 90, 77), before = b;
    DrawTextFx(kind, 0, 0, u8"漢字"_sj, Gothic(), clWhite, b);
    EXPECT_TRUE(Same(b, before)) << kind;
  }
}

TEST(Text, ShakeStaysWithinAThirdOfTheSize) {
  // 12 points: offsets 0 to 3 to the right and down.
  for (uint32_t tick = 0; tick < 40; ++tick) {
    TTestClock clock(tick * 977);
    TABitmap plain = Filled(60, 30, 0, 0), shaken = Filled(60, 30, 0, 0);
    DrawTextSolid(plain, 10, 5, Gothic(), u8"口"_sj);
    DrawTextFx(5, 10, 5, u8"口"_sj, Gothic(), clWhite, shaken);
    bool found = false;
    // The shift is not known in advance, so the plain glyph is drawn at up to 4 * 4 = 16 offsets
    // until one equals the shaken picture.
    for (int dy = 0; dy < 4 && !found; ++dy)
      for (int dx = 0; dx < 4 && !found; ++dx) {
        TABitmap moved = Filled(60, 30, 0, 0);
        DrawTextSolid(moved, 10 + dx, 5 + dy, Gothic(), u8"口"_sj);
        found = Same(moved, shaken);
      }
    EXPECT_TRUE(found) << tick;
  }
}

TEST(Text, OutlineUnderText) {
  // Kind 1 draws the edge colour around the glyphs and the text colour on top.
  TABitmap b = Filled(60, 30, 0, 0);
  const TColor edge = RGB(255, 255, 255);
  DrawTextFx(1, 1, 1, u8"口"_sj, Gothic(), edge, b);
  TABitmap plain = Filled(60, 30, 0, 0);
  DrawTextSolid(plain, 1, 1, Gothic(), u8"口"_sj);
  int edges = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      // The background is black, so a non-zero pixel in the plain drawing is glyph ink. Both
      // drawings start at (1, 1), which also shows that the outline does not move the text.
      if (plain.GetPixelColor(x, y) != 0) {
        EXPECT_EQ(b.GetPixelColor(x, y), RGB(200, 30, 60));
      }
      if (b.GetPixelColor(x, y) == edge) ++edges;
    }
  EXPECT_GT(edges, 20);
}

// Only the writing of the file is checked; the picture itself is for looking at.
TEST(Text, WritesPicture) {
  TABitmap b = Filled(420, 110, 240, 0);
  TFont f = Gothic(-24, RGB(20, 20, 90));
  DrawTextAA(b, 8, 6, f, u8"独立勢力の進軍　ＡＢＣ abc 123"_sj);
  for (int y = 40; y < 66; ++y)  // a band behind the outlined line
    for (int x = 0; x < 420; ++x) {
      uint8_t* q = b.ScanLine(y) + 4 * x;
      q[0] = 170, q[1] = 110, q[2] = 60;
    }
  TFont p = Gothic(-16, RGB(255, 255, 255));
  p.Name = u8"ＭＳ Ｐゴシック"_sj;
  DrawTextFx(1, 8, 44, u8"縁取りの文字：ヨーロッパ戦線"_sj, p, clBlack, b);
  p.Style = fsBold;
  p.Color = RGB(160, 0, 0);
  DrawTextSolid(b, 8, 72, p, u8"太字の見出し"_sj);
  // The assignment replaces bold, so this line is italic and underlined only, still in the dark
  // red set above.
  p.Style = fsItalic | fsUnderline;
  DrawTextAA(b, 200, 72, p, u8"斜体と下線"_sj);
  auto path = std::filesystem::path(TAVRIN_BINARY_DIR) / "text_aa.png";
  ASSERT_TRUE(WritePng(path, b));
}
