#pragma once
// TABitmap: always 32 bits a pixel, bytes blue, green, red, transparency
// (0 opaque, 255 fully transparent).
#include <cstdint>

#include "platform/Bitmap.h"

// Colours hold red in the low byte: r + g * 256 + b * 65536.
using TColor = int32_t;
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

class TABitmap : public TBitmap {
 public:
  TABitmap() { format_ = TPixelFormat::pf32bit; }
  TABitmap(int w, int h) : TABitmap() { SetSize(w, h); }

  void Force32() { SetPixelFormat(TPixelFormat::pf32bit); }
  void SetSize(int w, int h) {
    Force32();
    Resize(w, h);
  }
  void Assign(const TBitmap& src) override {
    TBitmap::Assign(src);
    Force32();
  }

  uint32_t* Row32(int y) { return reinterpret_cast<uint32_t*>(ScanLine(y)); }
  const uint32_t* Row32(int y) const { return reinterpret_cast<const uint32_t*>(ScanLine(y)); }

  void GetPixelRGB(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
    const uint8_t* p = ScanLine(y) + 4 * x;
    r = p[2];
    g = p[1];
    b = p[0];
  }
  TColor GetPixelColor(int x, int y) const {
    const uint8_t* p = ScanLine(y) + 4 * x;
    return RGB(p[2], p[1], p[0]);
  }
  uint8_t GetPixelAlpha(int x, int y) const { return ScanLine(y)[4 * x + 3]; }
};
