// The move planning of the computer camps, area by area in a random order.
#include <algorithm>

#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/DataRanges.h"

namespace {
// The player's troops, troops under a script order, and troops in production
// or refit are never given orders here.
bool Plannable(const TButai* b) {
  return b->Camp != PlayerCamp && b->Rec.Status != kStatusProducing && b->Rec.Status != kStatusRefit &&
         b->Rec.ScriptOrdered <= 0;
}

template <typename Visit>
void ForEachTroop(TArea* area, Visit visit) {
  for (int k = 0; k < kSlotCount; ++k)
    if (area->SlotUsed(k))
      for (TButai* b : area->Slots[k]->Butai) visit(b);
}
}  // namespace

void TSLGState::PlanMinorArea(TArea* area) {
  LogLine(area->Name(), u8"思考"_sj);
  if (!area->SlotUsed(0) || area->Slots[0]->Butai.Empty()) return;
  ComputeRouteCosts(area->Owner, area);
  // ComMoveButai finds its steps through FindRouteStep, which reads this cache, so it must be
  // filled before the loop below.
  std::copy(std::begin(RouteCost), std::end(RouteCost), std::begin(area->RouteCache));
  const int32_t strongest = area->StrongestCamp();
  for (TButai* b : area->Slots[0]->Butai) {
    // The minor owner's own troops are left alone; only major camps' troops standing in its area
    // are moved.
    if (!b->Camp || !b->Camp->IsMajor() || !Plannable(b)) continue;
    // the strongest camp's land troops hold a land area
    if (b->Camp->Index == strongest && b->Domain() == kDomainLand && area->IsLand()) continue;
    ComMoveButai(b);
  }
}

// Decides for each troop at war with the area's owner whether it helps an ally, withdraws or
// fights on. The troops are collected in ComTroops before the first order is given.
void TSLGState::PlanHostileTroops(TArea* area, const TCamp* owner) {
  ComTroops.Clear();
  ForEachTroop(area, [&](TButai* b) {
    if (IsAtWar(b->Camp, owner) && Plannable(b)) ComTroops.Add(b);
  });
  for (TButai* t : ComTroops) {
    if (t->Rec.OrderedArea == area->Index) continue;
    // an ally of its own under attack next door comes first
    TArea* help = nullptr;
    for (int16_t k : area->LinkArea) {
      TArea* n = AreaAt(k);
      if (n && GetRelation(n->Owner, t->Camp) == 1 && n->HasEnemyOf(n->Owner)) {
        help = n;
        break;
      }
    }
    // The troop withdraws when its camp is weaker here than CurPower, or when it is both a small
    // part of the camp's force and badly worn. With campPower 1000, a troop of power 99 and
    // strength 33 of 100 retreats (99 < 100 in both tests); at strength 34 it stays, as 102 is not
    // below 100.
    const int32_t campPower = area->GetPower(t->Camp ? t->Camp->Index : -1);
    const std::string_view campName = t->Rec.CampName.View(), name = t->Name();
    if (help && t->Domain() == kDomainLand) {
      LogLine(u8"防衛撤退 "_sj, campName, " ", name, "(", area->Name());
      t->ReserveMove(help->Index, 0);
    } else if (campPower < area->CurPower ||
               (t->Power() < campPower / 10 && static_cast<int64_t>(t->Rec.Strength) * 3 < t->Rec.MaxStrength)) {
      LogLine(u8"撤退 "_sj, campName, " ", name, "(", area->Name());
      ChooseRetreat(t);
    } else {
      LogLine(u8"継続 "_sj, campName, " ", name, "(", area->Name());
      // The present area is passed as the target, so the troop keeps attacking here instead of
      // choosing a neighbour.
      ComInvade(t, area->Index);
    }
  }
}

