#pragma once
// Colours as the game hands them around: red in the low byte,
// r + g * 256 + b * 65536. A negative colour names a system colour.
#include <cstdint>

using TColor = int32_t;
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }
constexpr TColor clBlack = 0;
constexpr TColor clWhite = 0xFFFFFF;

// A negative colour names a system colour (its index in the low byte, the
// default Windows scheme); others are returned as they are.
TColor ColorToRGB(TColor c);

// A colour's bytes after ColorToRGB.
struct TColorBytes {
  uint8_t r, g, b;
};
TColorBytes SplitColor(TColor c);
