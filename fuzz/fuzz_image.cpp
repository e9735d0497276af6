// The picture readers on any bytes; the first byte chooses BMP, PNG or JPEG.
// A decoded picture then goes through the loaders' mask steps with itself as mask.
#include <cstdint>

#include "framework/ABitmap.h"
#include "framework/ABitmapFilters32.h"
#include "platform/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const TImageKind kinds[] = {TImageKind::Bmp, TImageKind::Png, TImageKind::Jpeg};
  TImageKind kind = kinds[data[0] % 3];
  TABitmap pic;
  if (!DecodeImage(kind, data + 1, size - 1, pic)) {
    if (!pic.Empty()) __builtin_trap();
    return 0;
  }
  if (pic.PixelFormat() != TPixelFormat::pf32bit) __builtin_trap();
  TBitmap mask;
  mask.Assign(pic);
  mask.Resize(pic.Width() / 2 + 1, pic.Height());
  GreyScale(mask);
  MergeAlphaMask(pic, mask, pic);
  return 0;
}
