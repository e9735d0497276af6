/*
 * Recolours pictures in place. Brightness and Duotone first build 256-entry tables, so their loops
 * only look bytes up. Brightness converts its picture to 32 bits, InvertRect and Duotone leave
 * other formats untouched, and GreyScale also takes three bytes a pixel.
 */
#include "framework/ABitmapFilters32.h"

#include <algorithm>

void GreyScale(TBitmap& bmp) {
  int bpp = bmp.BytesPerPixel();
  if (bpp < 3) return;
  for (int y = 0; y < bmp.Height(); ++y) {
    uint8_t* p = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x, p += bpp) {
      uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = g;
    }
  }
}

void InvertRect(int x, int y, int w, int h, TABitmap& bmp) {
  if (bmp.PixelFormat() != TPixelFormat::pf32bit) return;
  // 64-bit ends so that huge sizes cannot wrap.
  int64_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, bmp.Width());
  int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, bmp.Height());
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t r = y0; r < y1; ++r) {
    uint32_t* p = bmp.Row32(static_cast<int>(r));
    // Flipping the low 24 bits turns each colour byte v into 255 - v, so a second call with the
    // same rectangle restores the picture.
    for (int64_t c = x0; c < x1; ++c) p[c] ^= 0x00FFFFFFu;
  }
}

void Brightness(TABitmap& bmp, int16_t offset) {
  bmp.Force32();
  uint8_t table[256];
  // The sum is an int, so no offset can wrap before ClampByte sees it.
  for (int i = 0; i < 256; ++i) table[i] = ClampByte(i + offset);
  for (int y = 0; y < bmp.Height(); ++y) {
    uint8_t* p = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x, p += 4) {
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
    }
  }
}

void Duotone(TABitmap& bmp, uint8_t r, uint8_t g, uint8_t b) {
  if (bmp.PixelFormat() != TPixelFormat::pf32bit) return;
  // One ramp per channel: black up to the colour over the dark half, then on
  // to white over the light half.
  uint8_t ramp[3][256];
  const uint8_t tone[3] = {b, g, r};
  for (int k = 0; k < 3; ++k) {
    int c = tone[k];
    for (int i = 0; i < 128; ++i) {
      ramp[k][i] = static_cast<uint8_t>((c * i) >> 7);
      // The halves meet: for c = 200, entry 127 is (200 * 127) >> 7 = 198 and entry 128 is (127 *
      // 200) >> 7 = 198.
      ramp[k][128 + i] = static_cast<uint8_t>(((127 - i) * c + 255 * i) >> 7);
    }
  }
  for (int y = 0; y < bmp.Height(); ++y) {
    uint8_t* p = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x, p += 4) {
      // The weights add up to 256, so white gives 255 and the index stays inside the ramps.
      int l = (77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8;
      p[0] = ramp[0][l];
      p[1] = ramp[1][l];
      p[2] = ramp[2][l];
    }
  }
}
