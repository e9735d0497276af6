// Who meets whom in an engagement: the colliding engagement, the battle line
// of each side and the choice of the defenders.
#include <algorithm>

#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"

// The same precedence as TBattleRules::BattleArea, so set-up and battle agree on the area; null if
// neither is set.
TArea* CombatArea(const TCombatInfo& e) { return e.DefInst && e.DefInst->Area ? e.DefInst->Area : e.TargetArea; }

namespace {
constexpr int32_t kClassAntiAirGun = 5;

std::string CampNameOf(const TButai* b) { return b ? b->Rec.CampName.Str() : std::string(); }

// Moves the first `most` troops of the class to the front, each before the last one moved.
void PullForward(TButaiList& list, int32_t cls, int most) {
  auto& v = list.Items;
  int moved = 0;
  for (std::size_t i = 0; i < v.size() && moved < most; ++i) {
    if (v[i]->Class() != cls) continue;
    // Rotating the first i + 1 items brings item i to the front and shifts the others back by one:
    // a, x1, x2 becomes x1, a, x2 and then x2, x1, a. Position i then holds an item already looked
    // at, so the loop misses none.
    std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    ++moved;
  }
}

template <typename Compare>
void StableSort(TButaiList& list, Compare compare) {
  std::stable_sort(list.Items.begin(), list.Items.end(), [&](TButai* a, TButai* b) { return compare(a, b) < 0; });
}
}  // namespace

// Going by the destination, a troop bound for the area defends it already, and one that is leaving
// no longer does. MoveArea -1 stands for no move.
bool DefendsArea(const TButai& b, const TArea& area) {
  return (b.Rec.MoveArea == -1 && b.Area == &area) || b.Rec.MoveArea == area.Index;
}

// Each engagement is judged by its first troop alone. The loop has no early exit, so the last
// match in CombatList wins.
TCombatInfo* TSLGState::FindBattingCombat(const TCombatInfo* e) const {
  const TButai* a0 = e->SankaButai.Empty() ? nullptr : e->SankaButai[0];
  TCombatInfo* found = nullptr;
  if (a0) {
    for (const auto& y : CombatList) {
      if (y.get() == e || y->SankaButai.Empty()) continue;
      const TButai* y0 = y->SankaButai[0];
      if (y0->Rec.MoveArea != a0->Rec.MoveArea) continue;
      // At sea the same area is not enough: both must also be heading for the same slot.
      if (a0->Domain() == kDomainSea && y0->Rec.MoveSlot != a0->Rec.MoveSlot) continue;
      if (GetRelation(y0->Camp, a0->Camp) != 0 || y->AttackDomain != e->AttackDomain) continue;
      found = y.get();
    }
  }
  if (found)
    DebugLog(u8"バッティング："_sj + CampNameOf(found->SankaButai[0]));
  else
    DebugLog(u8"バッティングなし"_sj);
  return found;
}

// Fills only empty slots, so the side's slots should be cleared beforehand. The caller's list is
// left reordered.
void TSLGState::ArrangeBattleLine(TCombatInfo* e, TButaiList& list, int side) {
  StableSort(list, CompareButaiDefenceDesc);
  const TArea* area = CombatArea(*e);
  if (side == 0 && area && !area->HasEnemyOf(e->AttackCamp)) {
    // nobody left to fight: the infantry goes first to take the area
    DebugLog(u8"占領隊列"_sj);
    PullForward(list, kClassInfantry, 3);
  }
  if (side == 1 && e->AttackDomain == kDomainAir && e->DefendDomain == kDomainLand)
    PullForward(list, kClassAntiAirGun, 3);
  TButai** slots = side == 0 ? e->AttackSlots : e->DefendSlots;
  // Gives the first free slot from `from` up to but not including `to`, or -1 if that row is full.
  auto take = [&](int from, int to) {
    for (int k = from; k < to; ++k)
      if (!slots[k]) return k;
    return -1;
  };
  for (TButai* b : list) {
    if (b->Rec.Strength <= 0) continue;
    const bool indirect = b->Arms->IndirectFire == 1;
    int k = indirect ? take(3, 6) : take(0, 3);
    // A full row spills into the other one: of four direct-fire troops the last lands in slot 3,
    // where ChooseTarget gives it no target.
    if (k < 0) k = indirect ? take(0, 3) : take(3, 6);
    if (k < 0) continue;  // beyond the six slots: out of the battle
    slots[k] = b;
    b->Side = side;
  }
  if (!slots[0] && !slots[1] && !slots[2]) {
    // a rear row alone steps forward
    int front = 0;
    for (int k = 3; k < 6; ++k) {
      if (!slots[k]) continue;
      // front never passes k, so no troop is overwritten: slots 3, 4 and 5 become 0, 1 and 2.
      slots[front++] = slots[k];
      slots[k] = nullptr;
    }
  }
}

