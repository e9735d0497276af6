#pragma once
// Small drawing routines shared by the screens.
#include <string_view>

#include "framework/ABitmap.h"
#include "platform/Font.h"

// All of Src at (X, Y) with per-pixel transparency.
void DrawBitmapAt(TABitmap& Dest, int X, int Y, const TABitmap& Src);
// Text drawn from a strip of 16 cells: " 0123456789+-x/:". A character
// outside them leaves its cell empty.
void DrawDigits(TABitmap& Dest, int X, int Y, const TABitmap& Strip, std::string_view Text);
// Repeats Tile from (0, 0) until Dest is covered (a plain copy).
void TileBitmap(TABitmap& Dest, const TABitmap& Tile);
// A one-pixel rectangle outline through the two corners, in Color.
void DrawFrameRect(TABitmap& Canvas, int X1, int Y1, int X2, int Y2, TColor Color);
// DrawTextFx with its arguments in another order.
void DrawEffectText(int Kind, TColor EdgeColor, TABitmap& Dest, int X, int Y, const TFont& Font, std::string_view Text);
