// The computer camps' moves, once a turn after the player's commands: troops
// in foreign areas go on, withdraw or help an ally; the owner's side keeps
// what the area's safety needs and sends the rest to allies, against the
// weakest neighbour or toward the threatened front.
#include <algorithm>

#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"

namespace {
// Gives a single troop its move order, or leaves it without one. ComInvade looks for something to
// attack, ChooseRetreat for a way back, and ComMoveButai for a threatened allied front or a new
// station; each branches on the troop's domain. Orders go through ReserveMove, by way of Order,
// which reads the result back from the troop's record. Land and sea steps come from FindRouteStep,
// which reads the costs cached on the troop's current area, so that cache must be filled before
// these methods run.
int32_t Distance(const TArea* a, const TArea* b) { return AreaDistance[a->Index][b->Index]; }

// Orders the troop and says whether the order stands.
bool Order(TButai* t, const TArea* target, int slot) {
  // The outcome is read from the record: a MoveArea still at -1 after the reservation counts as no
  // order.
  t->ReserveMove(target->Index, slot);
  return t->Rec.MoveArea != -1;
}
}  // namespace

bool TSLGState::ComInvade(TButai* t, int areaIndex) {
  TArea* here = t->Area;
  if (!here) return false;
  const TCamp* camp = t->Camp;
  // the nearest area within twice a move that holds troops hostile to the camp
  auto nearestHostile = [&](int32_t move, auto&& accept) -> TArea* {
    TArea* best = nullptr;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = AreaAt(i);
      // The bound is strict: with a move of 3, distance 5 qualifies and 6 does not. The troop's
      // own area is not excluded. On equal distances the lower index stays.
      if (!a || Distance(here, a) >= 2 * move || !a->HasEnemyOf(camp) || !accept(a)) continue;
      if (!best || Distance(a, here) < Distance(best, here)) best = a;
    }
    return best;
  };
  auto attackSlot = [&](const TArea* target) {
    int slot = ChooseTargetSlot(camp, target);
    // Pact protection overrides the chosen slot with -1, which the callers take as no attack.
    return target->IsPactProtected(camp) ? -1 : slot;
  };
  switch (t->Domain()) {
    case kDomainLand: {
      LogLine(u8"Invade 陸=>MinThrLandNum:"_sj, here->MinThrLandNum);
      // An areaIndex of -1 leaves the choice to the area's MinThrLandNum. PlanHostileTroops
      // instead passes the troop's present area, so that a fight already begun goes on there.
      TArea* target = AreaAt(areaIndex != -1 ? areaIndex : here->MinThrLandNum);
      if (!target) return false;
      int slot = attackSlot(target);
      // An allied target is entered through slot 0, even when the pact test has just returned -1.
      if (IsAllied(target->Owner, camp)) slot = 0;
      return slot != -1 && Order(t, target, slot);
    }
    case kDomainSea: {
      DebugLog(u8"Invade 海"_sj);
      if (t->Class() == kClassCarrier && !t->Plane) return false;
      // While its plane has strength, the carrier itself gets no order here: the plane is sent, or
      // nothing is. With the plane at strength 0 the carrier falls through to the ordinary sea
      // move below.
      if (t->Class() == kClassCarrier && t->Plane->Rec.Strength > 0) {
        TArea* target = nearestHostile(t->Plane->Arms->MoveRange, [](const TArea*) { return true; });
        if (!target) return false;
        int slot = attackSlot(target);
        return slot != -1 && Order(t->Plane, target, slot);
      }
      TArea* target = AreaAt(areaIndex != -1 ? areaIndex : here->MinThrSeaNum);
      if (!target) return false;
      LogLine("->", target->Name(), " ", target->Index, " ", camp ? camp->Name() : std::string_view());
      int slot = ChooseTargetSlot(camp, target);
      LogLine("->", target->Name(), " ", slot);
      // Land can be entered from the sea only where the two areas are connected; sea targets skip
      // this test.
      if (target->IsLand() && !target->IsConnected(here)) {
        DebugLog(u8"港の進入方向違反"_sj);
        slot = -1;
      }
      if (target->IsPactProtected(camp)) slot = -1;
      return slot != -1 && Order(t, target, slot);
    }
    case kDomainAir: {
      DebugLog(u8"Invade 空"_sj);
      TArea* target = nearestHostile(t->Arms->MoveRange, [&](const TArea* a) {
        const int owner = a->Owner ? a->Owner->Index : -1;
        // The owner's index is checked against the table size before Relation is read, and unowned
        // areas are refused. A relation of 32 is accepted, 33 is not.
        return camp && owner >= 0 && owner < kCampCapacity && camp->Row->Relation[owner] < 33;
      });
      if (!target) return false;
      int slot = ChooseTargetSlot(camp, target);
      return slot != -1 && Order(t, target, slot);
    }
    default:
      return false;
  }
}

