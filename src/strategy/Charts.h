#pragma once
// The chart panel's pieces that need no screen: the troop chart's words and
// the orderings its header sorts by.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TButai;

// "待機中", "改造中", "", "生産中", "発令済" by troop status 0 to 4.
const std::array<std::string, 5>& ButaiStatusNames();

// A ship's damage word in the troop chart, by the whole percentage it keeps:
// "大破" up to 30 (also at 0: the chart never says "撃沈"), "中破" to 60,
// "小破" to 90, a blank above. Without a maximum the ship reads as undamaged.
std::string_view ChartDamageWord(int32_t strength, int32_t maxStrength);

using TButaiOrdering = int (*)(const TButai*, const TButai*);
// The ordering of the troop chart's column under x of its header; none on the
// lines between the columns and right of the last.
TButaiOrdering ChartHeaderOrdering(int x);
