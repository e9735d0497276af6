/*
 * Fills, combines and copies 32-bit pictures for the map repaint, and turns a click map colour
 * into an area index. Fill recolours a bordered region span by span, and the OR and AND operations
 * then lay such masks over one another. They change only the three colour bytes, so the top byte
 * of the target survives.
 */
#include "strategy/MapDrawOps.h"

#include <algorithm>

namespace {
constexpr uint32_t kRgb = 0x00FFFFFFu;
}

void TAreaFill::Fill(TABitmap& bmp, int x, int y, uint32_t colour, uint32_t border) {
  const int w = bmp.Width(), h = bmp.Height();
  if (x < 0 || y < 0 || x >= w || y >= h || bmp.PixelFormat() != TPixelFormat::pf32bit) return;
  colour &= kRgb;
  border &= kRgb;
  // a pixel is taken when it is neither border nor already filled
  auto open = [&](const uint32_t* row, int i) {
    uint32_t v = row[i] & kRgb;
    return v != border && v != colour;
  };
  // A region that already has the colour is left alone.
  if (!open(bmp.Row32(y), x)) return;
  stack_.clear();
  stack_.push_back({x, y});
  while (!stack_.empty()) {
    TSeed s = stack_.back();
    stack_.pop_back();
    uint32_t* row = bmp.Row32(s.y);
    // An earlier span may have filled this seed since it was pushed.
    if (!open(row, s.x)) continue;
    int left = s.x, right = s.x;
    while (left > 0 && open(row, left - 1)) --left;
    while (right + 1 < w && open(row, right + 1)) ++right;
    for (int i = left; i <= right; ++i) row[i] = (row[i] & ~kRgb) | colour;
    // one seed for each run of open pixels above and below the span
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint32_t* next = bmp.Row32(ny);
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        bool o = open(next, i);
        // Only a run's first pixel is pushed; the span search above widens it again.
        if (o && !inRun) stack_.push_back({i, ny});
        inRun = o;
      }
    }
  }
}

namespace {
template <typename Op>
void Combine(const TABitmap& src, TABitmap& dst, Op op) {
  const int w = std::min(src.Width(), dst.Width()), h = std::min(src.Height(), dst.Height());
  if (src.PixelFormat() != TPixelFormat::pf32bit || dst.PixelFormat() != TPixelFormat::pf32bit) return;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.Row32(y);
    uint32_t* d = dst.Row32(y);
    for (int x = 0; x < w; ++x) d[x] = op(d[x], s[x]);
  }
}
}  // namespace

void OrColours(const TABitmap& src, TABitmap& dst) {
  Combine(src, dst, [](uint32_t d, uint32_t s) { return d | (s & kRgb); });
}

void AndColours(const TABitmap& src, TABitmap& dst) {
  // Setting the source's top byte to ones keeps the target's own through the AND.
  Combine(src, dst, [](uint32_t d, uint32_t s) { return d & (s | ~kRgb); });
}

void CopyPixels(const TABitmap& src, TABitmap& dst) {
  // shared until either is drawn on; a picture copied onto itself stays as it is
  dst.Assign(src);
}

int ClickMapArea(uint32_t rgb, int areaCount) {
  // Sixteen values share an area: 16 to 31 give quotient 1 and area 0, and 1408 to 1423 give 88
  // and area 87.
  const int q = static_cast<int>((rgb & kRgb) / 16);
  if (q < 1 || q > 88) return -1;
  const int area = q - 1;
  return area < areaCount ? area : -1;
}
