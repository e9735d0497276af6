#pragma once
// Picture readers from memory bytes. Every reader yields a 32-bit bitmap
// (blue, green, red, transparency) with the transparency byte 0; a PNG's own
// alpha channel is dropped. On failure the bitmap is left empty (0 by 0).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Bitmap.h"

enum class TImageKind : uint8_t { Unknown, Bmp, Png, Jpeg };

// By the upper-cased extension: ".BMP", ".PNG", ".JPG".
TImageKind ImageKindOfName(std::string_view name);
// ".BMP", ".PNG", ".JPG", or "" for an unknown kind.
std::string_view ImageKindExt(TImageKind kind);

// Pictures above these are refused as damaged rather than allocated.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 32LL * 1024 * 1024;

// Windows bitmaps: 1, 4, 8, 24 and 32 bits a pixel, uncompressed (32-bit
// also with bit fields), bottom-up and top-down.
bool DecodeBmp(const uint8_t* data, std::size_t size, TBitmap& out);
bool DecodePng(const uint8_t* data, std::size_t size, TBitmap& out);
bool DecodeJpeg(const uint8_t* data, std::size_t size, TBitmap& out);
bool DecodeImage(TImageKind kind, const uint8_t* data, std::size_t size, TBitmap& out);
