/*
 * Keeps an installation's record, its stationed troops and its construction countdown. StartBuild
 * stores the target type and turn count and charges the area's owner at once; later AdvanceBuild
 * calls count down until BecomeType copies the target's table row over the record. The troop
 * queries walk the Butai list and leave the question of ally or enemy to Mode.
 */
#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/tables/DataRanges.h"

void TInst::SetArea(TArea* area) {
  Area = area;
  if (area) Info.AreaIndex = area->Index;
}

void TInst::AddButai(TButai* butai) {
  if (Butai.Contains(butai)) {
    DebugLog(u8"Err:２重登録:"_sj + std::string(butai->Name()));
    return;
  }
  Butai.Add(butai);
}

void TInst::RemoveButai(TButai* butai) {
  if (!Butai.Remove(butai)) DebugLog(u8"Err:存在しない:"_sj + std::string(butai->Name()));
}

int32_t TInst::AlliedPower(int32_t campIndex) const {
  const TCamp* camp = nullptr;
  // The range test comes before the cast, which would turn a negative index into a huge one.
  if (campIndex >= 0 && campIndex < kCampCapacity) camp = Mode->Camps[static_cast<std::size_t>(campIndex)].get();
  if (!camp) return 0;
  int32_t sum = 0;
  for (const TButai* b : Butai)
    if (Mode->IsAllied(b->Camp, camp)) sum += b->Power();
  return sum;
}

bool TInst::HasEnemyOf(const TCamp* camp) const {
  for (const TButai* b : Butai)
    if (Mode->IsHostile(b->Camp, camp)) return true;
  return false;
}

TCamp* TInst::FindHostileCamp(const TCamp* camp) const {
  TCamp* found = nullptr;
  for (TButai* b : Butai) {
    // A troop with a move reserved to another area does not count. The loop runs on after a match,
    // so the last one in list order decides.
    bool stays = b->Rec.MoveArea == -1 || (Area && b->Rec.MoveArea == Area->Index);
    if (stays && b->Class() != kClassCarriedPlane && Mode->IsHostile(b->Camp, camp)) found = b->Camp;
  }
  return found;
}

int TInst::CountProducing() const {
  return static_cast<int>(
      std::count_if(Butai.begin(), Butai.end(), [](const TButai* b) { return b->Rec.Status == kStatusProducing; }));
}

void TInst::BecomeType(int32_t t) {
  std::string owner = Info.OwnerName.Str();
  // A name equal to the type's name counts as no own name and gives way to the new type's; it must
  // be read before Info is overwritten.
  std::string name = Info.InstName.View() == Info.TypeName.View() ? std::string() : Info.InstName.Str();
  int32_t areaIndex = Info.AreaIndex, slotIndex = Info.SlotIndex;
  Info = InstData[t];
  Info.AreaIndex = areaIndex;
  Info.SlotIndex = slotIndex;
  Info.OwnerName.Assign(owner);
  Info.InstName.Assign(name.empty() ? Info.TypeName.View() : std::string_view(name));
  Info.BuildTurnsLeft = 0;
}

void TInst::StartBuild(int32_t t) {
  if (t < 0 || t >= InstTypeCount) {
    DebugLog("Err:Not Match Type @ StartBuild " + IntToStr(t));
    return;
  }
  // Type 1 takes effect at once as type 0, with no countdown and no charge.
  if (t == 1) {
    BecomeType(0);
    if (Area) Area->SyncInstNames();
    return;
  }
  if (Area) Area->SyncInstNames();
  const InstRow& type = InstData[t];
  Info.BuildTarget = t;
  Info.BuildTurnsLeft = type.BuildTurns;
  if (Area && Area->Owner) {
    // unchecked: a script's construction may leave the owner in debt, down to the floor
    CampRow& row = *Area->Owner->Row;
    row.Money = AddWithin(row.Money, -int64_t{type.BuildMoney}, kStockInPlay);
    row.Indus = AddWithin(row.Indus, -int64_t{type.BuildIndus}, kStockInPlay);
  }
}

bool TInst::AdvanceBuild() {
  if (Info.BuildTurnsLeft <= 0) return false;
  // A count of 3 returns false twice and completes on the third call.
  if (--Info.BuildTurnsLeft > 0) return false;
  int32_t t = Info.BuildTarget;
  if (t < 0 || t >= InstTypeCount) {
    DebugLog("Err:Not Match Type @ AdvanceBuild " + IntToStr(t));
    return false;
  }
  BecomeType(t);
  if (Area) Area->SyncInstNames();
  if (Area && Mode->SelArea == Area && Mode->SelInst == this) Mode->SelectInst(Area->Index, SlotIndex);
  return true;
}

TInst* TInstList::FindByAreaSlot(int32_t areaIndex, int32_t slotIndex) const {
  for (TInst* inst : Items)
    if (inst->Info.AreaIndex == areaIndex && inst->Info.SlotIndex == slotIndex) return inst;
  return nullptr;
}
