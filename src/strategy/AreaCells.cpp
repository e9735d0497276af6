/*
 * Splits a 32-bit picture into regions bounded by border-coloured pixels, then lets a flood fill
 * be played as one colour change per region instead of pixel by pixel. Build joins row runs with a
 * union-find and fills the tables that the lookups and the painting read, so it has to come first.
 * Colours are compared without their top byte. Regions of mixed colour get a number but no spans,
 * which is why painting passes over them.
 */
#include "strategy/AreaCells.h"

#include <algorithm>

namespace {
constexpr uint32_t kRgb = 0x00FFFFFFu;
}

void TAreaCells::Build(const TABitmap& Picture, uint32_t Border) {
  // The sizes are set again only at the end, so a picture refused below leaves Built false, Count
  // 0 and CellAt giving kNone everywhere.
  width_ = height_ = 0;
  source_.clear();
  plain_.clear();
  if (Picture.PixelFormat() != TPixelFormat::pf32bit || Picture.Empty()) return;
  const int w = Picture.Width(), h = Picture.Height();
  const uint32_t uw = static_cast<uint32_t>(w);
  border_ = Border & kRgb;
  // the runs of each row between border pixels; a run joins the runs above it
  // that share a column, and each set is named after its first run
  std::vector<TSpan> runs;
  std::vector<int32_t> parent;
  auto up = [&](int32_t r) -> int32_t& { return parent[static_cast<std::size_t>(r)]; };
  // Follows parents up to the run that names the set, pointing the runs it stops at to their
  // grandparents so that later walks are shorter.
  auto root = [&](int32_t r) {
    while (up(r) != r) r = up(r) = up(up(r));
    return r;
  };
  std::size_t above = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = Picture.Row32(y);
    const std::size_t first = runs.size();
    for (int x = 0; x < w;) {
      if ((row[x] & kRgb) == border_) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < w && (row[end] & kRgb) != border_) ++end;
      // A start is row times width plus column: at width 10, columns 3 to 6 of row 2 give start
      // 23, length 4. Division and remainder by the width recover both.
      runs.push_back({static_cast<uint32_t>(y) * uw + static_cast<uint32_t>(x), static_cast<uint32_t>(end - x)});
      parent.push_back(static_cast<int32_t>(parent.size()));
      x = end;
    }
    // Both rows are walked left to right. Runs above that end at or before x0 cannot touch this
    // run or a later one, so `a` never moves back; k starts from `a` each time because one run
    // above may touch several below. An end of 5 above and a start of 5 below meet only at a
    // corner and do not join.
    for (std::size_t r = first, a = above; r < runs.size() && y > 0; ++r) {
      const uint32_t x0 = runs[r].start % uw, x1 = x0 + runs[r].length;
      while (a < first && runs[a].start % uw + runs[a].length <= x0) ++a;
      for (std::size_t k = a; k < first && runs[k].start % uw < x1; ++k) {
        const int32_t p = root(static_cast<int32_t>(k)), q = root(static_cast<int32_t>(r));
        // The lower index stays the root, so a root is the earliest run of its set. The numbering
        // below relies on meeting it first.
        parent[static_cast<std::size_t>(std::max(p, q))] = std::min(p, q);
      }
    }
    above = first;
  }
  // cells numbered in the order of their first pixels, as runs come
  cell_.assign(static_cast<std::size_t>(w) * h, kNone);
  std::vector<int32_t> cellOf(runs.size(), kNone);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    int32_t& id = cellOf[static_cast<std::size_t>(root(static_cast<int32_t>(r)))];
    const uint32_t* px = Picture.Row32(static_cast<int>(runs[r].start / uw)) + runs[r].start % uw;
    if (id == kNone) {
      id = static_cast<int32_t>(source_.size());
      source_.push_back(px[0] & kRgb);
      plain_.push_back(1);
    }
    cellOf[r] = id;
    for (uint32_t i = 0; i < runs[r].length; ++i) {
      cell_[runs[r].start + i] = id;
      if ((px[i] & kRgb) != source_[static_cast<std::size_t>(id)]) plain_[static_cast<std::size_t>(id)] = 0;
    }
  }
  // the runs of the plain cells grouped by cell, so that a recolour walks
  // only the cells that change
  std::vector<uint32_t> counts(source_.size() + 1, 0);
  // Counted one place up, so the running sum gives each cell's beginning: 2, 0 and 3 spans become
  // 0, 2, 2, 5. A mixed cell begins and ends at the same place.
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (plain_[static_cast<std::size_t>(cellOf[r])]) ++counts[static_cast<std::size_t>(cellOf[r]) + 1];
  for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
  // Copied before the last loop, which uses counts as write positions and moves them on.
  cellSpans_ = counts;
  spans_.assign(counts.back(), TSpan{});
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (plain_[static_cast<std::size_t>(cellOf[r])]) spans_[counts[static_cast<std::size_t>(cellOf[r])]++] = runs[r];
  width_ = w;
  height_ = h;
}

int TAreaCells::CellAt(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= width_ || Y >= height_) return kNone;
  return cell_[static_cast<std::size_t>(Y) * width_ + X];
}

uint32_t TAreaCells::AfterFill(uint32_t Now, uint32_t Colour) const {
  Colour &= kRgb;
  // Now is compared as it is, so the entries of Colours must have a zero top byte.
  return Now == border_ || Now == Colour ? Now : Colour;
}

bool TAreaCells::PlayFill(int X, int Y, uint32_t Colour, std::vector<uint32_t>& Colours) const {
  const int c = CellAt(X, Y);
  if (c == kNone) return true;  // a fill on a border or outside does nothing
  if (!Plain(c)) return false;
  uint32_t& now = Colours[static_cast<std::size_t>(c)];
  now = AfterFill(now, Colour);
  return true;
}

TAreaCells::TBounds TAreaCells::Bounds(int Cell) const {
  // Starts inside out so that the first span sets every side; a cell without spans returns it
  // unchanged.
  TBounds b{width_, height_, 0, 0};
  const uint32_t w = static_cast<uint32_t>(width_);
  ForEachSpan(Cell, [&](uint32_t start, uint32_t end) {
    const int x = static_cast<int>(start % w), y = static_cast<int>(start / w);
    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + static_cast<int>(end - start)), std::max(b.y1, y + 1)};
  });
  return b;
}

void TAreaCells::PaintCell(int32_t Cell, uint32_t Colour, uint32_t* Pixels) const {
  ForEachSpan(Cell, [&](uint32_t start, uint32_t end) {
    for (uint32_t* p = Pixels + start; p != Pixels + end; ++p) *p = (*p & ~kRgb) | Colour;
  });
}

void TAreaCells::Paint(const TABitmap& Picture, const std::vector<uint32_t>& Colours, TABitmap& Dst) const {
  CopyPixels(Picture, Dst);
  // A picture of another size than the one built leaves Dst as the bare copy.
  if (Picture.Width() != width_ || Picture.Height() != height_) return;
  for (int32_t c = 0; c < Count(); ++c) PaintCell(c, Colours[static_cast<std::size_t>(c)], Dst.Row32(0));
}

void TAreaCells::Recolour(const std::vector<uint32_t>& Colours, const std::vector<uint32_t>& Was, TABitmap& Dst) const {
  if (Dst.Width() != width_ || Dst.Height() != height_) return;
  for (int32_t c = 0; c < Count(); ++c) {
    const uint32_t colour = Colours[static_cast<std::size_t>(c)];
    if (colour != Was[static_cast<std::size_t>(c)]) PaintCell(c, colour, Dst.Row32(0));
  }
}