// Reads the attack from s and writes the defence into e. The three lists are indexed by domain.
void TSLGState::SelectDeffender2(TCombatInfo* e, const TCombatInfo* s, const TCamp* d) {
  DebugLog(u8"SelectDeffender2 攻め手:"_sj + CampNameOf(s->SankaButai.Empty() ? nullptr : s->SankaButai[0]));
  const TArea* area = CombatArea(*s);
  if (!area) return;
  TButaiList lists[3];
  auto add = [&](TButai* b) {
    TButaiList& list = lists[b->Domain()];
    if (!list.Contains(b)) list.Add(b);  // a plane troop counts once, with or without its carrier
  };
  for (TButai* b : ButaiList) {
    if (b->Domain() < 0 || b->Domain() > 2) continue;
    if (!IsAllied(b->Camp, d) || b->Rec.Strength == 0 || !DefendsArea(*b, *area)) continue;
    add(b);
    // The carried plane joins its carrier without having to pass the area test itself.
    if (b->Class() == kClassCarrier && b->Plane) add(b->Plane);
  }
  for (TButaiList& list : lists) StableSort(list, CompareButaiStrengthDesc);
  const int32_t land = lists[kDomainLand].SumAttack(s->AttackDomain);
  const int32_t sea = lists[kDomainSea].SumAttack(s->AttackDomain);
  const int32_t air = lists[kDomainAir].SumAttack(s->AttackDomain);
  e->DefendDomain = kDomainLand;
  // Air must beat both others outright, while sea wins ties but needs an attack from the sea or a
  // port. With land 10, sea 30 and air 30, a port gives sea, and without one a land or air attack
  // meets land.
  if (air > land && air > sea) e->DefendDomain = kDomainAir;
  const bool port = s->DefInst && (s->DefInst->Info.Flags & kInstPort);
  if (sea >= land && sea >= air && (s->AttackDomain == kDomainSea || port)) e->DefendDomain = kDomainSea;
  DebugLog(u8"対応軍 "_sj + (e->DefendDomain == kDomainLand  ? u8"陸"_sj
                             : e->DefendDomain == kDomainSea ? u8"海"_sj
                                                             : u8"空"_sj));
  TButaiList& chosen = lists[e->DefendDomain];
  e->DefenderCount = std::min(chosen.Count(), 6);
  // Leaving here keeps the old DefendSlots, so it is DefenderCount = 0, not the slots, that says
  // nobody defends.
  if (lists[0].Empty() && lists[1].Empty() && lists[2].Empty()) return;
  std::fill(std::begin(e->DefendSlots), std::end(e->DefendSlots), nullptr);
  ArrangeBattleLine(e, chosen, 1);
}

void TSLGState::LowerRelationsAfterBattle(const TCombatInfo* e) {
  TCamp* attacker = e->AttackCamp;
  const TArea* area = CombatArea(*e);
  if (!attacker || !area) return;
  // an emptied defender slot is no troop: the area's owner stands for the defence
  const TButai* first = e->DefenderCount != 0 ? e->DefendSlots[0] : nullptr;
  const TCamp* defender = first && first->Camp ? first->Camp : area->Owner;
  auto lower = [](int32_t& value, int32_t by) { value = std::max(value - by, 0); };
  if (defender) {
    lower(attacker->Row->Relation[defender->Index], 10);
    lower(defender->Row->Relation[attacker->Index], 10);
  }
  // This comes on top of the loss above: a defender among these camps whose relation code is not 1
  // loses 12 in all, for example from 15 to 5 to 3. Values stop at 0.
  for (int k = kFirstMajorCamp; k < CampCount; ++k) {
    TCamp* camp = Camps[static_cast<std::size_t>(k)].get();
    if (camp && GetRelation(camp, attacker) != 1) lower(camp->Row->Relation[attacker->Index], 2);
  }
}

// References from other engagements are cleared first, because the erase destroys the object. The
// caller must not use e afterwards.
void TSLGState::DropCombat(const TCombatInfo* e) {
  for (auto& other : CombatList)
    if (other->Colliding == e) other->Colliding = nullptr;
  std::erase_if(CombatList, [e](const std::unique_ptr<TCombatInfo>& c) { return c.get() == e; });
}