// Sends away what the area does not need for its defence, troop by troop, until the spare power is
// used up. A neighbour in trouble comes first, then a quiet area's moves, then attacks. Routes
// must be cached and held troops flagged before the call.
void TSLGState::PlanSurplus(TArea* area, TCamp* owner, int ally) {
  const CampRow& row = *owner->Row;
  // With CurPower 1000, enemies 200, MaxThr 500 and a DefenceShare of 80, spare is 1000 - 200 -
  // 400 = 400.
  int64_t spare = static_cast<int64_t>(area->CurPower) - area->EnemyPower(owner) -
                  static_cast<int64_t>(area->MaxThr) * row.DefenceShare / 100;
  if (area->OneLandMin) spare = area->CurPower;
  const int64_t budget = static_cast<int64_t>(area->MinThr) * row.InvasionShare / 100;
  // Comes after the OneLandMin case so that it overrides it: a capital with less than a tenth of
  // the camp's power sends nothing.
  if (area->Name() == row.Capital.View() && owner->AllPower / 10 > area->CurPower) spare = 0;
  LogLine(area->Name(), u8"COM思考("_sj, area->CurPower, ") max ", area->MaxThr, "(",
          AreaNameOf(AreaAt(area->MaxThrNum)), ")", " min ", area->MinThr, "(", AreaNameOf(AreaAt(area->MinThrNum)),
          ")", " yojo ", spare, " inva ", budget);
  if (spare <= 0) return;
  ComTroops.Clear();
  ForEachTroop(area, [&](TButai* b) {
    // HoldFlag marks the guards and the troops on an earlier route that ComThink set aside.
    if (!IsAllied(b->Camp, owner) || b->Rec.HoldFlag != 0 || !Plannable(b)) return;
    ComTroops.Add(b);
    LogLine(b->Rec.CampName.View(), b->Arms->ShortName.View(), "=", b->Power());
  });
  ComTroops.Sort(CompareButaiPower);
  const bool quiet = area->MaxThr == 0 && area->MinThr == 999999;
  for (int next = 0; next < ComTroops.Count() && spare > 0; ++next) {
    TButai* t = ComTroops[next];
    const std::string_view arms = t->Arms->Name.View();
    const int32_t power = t->Power();
    if (TArea* trouble = AreaAt(ally)) {
      t->ReserveMove(trouble->Index, 0);
    } else if (quiet) {
      // The bound parameter has 32 bits, so the 64-bit spare is limited before the cast.
      TArea* weak = FindWeakLandNeighbour(area, t->Camp, static_cast<int32_t>(std::min<int64_t>(spare, INT32_MAX)));
      if (weak) {
        if (TArea* step = FindRouteStep(t->Camp, area, weak, t->Domain(), 1)) {
          t->Rec.AITarget = step->Index;
          t->ReserveMove(step->Index, 0);
        }
      } else {
        LogLine(area->Name(), arms, u8":移動"_sj);
        ComMoveButai(t);
      }
    } else if (budget < spare) {
      // The comparison is repeated for each troop as spare falls. With budget 300 and spare 400 a
      // troop of power 150 attacks; spare is then 250, so the next one stays.
      LogLine(area->Name(), arms, u8":進攻"_sj, ComTroops.Count() - next);
      if (!ComInvade(t, -1)) DebugLog(u8"攻めたいけど攻められません"_sj);
    } else if (budget > spare) {
      LogLine(area->Name(), arms, u8":ステイ"_sj);
      // Aircraft that stay are ordered onto their own area when enemies are already inside and no
      // hostile troop is heading here.
      if (t->Domain() == kDomainAir && !HasHostileIncoming(area) && area->HasEnemyOf(owner))
        t->ReserveMove(area->Index, 0);
    }
    // The power is deducted whether or not an order was given. The last troop may take spare below
    // zero: from 400, two troops of 250 both get their turn and leave -100.
    spare -= power;
  }
}

