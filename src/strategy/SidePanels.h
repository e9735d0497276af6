#pragma once
// Pieces of the map's side panels that are shared by their files and tests.
#include <cstdint>
#include <string_view>

#include "framework/ABitmap.h"
#include "platform/Font.h"

class TSLGState;
class TButaiList;
class TButtonSprite;

// The side panels' sprite numbers: a troop tag's is kTagRowBase + the row of its
// troop in the main installation's list, an installation button's is
// kInstButtonBase + kInstButtonStride * area + slot.
constexpr int32_t kTagRowBase = 0x300;
constexpr int32_t kInstButtonBase = 0x2000;
constexpr int kInstButtonStride = 6;
constexpr int kTagCount = 15;  // tags in the troop panel

// Cell `cell` of a picture cut into cols by rows equal cells (0 counts as 1),
// drawn with its per-pixel transparency at (x, y).
void DrawSpriteCell(TABitmap& target, int x, int y, std::string_view picture, int cols, int rows, int cell);

// The panels' font: the interface face at that height.
TFont PanelFont(int height, TColor colour = clBlack);

// Orders an installation's troops as the troop panel lists them: the player's
// first, then its allies', then the rest; within each by camp, class and list
// index. The key is left in each troop's Initiative.
void SortPanelButai(const TSLGState& state, TButaiList& list);

// A tool button takes the four cells of a picture, a hint and its switch.
void SetToolButton(TButtonSprite* button, std::string_view picture, std::string_view hint, bool enabled);
