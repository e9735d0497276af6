/*
 * Loads a named picture and draws it whole onto dest.
 */
#include "framework/StgLoaders.h"

void DrawImageFile(TABitmap& dest, int x, int y, std::string_view name) {
  TStgBitmap pic;
  pic.LoadFromStg(name);
  DrawAlpha(pic, x, y, pic.Width(), pic.Height(), 0, 0, dest);
}
