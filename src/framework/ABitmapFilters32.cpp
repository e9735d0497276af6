#include "framework/ABitmapFilters32.h"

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
