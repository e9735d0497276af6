#pragma once
// The cells of an area picture: the 4-connected runs of pixels between its
// border lines, each numbered once, so that filling cells from seed points
// becomes a colour per cell and one pass over the picture.
#include <cstdint>
#include <vector>

#include "framework/ABitmap.h"
#include "strategy/MapDrawOps.h"

class TAreaCells {
 public:
  static constexpr int kNone = -1;

  // Numbers the cells of Picture (the work buffers grow once, here).
  void Build(const TABitmap& Picture, uint32_t Border = kAreaBorder);
  bool Built() const { return width_ > 0; }
  int Count() const { return static_cast<int>(source_.size()); }
  // The cell under a point; kNone outside the picture or on a border.
  int CellAt(int X, int Y) const;
  // One colour for the whole cell: a fill from any of its points colours all of it.
  bool Plain(int Cell) const { return plain_[static_cast<std::size_t>(Cell)] != 0; }
  uint32_t Source(int Cell) const { return source_[static_cast<std::size_t>(Cell)]; }
  // The colour a plain cell shows after a fill in Colour, from Now: a fill
  // stops at pixels already of its colour, and a cell of the border's colour
  // is a border itself.
  uint32_t AfterFill(uint32_t Now, uint32_t Colour) const;
  // A fill from (X, Y) in Colour played on Colours (a colour per cell); false
  // when the point lies in a cell of more than one colour, whose fill is the caller's.
  bool PlayFill(int X, int Y, uint32_t Colour, std::vector<uint32_t>& Colours) const;
  // The smallest rectangle holding a cell's spans, as x0, y0, x1, y1 (ends excluded).
  struct TBounds {
    int x0, y0, x1, y1;
  };
  TBounds Bounds(int Cell) const;
  // Dst := Picture with every plain cell in Colours[cell] (transparency
  // bytes kept); borders and the other cells as Picture has them.
  void Paint(const TABitmap& Picture, const std::vector<uint32_t>& Colours, TABitmap& Dst) const;
  // Dst painted with Was: the plain cells whose colour is not Was's take Colours'.
  void Recolour(const std::vector<uint32_t>& Colours, const std::vector<uint32_t>& Was, TABitmap& Dst) const;
  // Each(start, end) for every run of a plain cell's pixels, as offsets into
  // the picture's pixels (its rows are one contiguous block).
  template <typename Each>
  void ForEachSpan(int Cell, Each each) const {
    const std::size_t c = static_cast<std::size_t>(Cell);
    const TSpan* span = spans_.data() + cellSpans_[c];
    // the spans read once: the caller's writes cannot reach them, and its rows vectorise
    for (const TSpan* const end = spans_.data() + cellSpans_[c + 1]; span != end; ++span)
      each(span->start, span->start + span->length);
  }

 private:
  int width_ = 0, height_ = 0;
  uint32_t border_ = kAreaBorder;
  // a run of a row that lies in one plain cell
  struct TSpan {
    uint32_t start, length;
  };
  std::vector<int32_t> cell_;  // per pixel
  std::vector<TSpan> spans_;   // by cell
  std::vector<uint32_t> cellSpans_;  // per cell and one more: where its spans begin
  std::vector<uint32_t> source_;  // per cell: its first pixel's colour
  std::vector<uint8_t> plain_;    // per cell

  void PaintCell(int32_t Cell, uint32_t Colour, uint32_t* Pixels) const;
};
