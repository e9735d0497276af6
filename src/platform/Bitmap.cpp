/*
 * Converts, resizes and copies pixel buffers, keeping data_ at width times height times bytes per
 * pixel. A real change of format or size swaps in a new buffer, so pointers from ScanLine or Bits
 * must be fetched again.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>

void TBitmap::SetPixelFormat(TPixelFormat pf) {
  if (pf == format_) return;
  int from = BytesPerPixel(), to = static_cast<int>(pf) / 8;
  std::size_t n = static_cast<std::size_t>(std::max(width_, 0)) * std::max(height_, 0);
  std::vector<uint8_t> out(n * to);
  const uint8_t* s = data_.data();
  uint8_t* d = out.data();
  for (std::size_t i = 0; i < n; ++i, s += from, d += to) {
    if (from == 1) {
      d[0] = s[0];
      if (to > 1) d[1] = d[2] = s[0];
      if (to == 4) d[3] = 0;
    } else if (to == 1) {
      d[0] = s[0];
    } else {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      if (to == 4) d[3] = from == 4 ? s[3] : 0;
    }
  }
  data_ = std::move(out);
  format_ = pf;
}

void TBitmap::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == width_ && h == height_) return;
  int bpp = BytesPerPixel();
  std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * bpp);
  // Going from 4 by 3 to 2 by 5 copies 2 pixels in each of 3 rows; the rest stays zero. ScanLine
  // still needs the old width here, so width_ changes only after the copy.
  int cw = std::min(w, width_), ch = std::min(h, height_);
  // a picture 0 wide on either side has no row to copy (and no buffer)
  for (int y = 0; cw > 0 && y < ch; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * w * bpp, ScanLine(y), static_cast<std::size_t>(cw) * bpp);
  data_ = std::move(out);
  width_ = w;
  height_ = h;
}

void TBitmap::Assign(const TBitmap& src) {
  if (&src == this) return;
  width_ = src.width_;
  height_ = src.height_;
  format_ = src.format_;
  data_ = src.data_;
}
