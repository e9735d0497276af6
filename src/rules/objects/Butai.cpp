/*
 * Carries out troop orders: moving, shipping, replenishing, refitting and disbanding. A move has
 * two stages: ReserveMove checks the target and stores the order in Rec, and ExecuteMove checks
 * again, as the situation may have changed, before SetInst relinks the troop. The live pointers
 * (Camp, Area, Inst, Arms) and the names and indices in Rec describe the same state, so the
 * setters write both. A land troop that ends up at sea becomes a transport through ToTransport,
 * and a later ExecuteMove turns it back on land.
 */
#include <algorithm>
#include <cmath>

#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

void TButai::SetCamp(TCamp* camp) {
  Camp = camp;
  Rec.CampName.Assign(camp ? camp->Name() : std::string_view(kUnaffiliatedName()));
}

void TButai::SetArea(TArea* area) {
  if (area) {
    Rec.AreaName.Assign(area->Name());
  } else {
    Rec.AreaName.Assign(kExitArea);
    SetInst(nullptr);
    DebugLog(Arms->Name.Str() + u8"は退場"_sj);
  }
  Area = area;
}

void TButai::SetInst(TInst* inst) {
  if (!inst) {
    DebugLog("Err:Butai.Inst<-nil");
    return;
  }
  // The troop leaves its old installation before it joins the new one, so it is not listed in
  // both. SetArea at the end makes the area follow the installation.
  if (Inst) Inst->RemoveButai(this);
  Inst = inst;
  inst->AddButai(this);
  Rec.SlotIndex = inst->SlotIndex;
  Rec.InstIndex = inst->ListIndex;
  SetArea(inst->Area);
}

void TButai::FollowCarrier(TInst* inst) {
  SetInst(inst);
  // These two have to come after SetInst, which has just filled them in. A carried troop keeps its
  // Inst and Area pointers but records no place of its own.
  Rec.AreaName.Clear();
  Rec.SlotIndex = -1;
}

bool TButai::HasBerth(TArea* area) const {
  area->UpdateSummary();
  bool slots = false;
  // Ships and planes need a used slot other than slot 0, besides free capacity. With a capacity of
  // 3, a count of 2 still has a berth and a count of 3 has none.
  for (int k = 1; k < kSlotCount; ++k) slots = slots || area->SlotUsed(k);
  switch (Domain()) {
    case kDomainLand:
      return true;
    case kDomainSea:
      return slots && area->TroopCount[kDomainSea] < area->PortCapacity;
    case kDomainAir:
      return slots && area->TroopCount[kDomainAir] < area->AirCapacity;
    default:
      return false;
  }
}

void TButai::CancelMove() {
  Rec.MoveArea = -1;
  Rec.MoveSlot = -1;
}

void TButai::SetMove(int32_t areaIndex, int32_t slot, bool log) {
  Rec.MoveArea = areaIndex;
  Rec.MoveSlot = slot;
  Rec.Status = kStatusOrdered;
  if (!log) return;
  const TArea* target = Mode->AreaAt(areaIndex);
  LogLine("MvRsrv ", Rec.CampName.View(), Rec.Name.View(), ":", Rec.AreaName.View(), ">",
          target ? target->Name() : std::string_view(), ":", slot);
}

// A refusal also cancels an order given earlier, so the troop is never left with an outdated
// target. A sea troop that cannot go itself is ordered to its present place instead.
void TButai::ReserveMove(int32_t a, int32_t s) {
  TArea* target = Mode->AreaAt(a);
  if (!target || !Area) {
    CancelMove();
    DebugLog("Err:Not Match Area @ ReserveMove " + IntToStr(a));
    return;
  }
  if (GameState.ColdWaveTurns > 0 && target->Row->ColdProne > 0) {
    CancelMove();
    DebugLog(u8"寒波により移動不可"_sj);
    return;
  }
  if (target->IsPactProtected(Camp)) {
    CancelMove();
    return;
  }
  if (Domain() == kDomainLand || Domain() == kDomainAir) {
    SetMove(a, s, true);
    return;
  }
  if (Domain() != kDomainSea) return;
  // A carrier does not enter an area that holds an enemy, even a connected one; its plane troop
  // gets the order in its place.
  bool carrierHeldBack = Class() == kClassCarrier && target->HasEnemyOf(Camp);
  if (Area->IsConnected(target) && !carrierHeldBack) {
    SetMove(a, s, true);
    return;
  }
  // the ship stays; a carrier sends its plane troop
  SetMove(Area->Index, Rec.SlotIndex, false);
  if (Plane) Plane->SetMove(a, s, true);
}

