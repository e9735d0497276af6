/*
 * Answers questions about one area from its slots: who owns it, who is strongest in it, whether it
 * has a port, an airfield or room. The power and attack sums look at slot 0, while the enemy and
 * pact searches go through the used slots. Capacities, troop counts and defence are stored fields
 * that are as fresh as the last UpdateSummary, so HasCapacity and HasRoom call it before they read
 * them.
 */
#include "platform/NumRules.h"
#include "rules/objects/SLGState.h"
#include "rules/records/StrategyVars.h"

std::string_view TArea::SlotType(int k) const {
  const TInst* inst = Slots[k];
  return inst ? inst->TypeName() : kNoInstType;
}

// The owner is held in four places (pointer, row name, row index, game variable), which have to
// change together. A null camp changes nothing, so an area cannot lose its owner here.
void TArea::SetCamp(TCamp* camp) {
  if (!camp) return;
  Owner = camp;
  Row->OwnerName.Assign(camp->Name());
  Row->OwnerIndex = camp->Index;
  GameVars[gv::kAreaOwner + Index] = camp->Index;
}

void TArea::SyncInstNames() {
  for (int k = 0; k < kSlotCount; ++k)
    if (SlotUsed(k)) Row->SlotText[k].Assign(Slots[k]->TypeName());
}

int32_t TArea::GetPower(int32_t campIndex) const { return SlotUsed(0) ? Slots[0]->AlliedPower(campIndex) : 0; }

// The callback returns 0 for a troop that should not count, so the callers need no filter of their
// own.
template <typename Value>
int32_t TArea::SumSlot0(Value value) const {
  if (!SlotUsed(0)) return 0;
  int32_t sum = 0;
  for (const TButai* b : Slots[0]->Butai) sum += value(b);
  return sum;
}

int32_t TArea::EnemyPower(const TCamp* camp) const {
  // unlike the attack sums, counted whatever stands in slot 0
  int32_t sum = 0;
  if (Slots[0])
    for (const TButai* b : Slots[0]->Butai)
      if (Mode->IsAtWar(b->Camp, camp)) sum += b->Power();
  return sum;
}

int32_t TArea::StrongestCamp() const {
  int32_t sums[kCampCapacity] = {};
  if (Slots[0])
    for (const TButai* b : Slots[0]->Butai)
      if (b->Camp && b->Camp->Index >= 0 && b->Camp->Index < kCampCapacity) sums[b->Camp->Index] += b->Power();
  int32_t best = 0;
  // A tie goes to the lower index: sums of 5, 9 and 9 give camp 1. Camp 0 is also the answer when
  // no troop adds any power.
  for (int c = 1; c < kCampCapacity; ++c)
    if (sums[c] > sums[best]) best = c;
  return best;
}

TInst* TArea::FindPortInst() const {
  for (TInst* inst : Slots)
    if (inst && (inst->Info.Flags & kInstPort)) return inst;
  return nullptr;
}

bool TArea::HasPort() const {
  for (int k = 0; k < kSlotCount; ++k)
    if (SlotUsed(k) && (Slots[k]->Info.Flags & kInstPort)) return true;
  return false;
}

int TArea::FindAirfieldSlot() const {
  // Runs from the last slot down, so the highest airfield slot wins. HP is not asked for, unlike
  // in FindUsableAirfield.
  for (int k = kSlotCount - 1; k >= 0; --k)
    if (SlotUsed(k) && (Slots[k]->Info.Flags & kInstAirfield)) return k;
  return -1;
}

int TArea::FindUsableAirfield(const TCamp* camp) const {
  if (!Mode->IsAllied(Owner, camp)) return -1;
  for (int k = kSlotCount - 1; k >= 0; --k)
    if (SlotUsed(k) && (Slots[k]->Info.Flags & kInstAirfield) && Slots[k]->Info.HP > 0) return k;
  return -1;
}

bool TArea::HasEnemyOf(const TCamp* camp) const {
  for (int k = 0; k < kSlotCount; ++k)
    if (SlotUsed(k) && Slots[k]->HasEnemyOf(camp)) return true;
  return false;
}

bool TArea::IsPactProtected(const TCamp* camp) const {
  // The relation is tested as a bit, so other bits may be set beside it. The owner's relation is
  // enough, and so is that of a single foreign troop in a used slot.
  if (Mode->GetRelation(Owner, camp) & 2) return true;
  for (int k = 0; k < kSlotCount; ++k) {
    if (!SlotUsed(k)) continue;
    for (const TButai* b : Slots[k]->Butai)
      if (b->Camp != camp && (Mode->GetRelation(b->Camp, camp) & 2)) return true;
  }
  return false;
}

