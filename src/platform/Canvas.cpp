/*
 * Fills rectangles and draws text into 24 or 32 bit pictures, clipped to their edges; 8 bit
 * pictures are left alone. Both operations write pixels through Put, which mixes a colour in by
 * coverage. Text is laid out by LayoutText, which hands glyph images to a sink, or only measures
 * when given none.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace {

// Coverage 0..255 of the colour over a pixel.
void Put(uint8_t* p, int bpp, TColorBytes c, int cover) {
  if (cover >= 255) {
    p[0] = c.b, p[1] = c.g, p[2] = c.r;
  } else {
    int keep = 255 - cover;
    // Adding 127 rounds to nearest: 200 over 100 at coverage 128 gives (25600 + 12700 + 127) / 255
    // = 150.
    p[0] = static_cast<uint8_t>((c.b * cover + p[0] * keep + 127) / 255);
    p[1] = static_cast<uint8_t>((c.g * cover + p[1] * keep + 127) / 255);
    p[2] = static_cast<uint8_t>((c.r * cover + p[2] * keep + 127) / 255);
  }
  if (bpp == 4) p[3] = 0;
}

}  // namespace

TSize TCanvas::TextExtent(std::string_view text) const { return LayoutText(Font, text, Antialias(), nullptr); }

void TCanvas::FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int bpp = bmp_.BytesPerPixel();
  if (bpp < 3) return;
  x1 = std::max<int64_t>(x1, 0), y1 = std::max<int64_t>(y1, 0);
  // The right and bottom edges are exclusive; an empty or reversed rectangle draws nothing.
  x2 = std::min<int64_t>(x2, bmp_.Width()), y2 = std::min<int64_t>(y2, bmp_.Height());
  if (x1 >= x2) return;
  TColorBytes c = SplitColor(Brush.Color);
  for (int64_t y = y1; y < y2; ++y) {
    uint8_t* row = bmp_.ScanLine(static_cast<int>(y));
    for (int64_t x = x1; x < x2; ++x) Put(row + x * bpp, bpp, c, 255);
  }
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  int bpp = bmp_.BytesPerPixel();
  if (bpp < 3 || bmp_.Empty()) return;
  const int bw = bmp_.Width(), bh = bmp_.Height();
  const TColorBytes c = SplitColor(Font.Color);
  TTextMetrics m;
  TGlyphSink sink = [&](int gx, int gy, const TGlyphImage& g) {
    int64_t ox = static_cast<int64_t>(x) + gx, oy = static_cast<int64_t>(y) + gy;
    // Rows and columns outside the picture are skipped within the glyph: at oy = -3 drawing starts
    // with glyph row 3.
    int64_t r0 = std::max<int64_t>(0, -oy), r1 = std::min<int64_t>(g.height, bh - oy);
    int64_t c0 = std::max<int64_t>(0, -ox), c1 = std::min<int64_t>(g.width, bw - ox);
    for (int64_t r = r0; r < r1; ++r) {
      const uint8_t* cov = g.coverage + r * g.width;
      uint8_t* row = bmp_.ScanLine(static_cast<int>(oy + r));
      for (int64_t k = c0; k < c1; ++k)
        if (cov[k]) Put(row + (ox + k) * bpp, bpp, c, cov[k]);
    }
  };
  // The background goes down before the glyphs, which it would otherwise cover.
  if (Brush.Style == TBrushStyle::bsSolid) {
    TSize cell = TextExtent(text);
    FillRect(x, y, int64_t(x) + cell.cx, int64_t(y) + cell.cy);
  }
  TSize ext = LayoutText(Font, text, Antialias(), &sink, &m);
  int64_t lineX2 = static_cast<int64_t>(x) + ext.cx;
  auto line = [&](int64_t top) {
    for (int r = 0; r < m.lineThickness; ++r) {
      int64_t yy = top + r;
      // Text ending left of the picture is skipped before ScanLine, which would unshare the pixels
      // for nothing.
      if (yy < 0 || yy >= bh || lineX2 <= std::max(x, 0)) continue;
      uint8_t* row = bmp_.ScanLine(static_cast<int>(yy));
      for (int64_t xx = std::max(x, 0); xx < std::min<int64_t>(lineX2, bw); ++xx) Put(row + xx * bpp, bpp, c, 255);
    }
  };
  // Offsets count from the baseline, down for the underline and up for the strike: y 10, ascent
  // 12, position 2 and thickness 1 put the underline at row 24.
  if (Font.Style & fsUnderline) line(int64_t(y) + m.ascent + m.underlinePos - m.lineThickness / 2);
  if (Font.Style & fsStrikeOut) line(int64_t(y) + m.ascent - m.strikePos - m.lineThickness / 2);
}
