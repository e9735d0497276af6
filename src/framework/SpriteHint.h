#pragma once
// The hint box: a 96 by 24 white box with a black frame and up to two lines of text.
#include <string>
#include <string_view>
#include <utility>

#include "framework/ABitmap.h"

// The text's two lines of at most 20 bytes each, cut at character boundaries.
std::pair<std::string, std::string> SplitHintLines(std::string_view text);
void RenderHintBox(TABitmap& box, std::string_view text);