void TButai::ExecuteMove() {
  // OrderedArea survives only when the order is to stay in the present area. The AI target is
  // dropped once the troop is ordered to go there.
  if (!Area || Rec.MoveArea != Area->Index) Rec.OrderedArea = -1;
  if (Rec.MoveArea == Rec.AITarget) Rec.AITarget = -1;
  if (Rec.MoveArea == -1) return;
  TArea* a = Mode->AreaAt(Rec.MoveArea);
  if (!a || !a->Slots[0]) {
    DebugLog("Err:Not Match Area @ ExecuteMove " + IntToStr(Rec.MoveArea));
    CancelMove();
    return;
  }
  // Slot 0 is measured whatever slot was ordered, because a troop that cannot use the ordered slot
  // ends up there.
  if (a->Slots[0]->Butai.Count() > 254) {
    CancelMove();
    return;
  }
  TInst* inst =
      Rec.MoveSlot >= 0 && Rec.MoveSlot < kSlotCount && a->Slots[Rec.MoveSlot] ? a->Slots[Rec.MoveSlot] : a->Slots[0];
  if (Domain() == kDomainLand || Domain() == kDomainSea) {
    // ordered to stay: a full berth counts the troop itself, so it is not asked for room
    if (inst == Inst) return;
    if (a->IsPactProtected(Camp)) {
      CancelMove();
      return;
    }
    // These refusals concern a ship bound for a berth on the coast. Without a berth they are
    // skipped, since the ship will be put in slot 0 below.
    if (Domain() == kDomainSea && inst->TypeName() != kSeaType() && HasBerth(a)) {
      const std::string* refusal = nullptr;
      if (a->EnemyNavalPower(Camp, 2) != 0)
        refusal = &u8"敵の海軍がいる⇒上陸できない"_sj;
      else if (Mode->GetRelation(Camp, a->Owner) != 1 && Class() != kClassTransport)
        refusal = &u8"輸送船でなく、同盟国でない  ⇒上陸できない"_sj;
      else if ((inst->Info.Flags & kInstPort) && inst->Info.HP == 0)  // the port it would berth in
        refusal = &u8"港が破壊"_sj;
      if (refusal) {
        DebugLog(*refusal);
        CancelMove();
        return;
      }
    }
    if (!Mode->IsAllied(Camp, a->Owner))
      SetInst(a->Slots[0]);
    else if (HasBerth(a))
      SetInst(inst);
    else
      SetInst(a->Slots[0]);
    // Tested after the relinking, because only the installation actually reached tells whether the
    // troop is at sea.
    if (Domain() == kDomainLand && Inst->TypeName() == kSeaType()) ToTransport(true);
    // only a land troop shipped as a transport has a saved arms to land as; a ship
    // built as a transport stays one in port
    bool converted = Rec.ArmsIndex >= 0 && Rec.ArmsIndex < kArmsCapacity && Arms != &ArmsData[Rec.ArmsIndex];
    if (Class() == kClassTransport && converted && Inst->TypeName() != kSeaType() && Rec.SavedArms >= 0 &&
        Rec.SavedArms < kArmsCapacity) {
      Arms = &ArmsData[Rec.SavedArms];
      // The share of strength left as a transport is applied to the saved land strength: 80 saved
      // and 15 of 30 left give 40. MaxStrength is still the transport's here, so it has to be
      // replaced afterwards.
      Rec.Strength = Rec.MaxStrength > 0 ? Rec.SavedStrength * Rec.Strength / Rec.MaxStrength : 0;
      Rec.MaxStrength = Arms->FullStrength;
    }
    // The plane troop is relinked after its carrier, so that it joins the installation the carrier
    // has just reached.
    if (Class() == kClassCarrier && Plane) Plane->FollowCarrier(Inst);
    return;
  }
  if (Domain() == kDomainAir) {
    // A carried plane is not relinked by its own order. Every air order ends in CancelMove,
    // whereas a land or sea troop that has moved keeps its MoveArea.
    if (Class() != kClassCarriedPlane) {
      DebugLog(u8"空軍移動"_sj);
      const TArea* base = inst->Area ? inst->Area : a;  // a linked port belongs to its coast
      if (Mode->IsAllied(base->Owner, Camp) && HasBerth(a)) {
        SetInst(inst);
        DebugLog(u8"空軍完了"_sj);
      }
    }
    DebugLog(u8"空軍初期化"_sj);
    CancelMove();
  }
}

// Rec.ArmsIndex is left alone, which is how ExecuteMove recognises a converted troop. Arms has to
// point into ArmsData, as its index is taken from the pointer difference.
void TButai::ToTransport(bool keepStrength) {
  Rec.SavedArms = static_cast<int32_t>(Arms - ArmsData);
  Arms = &ArmsData[kTransportArms];
  int32_t full = Arms->FullStrength;
  if (keepStrength) {
    Rec.SavedStrength = Rec.Strength;
    // Strength is scaled to the transport's maximum and capped there: 50 of 100 becomes 5 when a
    // full transport has 10.
    Rec.Strength = Rec.MaxStrength > 0 ? std::min(full * Rec.Strength / Rec.MaxStrength, full) : 0;
    Rec.MaxStrength = full;
  } else if (Rec.SavedStrength == 0) {
    // strength and maximum stay the land arms' own, so landing gives the strength back
    Rec.SavedStrength = Rec.Strength;
  }
}

