#pragma once
// TABmpSprite composes the 800 by 600 picture of the window.
#include <cstdint>

#include "framework/ABitmap.h"

class TMode;
class TPlatformWindow;

class TABmpSprite {
 public:
  TABmpSprite();

  TMode* Mode = nullptr;
  TABitmap Buffer;
  TColor KeyColour = RGB(0, 255, 0);
  uint8_t AlwaysRedraw = 1;
  uint8_t Dirty = 0;
  uint8_t Animating = 0;
  uint8_t Enabled = 1;
  int32_t DrawOffsetX = 0, DrawOffsetY = 0;
  uint8_t Frozen = 0;
  TColor BackColour = RGB(0, 0, 0);

  // Composes and shows the picture when enabled and dirty, animating or
  // always redrawing; true when it painted.
  bool Paint(TPlatformWindow* Canvas);
  void CopyTo(TABitmap& Bitmap) const;
  void Compose();
};