bool TArea::CanBeOccupied() const {
  if (!Owner || Owner->IsMajor() || !Slots[0]) return false;
  // The taker comes from slot 0, but its enemies are looked for in each used slot, so one hostile
  // troop elsewhere blocks the occupation.
  TCamp* taker = Slots[0]->FindHostileCamp(Owner);
  if (!taker || !taker->IsMajor()) return false;
  return !HasEnemyOf(taker) && !Slots[0]->Butai.Empty();
}

bool TArea::IsConnected(const TArea* other) const {
  if (!other) return false;
  bool seaA = IsSea(), seaB = other->IsSea();
  // Land and sea join through the land area's last link, whichever side asks. Two land areas are
  // never connected here.
  if (!seaA && seaB) return !Row->LastLink().empty() && Row->LastLink() == other->Name();
  if (seaA && !seaB) return !other->Row->LastLink().empty() && other->Row->LastLink() == Name();
  if (seaA && seaB) return AreaDistance[Index][other->Index] == 1;
  return false;
}

void TArea::UpdateSummary() {
  LandCapacity = 9999;
  PortCapacity = AirCapacity = 0;
  TroopCount[0] = TroopCount[1] = TroopCount[2] = 0;
  Defence = 0;
  for (int k = 0; k < kSlotCount; ++k) {
    if (!SlotUsed(k)) continue;
    const TInst* inst = Slots[k];
    // An installation at 0 HP gives no defence or capacity, yet its troops are still counted below
    // and take up room.
    if (inst->Info.HP > 0) {
      Defence = std::max(Defence, inst->Info.Defence);
      if (inst->Info.Flags & kInstPort) PortCapacity += inst->Info.Capacity;
      if (inst->Info.Flags & kInstAirfield) AirCapacity += inst->Info.Capacity;
    }
    for (const TButai* b : inst->Butai)
      if (b->Class() != kClassCarriedPlane && b->Domain() >= 0 && b->Domain() <= 2) ++TroopCount[b->Domain()];
  }
  // Defence is the best installation's value, not a sum: 3 and 5 with a bonus of 2 give 7.
  Defence += Row->DefenceBonus;
}

bool TArea::HasCapacity(int32_t mask) {
  UpdateSummary();
  // The highest bit decides alone: a mask of 6 asks about air and ignores sea.
  if (mask & 4) return AirCapacity > 0;
  if (mask & 2) return PortCapacity >= 1;
  if (mask & 1) return LandCapacity > 0;
  return false;
}

bool TArea::HasRoom(int32_t mask) {
  UpdateSummary();
  if (mask & 4) return TroopCount[kDomainAir] < AirCapacity;
  if (mask & 2) return TroopCount[kDomainSea] < PortCapacity;
  if (mask & 1) return TroopCount[kDomainLand] < LandCapacity;
  return false;
}

int32_t TArea::ControlRatio() const {
  int64_t hp = 0, maxHp = 0;
  int counted = 0;
  for (int k = 0; k < kSlotCount; ++k) {
    std::string_view type = SlotType(k);
    if (type == kNoInstType || type == kVacantType()) continue;
    ++counted;
    hp += Slots[k]->Info.HP;
    maxHp += Slots[k]->Info.MaxHP;
  }
  if (counted == 0 || maxHp <= 0) return 0;
  double r = static_cast<double>(hp) * 100.0 / static_cast<double>(maxHp);
  // A damaged but living area must not show as 0: 1 HP of 300 is 0.33 percent and gives 1, while
  // 99.9 gives 99.
  if (r > 0 && r < 1) return 1;
  return static_cast<int32_t>(Trunc(r));
}

int32_t TArea::EnemyNavalPower(const TCamp* camp, int32_t mask) const {
  return SumSlot0([&](const TButai* b) {
    int r = Mode->GetRelation(b->Camp, camp);
    return (r == 0 || (r & 4)) && (DomainBit(b->Domain()) & mask) ? b->Arms->AttackShip : 0;
  });
}

int32_t TArea::EnemyAirDefence(const TCamp* camp) const {
  return SumSlot0(
      [&](const TButai* b) { return Mode->IsAtWar(b->Camp, camp) ? b->Arms->AttackAir * b->Arms->Evasion : 0; });
}

int32_t TArea::EnemyAntiLand(const TCamp* camp) const {
  return SumSlot0([&](const TButai* b) { return Mode->IsAtWar(b->Camp, camp) ? b->Arms->AttackLand : 0; });
}
