#pragma once
// The picture operations the map repaint is made of. They work on 32-bit
// pictures in place and never allocate once their work buffers have grown to
// the picture's size.
#include <cstdint>
#include <vector>

#include "framework/ABitmap.h"

// The colour of the lines that separate the areas of the area picture.
constexpr uint32_t kAreaBorder = 0x010101;

// Pixels of a colour as a 32-bit picture holds them (transparency byte 0).
constexpr uint32_t PixelOf(TColor c) {
  return (static_cast<uint32_t>(c & 0xFF) << 16) | (static_cast<uint32_t>(c) & 0xFF00) |
         ((static_cast<uint32_t>(c) >> 16) & 0xFF);
}

// A flood fill that stops at the border colour, as a canvas fill in border
// mode does (4-connected). The span stack is kept between fills.
class TAreaFill {
 public:
  // Fills from (x, y) with `colour`; a seed outside the picture or on the
  // border does nothing.
  void Fill(TABitmap& bmp, int x, int y, uint32_t colour, uint32_t border = kAreaBorder);
  std::size_t StackCapacity() const { return stack_.capacity(); }

 private:
  struct TSeed {
    int32_t x, y;
  };
  std::vector<TSeed> stack_;
};

// The colour bytes of Src combined into Dst of the same size (the smaller
// common part otherwise); Dst's transparency bytes stay.
void OrColours(const TABitmap& src, TABitmap& dst);
void AndColours(const TABitmap& src, TABitmap& dst);
// Dst := Src's size, format and pixels (shared until either is drawn on).
void CopyPixels(const TABitmap& src, TABitmap& dst);

// The click map's value at a map pixel: the area index, or -1 for no area
// (a quotient of 0 or above 88, or an area at or past the table's end).
int ClickMapArea(uint32_t rgb, int areaCount);

// The distance written on an area of the reach overlay: far areas count in
// steps of 150.
constexpr int ReachLabel(int distance) { return distance > 150 ? distance / 150 + 1 : distance; }
