#pragma once
// A 5 by 7 block font for the lettering of generated pictures (A-Z, 0-9, a few signs).
#include <string_view>

#include "Canvas.h"

// Draws text at (x, y), each font pixel scale by scale pixels; unknown characters are blank.
void DrawBlockText(TCanvas& c, int x, int y, std::string_view text, int scale, TRgb colour);
// Width in pixels of text drawn at scale.
int BlockTextWidth(std::string_view text, int scale);
