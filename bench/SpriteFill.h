// Transparency of a sprite-like picture: opaque and clear 40-pixel squares in
// a checkerboard, a soft column (128) at the left edge of each square.
#pragma once

#include <cstdint>

inline uint8_t SpriteAlpha(int x, int y) {
  if (x % 40 == 0) return 128;
  return ((x / 40 + y / 40) % 2) ? 255 : 0;
}
