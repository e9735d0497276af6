#pragma once
// Picture writers for screenshots, thumbnails, tests and the sample data tools.
// Input pixels are blue, green, red (and for 32-bit pictures a transparency
// byte, 0 opaque).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Bitmap.h"

// PNG, 8-bit RGB; with withAlpha, RGBA with alpha = 255 - transparency.
bool WritePng(const std::filesystem::path& path, const TBitmap& bmp, bool withAlpha = false);
std::vector<uint8_t> EncodePng(const TBitmap& bmp, bool withAlpha = false);
// Uncompressed Windows bitmap: 24-bit for 24/32-bit pictures (32-bit with keep32), 8-bit grey for 8-bit.
std::vector<uint8_t> EncodeBmp(const TBitmap& bmp, bool keep32 = false);
// Baseline colour JPEG at the given quality.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bmp, int quality);
bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
