/*
 * Thin helpers over the bitmap routines, plus line drawing that writes pixels directly. The line
 * helpers clip to the bitmap themselves, so callers may pass corners outside it or in either
 * order.
 */
#include "framework/DrawHelpers.h"

#include "framework/ABitmapEtcs.h"

#include <algorithm>
#include <cstring>

void DrawBitmapAt(TABitmap& Dest, int X, int Y, const TABitmap& Src) {
  DrawAlpha(Src, X, Y, Src.Width(), Src.Height(), 0, 0, Dest);
}

void DrawDigits(TABitmap& Dest, int X, int Y, const TABitmap& Strip, std::string_view Text) {
  static constexpr std::string_view kCells = " 0123456789+-x/:";
  int cw = Strip.Width() / 16;
  // A strip narrower than 16 pixels has no usable cells.
  if (cw <= 0) return;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    std::size_t cell = kCells.find(Text[i]);
    if (cell == std::string_view::npos) continue;
    // The position comes from the index in Text, so a skipped character still takes up its width.
    // With a strip 160 wide, a '7' at index 1 is read from x = 80 and drawn at X + 10.
    DrawAlpha(Strip, X + static_cast<int>(i) * cw, Y, cw, Strip.Height(), static_cast<int>(cell) * cw, 0, Dest);
  }
}

void TileBitmap(TABitmap& Dest, const TABitmap& Tile) {
  // The loops step by the tile's size; a step of zero would never end.
  if (!HasPixels(Tile) || Tile.Height() <= 0) return;
  for (int y = 0; y < Dest.Height(); y += Tile.Height())
    for (int x = 0; x < Dest.Width(); x += Tile.Width())
      CopyRect(Tile, x, y, Tile.Width(), Tile.Height(), 0, 0, Dest);
}

namespace {

void HLine(TABitmap& b, int x1, int x2, int y, uint32_t px) {
  if (y < 0 || y >= b.Height()) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  // A line wholly outside leaves x1 above x2, and the loop draws nothing.
  x2 = std::min(x2, b.Width() - 1);
  for (int x = x1; x <= x2; ++x) b.Row32(y)[x] = px;
}

void VLine(TABitmap& b, int x, int y1, int y2, uint32_t px) {
  if (x < 0 || x >= b.Width()) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, b.Height() - 1);
  for (int y = y1; y <= y2; ++y) b.Row32(y)[x] = px;
}

}  // namespace

void DrawFrameRect(TABitmap& Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
  TColor c = ColorToRGB(Color);
  uint32_t px = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  HLine(Canvas, X1, X2, Y1, px);
  VLine(Canvas, X2, Y1, Y2, px);
  HLine(Canvas, X1, X2, Y2, px);
  VLine(Canvas, X1, Y1, Y2, px);
}

void DrawEffectText(int Kind, TColor EdgeColor, TABitmap& Dest, int X, int Y, const TFont& Font, std::string_view Text) {
  DrawTextFx(Kind, X, Y, Text, Font, EdgeColor, Dest);
}
