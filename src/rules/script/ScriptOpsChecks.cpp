// The questions the scenario scripts ask of the strategy game.
#include <array>

#include "framework/DebugLog.h"
#include "rules/objects/SLGState.h"

namespace {

// The homeland areas of the major camps 3 to 8, -1 for none.
constexpr int kHomelandFirstCamp = 3;
// The row is the camp index less 3, so camp 5 reads row 2: areas 31 to 38 and 87. Rows must stay
// in camp order.
constexpr std::array<std::array<int, 9>, 6> kHomeland = {{
    {24, 25, 26, 27, 28, 29, 30, 58, -1},
    {20, 21, 22, 23, -1, -1, -1, -1, -1},
    {31, 32, 33, 34, 35, 36, 37, 38, 87},
    {42, 43, 44, 45, 46, 47, 48, -1, -1},
    {49, 50, 51, 52, 53, -1, -1, -1, -1},
    {88, -1, -1, -1, -1, -1, -1, -1, -1},
}};

}  // namespace

bool TSLGState::CheckInstIsExists(std::string_view areaName, std::string_view typeName) const {
  const TArea* area = AreaByName(areaName);
  if (!area || InstTypeIndexByName(typeName) < 0) {
    DebugLog("Err:Not Match Name @ CheckInstIsExists");
    return false;
  }
  // An installation at 0 hit points counts as absent, though its slot is still used.
  for (int k = 0; k < kSlotCount; ++k)
    if (area->SlotUsed(k) && area->SlotType(k) == typeName && area->Slots[k]->Info.HP > 0) return true;
  return false;
}

// Not symmetric: it asks whether campB owns one of campA's homeland areas. Ownership decides, so
// troops merely standing there do not count.
bool TSLGState::CheckInvaded(std::string_view campA, std::string_view campB) const {
  const TCamp* a = CampByName(campA);
  const TCamp* b = CampByName(campB);
  // Camps outside 3 to 8 have no row, and the subtraction below would index past the table.
  if (!a || !b || a->Index < kHomelandFirstCamp || a->Index >= kHomelandFirstCamp + int{kHomeland.size()}) return false;
  // a homeland row names areas that a smaller map may not have
  for (int index : kHomeland[static_cast<std::size_t>(a->Index - kHomelandFirstCamp)]) {
    const TArea* area = index >= 0 && index < AreaCount ? AreaAt(index) : nullptr;
    if (area && area->Owner == b) return true;
  }
  return false;
}

// One area whose owner is allied with the camp is enough; an empty list gives false.
bool TSLGState::CheckAreaIsAllied(int32_t campIndex, std::span<const std::string_view> areaNames) const {
  if (campIndex < 0 || campIndex >= CampCount) return false;
  const TCamp* camp = Camps[static_cast<std::size_t>(campIndex)].get();
  if (!camp) return false;
  for (std::string_view name : areaNames) {
    const TArea* area = AreaByName(name);
    // An unknown name ends the search, so names after it are not looked at.
    if (!area) break;
    if (IsAllied(area->Owner, camp)) return true;
  }
  return false;
}
