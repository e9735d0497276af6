/*
 * Builds each frame: Compose fills the buffer with the background colour and lets the current mode
 * draw over it, and Paint decides whether a frame is due, presents it and clears Dirty.
 */
#include "framework/Compositor.h"

#include <algorithm>

#include "framework/Mode.h"
#include "platform/Window.h"

TABmpSprite::TABmpSprite() { Buffer.SetSize(800, 600); }

void TABmpSprite::Compose() {
  // BackColour is red-low; a pixel is blue-low with byte 3 clear
  TColor c = ColorToRGB(BackColour);
  // Swaps red and blue: pure red 0x0000FF becomes 0x00FF0000.
  uint32_t px = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  // our rows are one contiguous block
  std::fill_n(Buffer.Row32(0), static_cast<std::size_t>(Buffer.Width()) * Buffer.Height(), px);
  if (Frozen || !Mode) return;
  // The parent goes first so that this mode's sprites cover it.
  if (Mode->ShowParent && Mode->ParentMode) Mode->ParentMode->DrawSprites(Buffer);
  Mode->DrawSprites(Buffer);
}

bool TABmpSprite::Paint(TPlatformWindow* Canvas) {
  if (!Enabled) return false;
  if (!AlwaysRedraw && !Dirty && !Animating) return false;
  Compose();
  if (Canvas) Canvas->Present(Buffer, DrawOffsetX, DrawOffsetY);
  Dirty = 0;
  return true;
}

void TABmpSprite::CopyTo(TABitmap& Bitmap) const { Bitmap.Assign(Buffer); }