void TSLGState::ChooseRetreat(TButai* t) {
  TArea* here = t->Area;
  if (!here || !t->Camp) return;
  TArea* step = nullptr;
  // A troop already in its capital gets no step, so it ends without a retreat order.
  if (here->Name() == t->Camp->Row->Capital.View()) {
    DebugLog(u8"首都守備"_sj);
  } else if (t->Domain() == kDomainAir) {
    // a capital of "-1" names no area: no order
    step = FindRouteStep(t->Camp, here, AreaByName(t->Camp->Row->Capital.View()), kDomainAir, t->Arms->MoveRange);
  } else {
    TArea* haven = FindNearestAlliedArea(t->Camp, here);
    if (!haven) DebugLog("Area->nil");
    // The range of 1 has no effect here, since FindRouteStep uses it only for the air domain.
    step = haven ? FindRouteStep(t->Camp, here, haven, t->Domain(), 1) : nullptr;
  }
  if (step && Order(t, step, 0))
    LogLine(u8"撤退先："_sj, step->Name());
  else
    DebugLog(u8"撤退先なし"_sj);
}

void TSLGState::ComMoveButai(TButai* t) {
  TArea* here = t->Area;
  if (!here) return;
  const TCamp* camp = t->Camp;
  if (t->Domain() == kDomainLand || t->Class() == kClassTransport) {
    ComAreas.Clear();
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = AreaAt(i);
      if (!a || !IsAllied(a->Owner, camp) || a->MaxThr <= 0 || Distance(here, a) >= 9999) continue;
      a->AIDist = Distance(here, a);
      ComAreas.Add(a);
    }
    // the most threatened fronts, the nearest counting twice
    ComAreas.Sort(CompareAreaScoreDesc);
    // Ranks are summed as threat rank plus twice distance rank. If A, B, C rank 0, 1, 2 by threat
    // and 2, 1, 0 by distance, they score 4, 3 and 2, so the near C wins over the more threatened
    // A.
    for (int i = 0; i < ComAreas.Count(); ++i) ComAreas[i]->AIRank = i;
    ComAreas.Sort(CompareAreaDistance);
    for (int i = 0; i < ComAreas.Count(); ++i) ComAreas[i]->AIRank += 2 * i;
    ComAreas.Sort(CompareAreaRank);
    for (const TArea* a : ComAreas) LogLine("TG:", a->Name(), " mx:", a->MaxThr, " d:", a->AIDist);
    if (ComAreas.Empty()) return;  // nowhere to go: no order
    // If the winner is the area the troop stands in, its route cost is 0, FindRouteStep returns
    // null and the troop stays without an order.
    if (TArea* step = FindRouteStep(camp, here, ComAreas[0], t->Domain(), 1)) Order(t, step, 0);
    return;
  }
  if (t->Domain() == kDomainSea) {
    TArea* r = here;
    LogLine(u8"移動先エリア番号："_sj, here->MinThrSeaNum);
    if (TArea* sea = AreaAt(here->MinThrSeaNum)) {
      // The sea area is taken only while the camp has no power there, which spreads ships out;
      // otherwise r stays the present area.
      if (sea->GetPower(camp ? camp->Index : -1) == 0) r = sea;
    } else if (here->GetPower(camp ? camp->Index : -1) > t->Power()) {
      // This branch runs only when the camp has more power here than this one troop, so the
      // troop's departure does not empty the area of its camp.
      EnsureComLinks();
      if (here->IsSea()) {
        const int c = std::clamp(here->Row->RandomLinkCount, 0, kLinkCount);
        if (TArea* n = AreaAt(here->LinkArea[Random(c)])) r = n;
      } else if (here->CountedLinks() > 0) {
        if (TArea* n = AreaAt(here->LinkArea[here->CountedLinks() - 1])) r = n;
      }
    }
    Order(t, r, 0);
    return;
  }
  if (t->Domain() == kDomainAir) {
    TArea* best = nullptr;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = AreaAt(i);
      if (!a || Distance(here, a) >= 2 * t->Arms->MoveRange || !IsAllied(a->Owner, camp) ||
          a->FindAirfieldSlot() == -1 || a->MaxThr <= 0)
        continue;
      // The highest threat wins regardless of distance within the reach; a tie keeps the lower
      // index.
      if (!best || a->MaxThr > best->MaxThr) best = a;
    }
    if (best) Order(t, best, 0);
  }
}
