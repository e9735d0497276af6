#pragma once
// In-place filters over 32-bit pictures; none touches byte 3 (transparency).
#include <cstdint>

#include "framework/ABitmap.h"

void InvertRect(int x, int y, int w, int h, TABitmap& bmp);
void Brightness(TABitmap& bmp, int16_t offset);
// Colour bytes := (blue + green + red) div 3.
void GreyScale(TBitmap& bmp);
void Duotone(TABitmap& bmp, uint8_t r, uint8_t g, uint8_t b);
