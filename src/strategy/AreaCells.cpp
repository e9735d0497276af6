#include "strategy/AreaCells.h"

#include <algorithm>

namespace {
constexpr uint32_t kRgb = 0x00FFFFFFu;
}

void TAreaCells::Build(const TABitmap& Picture, uint32_t Border) {
  width_ = height_ = 0;
  source_.clear();
  plain_.clear();
  if (Picture.PixelFormat() != TPixelFormat::pf32bit || Picture.Empty()) return;
  const int w = Picture.Width(), h = Picture.Height();
  border_ = Border & kRgb;
  cell_.assign(static_cast<std::size_t>(w) * h, kNone);
  auto rgb = [&](int x, int y) { return Picture.Row32(y)[x] & kRgb; };
  std::vector<int32_t> stack;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      const std::size_t at = static_cast<std::size_t>(y0) * w + x0;
      if (cell_[at] != kNone || rgb(x0, y0) == border_) continue;
      const int32_t id = static_cast<int32_t>(source_.size());
      const uint32_t first = rgb(x0, y0);
      bool plain = true;
      cell_[at] = id;
      stack.assign(1, static_cast<int32_t>(at));
      while (!stack.empty()) {
        const int32_t p = stack.back();
        stack.pop_back();
        const int x = p % w, y = p / w;
        plain = plain && rgb(x, y) == first;
        const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
          const std::size_t n = static_cast<std::size_t>(ny[k]) * w + nx[k];
          if (cell_[n] != kNone || rgb(nx[k], ny[k]) == border_) continue;
          cell_[n] = id;
          stack.push_back(static_cast<int32_t>(n));
        }
      }
      source_.push_back(first);
      plain_.push_back(plain ? 1 : 0);
    }
  // the runs of a row that lie in one plain cell, grouped by cell so that a
  // recolour walks only the cells that change
  std::vector<uint32_t> counts(source_.size() + 1, 0);
  auto runs = [&](auto each) {
    for (std::size_t at = 0; at < cell_.size();) {
      const int32_t c = cell_[at];
      std::size_t end = at + 1;
      // a run ends with its row
      while (end < cell_.size() && end % static_cast<std::size_t>(w) != 0 && cell_[end] == c) ++end;
      if (c != kNone && plain_[static_cast<std::size_t>(c)]) each(at, end, c);
      at = end;
    }
  };
  runs([&](std::size_t, std::size_t, int32_t c) { ++counts[static_cast<std::size_t>(c) + 1]; });
  for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
  cellSpans_ = counts;
  spans_.assign(counts.back(), TSpan{});
  runs([&](std::size_t at, std::size_t end, int32_t c) {
    spans_[counts[static_cast<std::size_t>(c)]++] = {static_cast<uint32_t>(at), static_cast<uint32_t>(end - at)};
  });
  width_ = w;
  height_ = h;
}

int TAreaCells::CellAt(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= width_ || Y >= height_) return kNone;
  return cell_[static_cast<std::size_t>(Y) * width_ + X];
}

uint32_t TAreaCells::AfterFill(uint32_t Now, uint32_t Colour) const {
  Colour &= kRgb;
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
