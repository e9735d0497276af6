#pragma once
// A canvas over a 24- or 32-bit bitmap: text output and extent with a font,
// and the brush that fills behind text. Writing a pixel sets its byte 3 to 0
// on 32-bit bitmaps, as GDI output does.
#include <cstdint>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Font.h"

enum class TBrushStyle : uint8_t { bsSolid, bsClear };

struct TBrush {
  TBrushStyle Style = TBrushStyle::bsSolid;
  TColor Color = clWhite;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bmp) : bmp_(bmp) {}

  TFont Font;
  TBrush Brush;

  // Shift-JIS text; the extent is the advances' sum by the cell height.
  TSize TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }
  // Top-left of the text cell at (x, y); a solid brush fills the cell first.
  // Only pixels inside the bitmap are written.
  void TextOut(int x, int y, std::string_view text);
  // Pixels x1..x2-1, y1..y2-1 in the brush colour.
  void FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

 private:
  bool Antialias() const { return Font.Quality == TFontQuality::fqAntialiased; }
  TBitmap& bmp_;
};
