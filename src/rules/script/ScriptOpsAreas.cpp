// Owners, installations, capitals and production lists as the scenario
// scripts change them.
#include <algorithm>
#include <vector>

#include "framework/DebugLog.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"

namespace {

// What an area is worth as a capital: its control ratio times the funds its
// installations cost to build.
int64_t CapitalValue(const TArea* a) {
  int64_t cost = 0;
  for (const TInst* inst : a->Slots)
    if (inst) cost += inst->Info.BuildMoney;
  return int64_t{a->ControlRatio()} * cost;
}

int CompareAreaCapitalValue(const TArea* a, const TArea* b) {
  const int64_t va = CapitalValue(a), vb = CapitalValue(b);
  return va > vb ? -1 : (va < vb ? 1 : 0);
}

}  // namespace

void TSLGState::ChangeArea(std::string_view areaName, std::string_view campName) {
  TArea* area = AreaByName(areaName);
  TCamp* camp = CampByName(campName);
  if (!area || !camp) {
    DebugLog("Err:Not Match Name @ ChangeArea");
    return;
  }
  ChangeAreaOwner(area, camp);
}

void TSLGState::SetInstHP(std::string_view areaName, int32_t slot, int32_t hitPoints) {
  TArea* area = AreaByName(areaName);
  if (!area || slot < 0 || slot >= kSlotCount || !area->SlotUsed(slot)) {
    DebugLog("Err @ SetInstHP");
    return;
  }
  // below 0 the battle rules could neither damage nor count it as destroyed
  InstRow& info = area->Slots[slot]->Info;
  info.HP = std::clamp(hitPoints, 0, std::max(info.MaxHP, 0));
}

void TSLGState::ResetCapital(std::string_view campName, std::string_view areaName) {
  TCamp* camp = CampByName(campName);
  if (!camp || AreaIndexByName(areaName) < 0) {
    DebugLog("Err:Not Match Name @ ResetCapital");
    return;
  }
  camp->Row->Capital.Assign(areaName);
  // a camp with a capital again has not surrendered; minor camps keep no such record
  if (camp->IsMajor()) {
    GameVars[gv::kSurrendered + camp->Index - kFirstMajorCamp] = 0;
    GameVars[gv::kSurrenderTurn + camp->Index - kFirstMajorCamp] = 0;
  }
}

void TSLGState::ResetCapitalSuite(std::string_view campName, std::string_view areaName) {
  std::vector<const TArea*> candidates;
  for (int i = kSeaZoneCount; i < AreaCount; ++i) {
    const TArea* a = AreaAt(i);
    if (a && a->Owner && a->Owner->Name() == campName && a->Name() != areaName) candidates.push_back(a);
  }
  if (candidates.empty()) return;
  // equal values keep the table's order
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TArea* a, const TArea* b) { return CompareAreaCapitalValue(a, b) < 0; });
  ResetCapital(campName, candidates.front()->Name());
}

void TSLGState::BuildInst(std::string_view areaName, std::string_view typeName) {
  TArea* area = AreaByName(areaName);
  const int type = InstTypeIndexByName(typeName);
  if (!area || type < 0) {
    DebugLog("Err:Not Match Name @ BuildInst");
    return;
  }
  // a plot already being built on is taken: building again would pay twice for one
  TInst* inst = nullptr;
  for (TInst* slot : area->Slots)
    if (slot && (slot->TypeName() == kNoInstType || slot->TypeName() == kVacantType()) &&
        slot->Info.BuildTurnsLeft <= 0) {
      inst = slot;
      break;
    }
  if (!inst) {
    DebugLog("Err:No InstSlot @ BuildInst");
    return;
  }
  if (inst->TypeName() == kNoInstType) {
    // an empty slot becomes a vacant plot first, in its place and of its owner
    const int32_t areaIndex = inst->Info.AreaIndex, slotIndex = inst->Info.SlotIndex;
    const TName32 owner = inst->Info.OwnerName;
    inst->Info = InstData[0];
    inst->Info.AreaIndex = areaIndex;
    inst->Info.SlotIndex = slotIndex;
    inst->Info.OwnerName = owner;
  }
  inst->StartBuild(type);
}

void TSLGState::AddProduct(std::string_view campName, std::string_view armsName) {
  TCamp* camp = CampByName(campName);
  if (!camp || ArmsIndexByName(armsName) < 0) {
    DebugLog("Err:Not Match Name @ AddProduct");
    return;
  }
  TName32* list = camp->Row->Product;
  for (int i = 0; i < kProductLoadMax; ++i) {
    if (list[i] != kNoneName) continue;
    list[i].Assign(armsName);
    // the list's end moves on, unless a gap was filled
    if (list[i + 1].Empty() || list[i + 1] == kNoneName) list[i + 1].Assign(kNoneName);
    return;
  }
}

void TSLGState::DelProduct(std::string_view campName, std::string_view armsName) {
  TCamp* camp = CampByName(campName);
  if (!camp || ArmsIndexByName(armsName) < 0) return;
  TName32* list = camp->Row->Product;
  for (int i = 0; i < kProductLoadMax; ++i)
    if (list[i] == armsName) {
      list[i].Assign(kNoneName);
      return;
    }
}
