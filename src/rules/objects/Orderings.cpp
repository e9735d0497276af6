/*
 * Sums the attack values of troop lists and engagements, and supplies the three-way comparisons by
 * which troops, areas, engagements and arms are sorted. Both sums go through ArmsAttack, which
 * picks one attack column by number. The comparisons reduce to a negative, zero or positive
 * result, the form TObjList::Sort expects, and descending ones get there by swapping their
 * arguments.
 */
#include "rules/objects/SLGState.h"

namespace {
template <typename T>
int Ascending(T a, T b) {
  // Compares instead of subtracting, so keys far apart cannot overflow and flip the order.
  return a < b ? -1 : (b < a ? 1 : 0);
}
// A troop without a camp gets -1 and so sorts ahead of camp 0.
int CampIndexOf(const TButai* b) { return b->Camp ? b->Camp->Index : -1; }
}  // namespace

int32_t ArmsAttack(const ArmsRow& arms, int k) {
  switch (k) {
    case 0:
      return arms.AttackAir;
    case 1:
      return arms.AttackLand;
    case 2:
      return arms.AttackInst;
    case 3:
      return arms.AttackShip;
    case 4:
      return arms.AttackSub;
    default:
      return 0;
  }
}

// Translates the target into ArmsAttack's numbering first: target 10 becomes column 2, while an
// unlisted target becomes -1, which adds 0 for every troop.
int32_t TButaiList::SumAttack(int target) const {
  // this list's own numbering of the targets
  int k = target == 0 ? 1 : target == 1 ? 3 : target == 2 ? 0 : target == 10 ? 2 : -1;
  int32_t sum = 0;
  for (const TButai* b : Items) sum += ArmsAttack(*b->Arms, k);
  return sum;
}

int32_t TCombatInfo::SumAttack(int k) const {
  int32_t sum = 0;
  for (const TButai* b : SankaButai) sum += ArmsAttack(*b->Arms, k);
  return sum;
}

int32_t TCombatInfo::SumAttackWeighted(int k) const {
  int32_t sum = 0;
  for (const TButai* b : SankaButai) {
    // Against land, indirect-fire troops add nothing; in the air, attack 10 with Evasion 3 adds
    // 30. Other domains keep the plain sum.
    int32_t weight = 1;
    if (AttackDomain == kDomainLand)
      weight = b->Arms->IndirectFire ? 0 : 1;
    else if (AttackDomain == kDomainAir)
      weight = b->Arms->Evasion;
    sum += ArmsAttack(*b->Arms, k) * weight;
  }
  return sum;
}

// Slots are emptied in place, not closed up, so the remaining troops keep their positions; the
// attacker and defender counts are left as they were.
void TCombatInfo::Forget(const TButai* butai) {
  SankaButai.RemoveAll(butai);
  for (TButai*& slot : AttackSlots)
    if (slot == butai) slot = nullptr;
  for (TButai*& slot : DefendSlots)
    if (slot == butai) slot = nullptr;
}

int CompareCombatOrder(const TCombatInfo* a, const TCombatInfo* b) { return Ascending(a->OrderKey, b->OrderKey); }
int CompareButaiStrengthDesc(const TButai* a, const TButai* b) { return Ascending(b->Rec.Strength, a->Rec.Strength); }
int CompareButaiDefenceDesc(const TButai* a, const TButai* b) {
  // Ranks by the product: Defence 20 with Evasion 3 (60) comes before Defence 50 with Evasion 1.
  return Ascending(b->Arms->Defence * b->Arms->Evasion, a->Arms->Defence * a->Arms->Evasion);
}
int CompareButaiPower(const TButai* a, const TButai* b) { return Ascending(a->Power(), b->Power()); }
int CompareAreaScoreDesc(const TArea* a, const TArea* b) { return Ascending(b->MaxThr, a->MaxThr); }
int CompareAreaDistance(const TArea* a, const TArea* b) { return Ascending(a->AIDist, b->AIDist); }
int CompareAreaRank(const TArea* a, const TArea* b) { return Ascending(a->AIRank, b->AIRank); }
int CompareButaiCamp(const TButai* a, const TButai* b) { return Ascending(CampIndexOf(a), CampIndexOf(b)); }
int CompareButaiClass(const TButai* a, const TButai* b) { return Ascending(a->Class(), b->Class()); }
int CompareButaiStatus(const TButai* a, const TButai* b) { return Ascending(a->Rec.Status, b->Rec.Status); }
int CompareButaiArmsName(const TButai* a, const TButai* b) {
  // bytewise: a name that begins another sorts first
  int c = a->Arms->Name.View().compare(b->Arms->Name.View());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
int CompareButaiStrength(const TButai* a, const TButai* b) { return Ascending(a->Rec.Strength, b->Rec.Strength); }
int CompareButaiArea(const TButai* a, const TButai* b) {
  return Ascending(a->Area ? a->Area->Index : -1, b->Area ? b->Area->Index : -1);
}
int CompareArmsDevCost(const ArmsRow* a, const ArmsRow* b) { return Ascending(a->DevCost, b->DevCost); }
// Both arguments index ArmsData directly with no range check, so callers must pass valid rows.
int CompareArmsAttackDesc(int a, int b) { return Ascending(ArmsData[b].AttackSum(), ArmsData[a].AttackSum()); }
