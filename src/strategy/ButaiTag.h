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

// The damage word a ship's tag shows for the percentage of its strength kept:
// "大破" up to 30, "中破" to 60, "小破" to 90 and a blank above, in steps of 30.
// A strength above the maximum reads as undamaged, 0 or less as "大破".
std::string_view SeaDamageWord(int32_t strength, int32_t maxStrength);
// The battle's word: "撃沈" at 0, else the damage word.
std::string_view SeaTagWord(int32_t strength, int32_t maxStrength);

// The strength label of a tag: "x" and the strength, or a ship's damage word
// (with the sunk word when asked). Writes into `out` (at least 16 bytes) and returns it.
std::string_view StrengthLabel(const TButai& troop, char* out, int size, bool sunkWord = true);

// Draws the troop onto the tag's normal, hover, pressed and disabled pictures (a
// picture shared by two of them once): the icon, grey for another camp than
// the player's, the camp plate, the labels of `flags`, a carrier's planes and
// the short name.
void DrawButaiTags(TModeSprite* tag, const TButai* troop, int flags);