int32_t TButai::ReplenishCostFunds() const {
  // The price is charged for the missing share, rounded down: a price of 200 at strength 30 of 40
  // costs 200 * 10 / 40 = 50.
  return Rec.MaxStrength > 0 ? Arms->PriceMoney * (Rec.MaxStrength - Rec.Strength) / Rec.MaxStrength : 0;
}

int32_t TButai::ReplenishCostMaterial() const {
  return Rec.MaxStrength > 0 ? Arms->PriceIndus * (Rec.MaxStrength - Rec.Strength) / Rec.MaxStrength : 0;
}

void TButai::Replenish() {
  if (!Camp) return;
  int32_t f = ReplenishCostFunds(), m = ReplenishCostMaterial();
  CampRow& row = *Camp->Row;
  // Both comparisons are strict, so a camp with exactly the cost is refused. It is all or nothing,
  // and the plane troop is refilled without a charge of its own.
  if (!(f < row.Money && m < row.Indus)) return;
  row.Money -= f;
  row.Indus -= m;
  Rec.Strength = Rec.MaxStrength;
  if (Plane) Plane->Rec.Strength = Plane->Rec.MaxStrength;
}

int32_t ArmsPower(const ArmsRow& a, int32_t strength, int32_t maxStrength) {
  if (maxStrength == 0) return 0;
  switch (a.Domain) {
    case kDomainLand: {
      // Defence counts by its logarithm, so doubling it adds little. Defence 7 and land attack 40
      // with no other attacks give 3 * 40 * 0.25 + 0.5 = 30.5, and at half strength 15.25, cut to
      // 15. The guard keeps the logarithm away from zero and negative arguments.
      double defence = a.Defence + 1 > 0 ? std::log2(static_cast<double>(a.Defence) + 1.0) : 0.0;
      double x = defence * a.AttackLand * 0.25 + 0.5 + a.AttackAir + a.AttackShip + a.AttackSub;
      return static_cast<int32_t>(Trunc(x * strength / maxStrength));
    }
    // Each attack is divided before the sum, so tens are counted per attack: 19 and 9 give 1, not
    // 2.
    case kDomainSea:
    case kDomainAir:
      // in 64 bits: a table's full strength times its attacks can pass 32
      return static_cast<int32_t>(int64_t{a.AttackAir / 10 + a.AttackLand / 10 + a.AttackShip / 10 + a.AttackSub / 10} *
                                  strength / maxStrength);
    default:
      return 0;
  }
}

int32_t TButai::Power() const {
  // A troop being refitted or produced adds nothing to the power sums.
  if (Rec.Status != kStatusIdle && Rec.Status != kStatusOrdered) return 0;
  return ArmsPower(*Arms, Rec.Strength, Rec.MaxStrength);
}

void TButai::Customize(int32_t option) {
  if (option == -1) {
    Delete();
    return;
  }
  int target = option >= 0 && option < kRefitCount ? ArmsIndexByName(Arms->RefitTarget[option].View()) : -1;
  if (target < 0) {
    DebugLog("Err:Not Match Name @ Customize " + Arms->Name.Str());
    return;
  }
  // The order only records the target and one turn to wait; Arms stays the same here, although the
  // cost is taken at once.
  Rec.Status = kStatusRefit;
  Rec.RefitTarget = target;
  Rec.TurnsLeft = 1;
  const TRefitCost cost = RefitCost(*Arms, ArmsData[target]);
  if (Camp) {
    Camp->Row->Money -= cost.Funds;
    Camp->Row->Indus -= cost.Indus;
  }
}

TRefitCost RefitCost(const ArmsRow& from, const ArmsRow& to) {
  // in 64 bits: two table prices far apart cannot wrap their difference
  auto half = [](int32_t a, int32_t b) {
    // Half the price difference, never below zero: going from 300 to 500 costs 100, and going to
    // cheaper arms is free.
    return static_cast<int32_t>(std::max<int64_t>(0, (static_cast<int64_t>(a) - b) / 2));
  };
  return {half(to.PriceMoney, from.PriceMoney), half(to.PriceIndus, from.PriceIndus)};
}

void TButai::Delete() {
  if (Inst) Inst->RemoveButai(this);
  Inst = nullptr;
  // With -1 here FreeOneButai does not search for the troop in an installation list it has already
  // left.
  Rec.InstIndex = -1;
  Rec.CommandArea.Clear();
  Rec.Name.Clear();
  Rec.CampName.Clear();
  Rec.AreaName.Clear();
  // This frees the object, so neither this method nor its caller may touch the troop afterwards.
  Mode->RemoveButai(this);
}