// Plans all moves once the powers and threats of every area are known. Within an area the order
// matters: earlier routes, fresh costs, hostile troops, guards, and surplus last.
void TSLGState::ComThink() {
  BeginThinking();
  ResolveComLinks();
  // what the player attacks, counted for the scripts
  bool air[kAreaCapacity] = {}, surface[kAreaCapacity] = {};
  // The arrays hold flags, not totals, so several player troops attacking one area by air add only
  // 1 to its air counter, and likewise on the surface.
  if (PlayerCamp)
    for (const TButai* b : ButaiList) {
      const TArea* target = b->Camp == PlayerCamp ? AreaAt(b->Rec.MoveArea) : nullptr;
      if (!target || !IsAtWar(target->Owner, PlayerCamp)) continue;
      (b->Domain() == kDomainAir ? air : surface)[target->Index] = true;
    }
  for (int i = 0; i < AreaCount && i < kAreaCapacity; ++i) {
    // counts a script may have set: they stop at the integer's end
    GameVars[gv::kAirAttacks + i] = AddWithin(GameVars[gv::kAirAttacks + i], air[i] ? 1 : 0, kAny);
    GameVars[gv::kSurfaceAttacks + i] = AddWithin(GameVars[gv::kSurfaceAttacks + i], surface[i] ? 1 : 0, kAny);
  }
  ShuffleAreas();
  // Every CurPower is refreshed before any threat is assessed, and later comparisons with
  // neighbours read these values too.
  for (int i = 0; i < AreaCount; ++i)
    if (TArea* a = AreaAt(i)) a->CurPower = a->GetPower(a->Owner ? a->Owner->Index : -1);
  for (int i = 0; i < AreaCount; ++i)
    if (TArea* a = AreaAt(i)) a->AssessThreat();
  for (int n = 0; n < AreaCount; ++n) {
    TArea* area = AreaAt(ShuffledAreas[n]);
    if (!area || !area->Owner) continue;
    // routes planned on an earlier turn go on, on the costs kept from then
    if (area->SlotUsed(0)) {
      ComTroops.Clear();
      for (TButai* b : area->Slots[0]->Butai)
        if (b->Rec.AITarget != -1 && Plannable(b)) ComTroops.Add(b);
      for (TButai* b : ComTroops) {
        // Set even when no step is found, so PlanSurplus does not send the troop elsewhere.
        b->Rec.HoldFlag = 1;
        if (TArea* step = FindRouteStep(b->Camp, area, AreaAt(b->Rec.AITarget), b->Domain(), 1))
          b->ReserveMove(step->Index, 0);
      }
    }
    TCamp* owner = area->Owner;
    if (!owner->IsMajor()) {
      PlanMinorArea(area);
      continue;
    }
    // Must come after the earlier routes, which use the old cache, and before the planning below,
    // which needs the new one. The copy is taken at once because later calls overwrite RouteCost.
    ComputeRouteCosts(owner, area);
    std::copy(std::begin(RouteCost), std::end(RouteCost), std::begin(area->RouteCache));
    int ally = -1;
    // Help is offered only from an area free of enemies, and goes to the first linked ally with
    // enemies inside; -1 means there is none.
    if (!area->HasEnemyOf(owner))
      for (int k = 0; k < area->CountedLinks() && ally == -1; ++k) {
        const TArea* n = AreaAt(area->LinkArea[k]);
        if (n && n->HasEnemyOf(n->Owner) && IsAllied(n->Owner, owner)) ally = n->Index;
      }
    PlanHostileTroops(area, owner);
    if (area->SlotUsed(0)) {
      // With AllPower 6000 and FrontLine 5 the guard is 6000 / 6 / 5 = 200, and the added 1 keeps
      // a camp without a front from dividing by zero. Troops of class 5 are held until their power
      // reaches it: two of 120 give 240.
      const int64_t guard = owner->AllPower / (owner->FrontLine + 1) / 5;
      int64_t held = 0;
      for (TButai* b : area->Slots[0]->Butai) {
        if (held >= guard) break;
        if (b->Class() != 5) continue;
        b->Rec.HoldFlag = 1;
        held += b->Power();
      }
    }
    PlanSurplus(area, owner, ally);
    ThinkAboutArea(area->Index);
  }
  // the later phases free troops: no list keeps them past the planning
  ComTroops.Clear();
  ComAreas.Clear();
  EndThinking();
}
