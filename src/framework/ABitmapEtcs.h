#pragma once
// Text into 32-bit pictures: anti-aliased, solid and outlined or shadowed.
// Text is Shift-JIS; only pixels inside Dst are written.
#include <string_view>

#include "framework/ABitmap.h"
#include "platform/Font.h"

// Rendered at twice the size and averaged 2 by 2 into the font colour;
// byte 3 of the destination stays.
void DrawTextAA(TABitmap& dst, int x, int y, const TFont& font, std::string_view text);
// Unsmoothed, every covered pixel in the full font colour with byte 3 := 0.
void DrawTextSolid(TABitmap& dst, int x, int y, const TFont& font, std::string_view text);
// Kind 0 plain, 1 outlined in edgeColor, 2 shadow two pixels right and down,
// 3 to 5 shaken sideways, downwards or both; other kinds draw nothing.
void DrawTextFx(int kind, int x, int y, std::string_view text, const TFont& font, TColor edgeColor, TABitmap& dst);
