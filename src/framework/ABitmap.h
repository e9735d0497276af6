#pragma once
// TABitmap: always 32 bits a pixel, bytes blue, green, red, transparency
// (0 opaque, 255 fully transparent).
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Color.h"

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

uint8_t ClampByte(int v);
// True when the width is above 0 (the height is not looked at).
bool HasPixels(const TBitmap& b);
// A colour as a pixel word holds it: blue low, the fourth byte clear.
uint32_t PixelWord(TColor colour);

// Dst := Picture's colour bytes with transparency from the mask's blue byte.
// Picture and Dst become 32-bit, Mask 24-bit. Where a smaller mask has no
// pixel the picture stays opaque.
void MergeAlphaMask(TBitmap& picture, TBitmap& mask, TABitmap& dst);
// Dst := an 8-bit rule image of Src's blue bytes; Src becomes 24-bit. A
// TABitmap on either side stays 32-bit (as Dst it holds the levels in its
// colour bytes, opaque).
void ToGrey8(TBitmap& src, TBitmap& dst);

// The blits share one argument order: source, destination corner, size, source
// corner, destination, then their own arguments. Every blit clips against the
// destination and against its source (and rule image), so no rectangle reads
// or writes outside a bitmap.
bool ClipBlitRect(int& srcX, int& srcY, int& w, int& h, int& dstX, int& dstY, int dstWidth, int dstHeight);
void CopyRect(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst);
// The whole of src stretched by nearest neighbour onto the rectangle (dstX,
// dstY, w, h) of dst, colour bytes copied, opaque; only pixels inside dst are
// written.
void StretchCopy(const TABitmap& src, int dstX, int dstY, int w, int h, TABitmap& dst);
// The whole of src onto the whole of dst, each destination pixel the mean of
// the source pixels it covers (at least one), so fine patterns shrink to
// their tone instead of to stripes; colour bytes, opaque.
void ShrinkAverage(const TABitmap& src, TABitmap& dst);
void CopyKeyed(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, TColor key);
// What CopyKeyed gives over the rectangle filled with Fill first, in one
// pass: the key pixels take Fill.
void CopyKeyedOverFill(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst,
                       TColor key, TColor fill);
void BlendConst(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, int a);
void BlendConst2(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, int a);
void BlendKeyed(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst, TColor key,
                uint8_t a);
void DrawAlpha(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst);
void DrawAlphaFade(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, TABitmap& dst,
                   uint8_t opacity);
// Rule is an 8-bit bitmap aligned with the destination; Soft is held to 0..8.
void DrawRule(const TABitmap& src, int dstX, int dstY, int w, int h, int srcX, int srcY, const TBitmap& rule,
              TABitmap& dst, uint8_t level, int soft);
