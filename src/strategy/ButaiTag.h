#pragma once
// A troop drawn onto a tag: the pictures of the map's troop list and of the
// battle dialog's rows.
#include <cstdint>
#include <string_view>

class TModeSprite;
class TButai;

namespace tagflag {
constexpr int kStatus = 1;    // selection frame and status label
constexpr int kStrength = 2;  // strength label
}  // namespace tagflag

// The damage word a ship's tag shows for its strength: "撃沈" at 0, then
// "大破", "中破", "小破" and a blank by the percentage kept, in steps of 30. A
// strength above the maximum reads as undamaged.
std::string_view SeaTagWord(int32_t strength, int32_t maxStrength);

// The strength label of a tag: "x" and the strength, or a ship's damage word.
// Writes into `out` (at least 16 bytes) and returns it.
std::string_view StrengthLabel(const TButai& troop, char* out, int size);

// Draws the troop onto the tag's normal, hover and disabled pictures (a
// picture shared by two of them once): the icon, grey for another camp than
// the player's, the camp plate, the labels of `flags`, a carrier's planes and
// the short name.
void DrawButaiTags(TModeSprite* tag, const TButai* troop, int flags);
