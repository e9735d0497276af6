/*
 * Converts colours and pixel formats for the blits, building the 32-bit pictures and 8-bit rule
 * images they read. Both image functions set their inputs' pixel format in place before touching
 * rows, since the byte offsets depend on it.
 */
#include "framework/ABitmap.h"

#include <algorithm>
#include <utility>

uint8_t ClampByte(int v) { return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); }

bool HasPixels(const TBitmap& b) { return b.Width() > 0; }

uint32_t PixelWord(TColor colour) {
  const uint32_t c = static_cast<uint32_t>(ColorToRGB(colour));
  // Swaps the outer bytes: pure red, 0x0000FF as a TColor, becomes 0xFF0000.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void MergeAlphaMask(TBitmap& picture, TBitmap& mask, TABitmap& dst) {
  picture.SetPixelFormat(TPixelFormat::pf32bit);
  mask.SetPixelFormat(TPixelFormat::pf24bit);
  int w = picture.Width(), h = picture.Height();
  // With dst the picture itself, its size already fits and the loop rewrites each colour byte with
  // its own value, changing only transparency.
  if (&dst != &picture) {
    dst.SetSize(w, h);
  }
  int mw = std::min(w, mask.Width()), mh = std::min(h, mask.Height());
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = std::as_const(picture).ScanLine(y);
    uint8_t* d = dst.ScanLine(y);
    const uint8_t* m = y < mh ? std::as_const(mask).ScanLine(y) : nullptr;
    for (int x = 0; x < w; ++x) {
      d[4 * x] = p[4 * x];
      d[4 * x + 1] = p[4 * x + 1];
      d[4 * x + 2] = p[4 * x + 2];
      d[4 * x + 3] = (m && x < mw) ? m[3 * x] : 0;
    }
  }
}

void ToGrey8(TBitmap& src, TBitmap& dst) {
  // A TABitmap stays 32-bit on both sides: its blue byte is read where it is,
  // and as the destination its own Assign spreads the levels into its colour bytes.
  if (!dynamic_cast<TABitmap*>(&src)) src.SetPixelFormat(TPixelFormat::pf24bit);
  // Taken after the conversion above, so the step is 3 bytes, or 4 for a TABitmap.
  const int bpp = src.BytesPerPixel();
  // Built apart from dst, so src and dst may be the same bitmap.
  TBitmap out;
  out.SetPixelFormat(TPixelFormat::pf8bit);
  out.Resize(src.Width(), src.Height());
  for (int y = 0; y < out.Height(); ++y) {
    const uint8_t* s = std::as_const(src).ScanLine(y);
    uint8_t* d = out.ScanLine(y);
    for (int x = 0; x < out.Width(); ++x) d[x] = s[bpp * x];
  }
  dst.Assign(out);
}
