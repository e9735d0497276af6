/*
 * Plays out one engagement as a queue of single turns. Reset binds the combat, BuildActionQueue
 * lists each slotted troop's turn for three rounds, and each ResolveAction call then takes one
 * turn from the head, picks a target and rolls the damage. In a battle that isn't shown the damage
 * comes off at once. In a shown one it becomes records, and strength falls only when PlayRecord
 * reaches the hit, so an action's records must be played before the next action is resolved. The
 * queue holds plain pointers into the combat's slots.
 */
#include "rules/battle/BattleRules.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"

namespace {

// Debug lines are formatted into a buffer of their own: logging an action
// allocates nothing.
[[gnu::format(printf, 1, 2)]] void LogF(const char* fmt, ...) {
  char buf[256];
  va_list args;
  va_start(args, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the whole text would have had: a line of 300 bytes gives n = 300,
  // of which only 255 are in buf.
  DebugLog(std::string_view(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1)));
}

// The precision of "%.*s" must be an int, and names are logged by length because a string_view
// need not end in a zero.
int Len(std::string_view s) { return static_cast<int>(s.size()); }

// "_" is a blank and "%" a "/" in table texts.
template <std::size_t N>
void AssignUnescaped(TFixedString<N>& out, std::string_view s) {
  char buf[N];
  // The cut has to fall on a character boundary within N, since the loop writes both bytes of a
  // two-byte character.
  std::size_t n = SjisCutPoint(s, N);
  for (std::size_t i = 0; i < n;) {
    std::size_t len = SjisCharLen(s, i);
    // Going by whole characters matters here: the second byte of a Shift-JIS character may have
    // the value of "_" and must stay as it is.
    buf[i] = s[i] == '_' && len == 1 ? ' ' : s[i] == '%' && len == 1 ? '/' : s[i];
    if (len == 2) buf[i + 1] = s[i + 1];
    i += len;
  }
  out.Assign(std::string_view(buf, n));
}

template <std::size_t N>
void AssignJoined(TFixedString<N>& out, std::string_view a, std::string_view b) {
  char buf[2 * N];
  // Each part is held to N bytes, so the two always fit the 2 * N buffer.
  std::size_t na = std::min(a.size(), N), nb = std::min(b.size(), N);
  std::copy_n(a.data(), na, buf);
  std::copy_n(b.data(), nb, buf + na);
  out.Assign(std::string_view(buf, na + nb));
}

bool IsAir(const TButai& b) { return b.Domain() == kDomainAir; }
bool IsSea(const TButai& b) { return b.Domain() == kDomainSea; }
// A troop without a camp gives -1, which matches no entry of CampAttackMatrix and so weighs the
// neutral 10.
int32_t CampIndex(const TButai& b) { return b.Camp ? b.Camp->Index : -1; }

// x scaled by the troop's share of its full strength; a row without strength does nothing.
double ByStrength(const TButai& a, double x) {
  // With 30 of 40 points left, x = 80 becomes 60.
  return a.Rec.MaxStrength > 0 ? a.Rec.Strength * x / a.Rec.MaxStrength : 0.0;
}

constexpr int kClassFighter = 0;
constexpr int kClassAttacker = 1;
constexpr int kClassBomber = 2;
constexpr int kClassAntiAir = 5;

}  // namespace

// The result picks the attack value and also the formula in ResolveAction: 0 leads to AirDamage, 1
// to LandDamage, 3 and 4 to SeaDamage.
int32_t AttackColumnByClass(int32_t cls) {
  static constexpr int32_t kColumns[14] = {0, 0, 0, 1, 1, 1, 1, 1, 3, 3, 3, 4, 3, 0};
  return cls >= 0 && cls < 14 ? kColumns[cls] : 1;
}

int32_t CampAttackMatrix(int32_t a, int32_t b) {
  struct Entry {
    int32_t a, b, weight;
  };
  // The table is not symmetric: 3 against 4 weighs 15, 4 against 3 weighs 8. The order of the
  // arguments therefore matters.
  static constexpr Entry kExceptions[] = {{3, 4, 15}, {3, 6, 15}, {3, 9, 17}, {4, 3, 8},
                                          {6, 3, 8},  {6, 7, 12}, {7, 6, 8},  {9, 3, 8}};
  for (const Entry& e : kExceptions)
    if (e.a == a && e.b == b) return e.weight;
  return 10;
}

const std::array<std::string, 4>& DamageReportNames() {
  static const std::array<std::string, 4> names = {u8"大破"_sj, u8"中破"_sj, u8"小破"_sj, u8"軽微なダメージ"_sj};
  return names;
}

TBattleRules::TBattleRules(const TSLGState& state) : State(state) {
  // Six slots a side make 12 turns a round and 36 a battle. One shown action adds two or three
  // records.
  Queue.reserve(kBattleRounds * 12);
  round_.reserve(12);
  Records.reserve(4);
}

void TBattleRules::Reset(TCombatInfo* combat, bool shown) {
  Combat = combat;
  Shown = shown;
  Queue.clear();
  Head = 0;
  TotalActions = 0;
  Records.clear();
  std::fill(std::begin(OwnEntries), std::end(OwnEntries), nullptr);
  std::fill(std::begin(EnemyEntries), std::end(EnemyEntries), nullptr);
  OwnInstPanel = EnemyInstPanel = 0;
}

// The installation's own area takes precedence over TargetArea. The result can be null, which
// callers check; Combat itself must be set.
TArea* TBattleRules::BattleArea() const {
  if (Combat->DefInst && Combat->DefInst->Area) return Combat->DefInst->Area;
  return Combat->TargetArea;
}

bool TBattleRules::OwnerAlliedWithDefender() const {
  TArea* v = BattleArea();
  return v && State.IsAllied(v->Owner, Combat->DefendCamp);
}

// Needs Reset first. Without a combat the queue stays empty and ResolveAction does nothing.
void TBattleRules::BuildActionQueue() {
  Queue.clear();
  Head = 0;
  TotalActions = 0;
  if (!Combat) return;
  TCombatInfo& e = *Combat;
  if (Shown) {
    // the player's side is the attacker's when the player attacks
    TButai** own = e.Computer == 0 ? e.AttackSlots : e.DefendSlots;
    TButai** enemy = e.Computer == 0 ? e.DefendSlots : e.AttackSlots;
    for (int k = 0; k < 6; ++k) {
      // The assignment inside the condition also stores the null of an empty slot, so entry k
      // always mirrors slot k.
      if ((OwnEntries[k] = own[k])) own[k]->PanelIndex = k;
      if ((EnemyEntries[k] = enemy[k])) enemy[k]->PanelIndex = k + kEnemyPanelBase;
    }
    // The installation stands on the defenders' side, so it is the player's own when the computer
    // attacks. Neither panel is used if the area's owner is not allied with the defenders.
    OwnInstPanel = e.Computer != 0;
    EnemyInstPanel = e.Computer == 0;
    if (!OwnerAlliedWithDefender()) OwnInstPanel = EnemyInstPanel = 0;
  }
  // Attackers are counted afresh here, while DefenderCount is used as the combat brings it.
  e.AttackerCount = 0;
  for (int k = 0; k < 6; ++k) {
    if (e.AttackSlots[k]) {
      e.AttackSlots[k]->BattleSlot = k;
      ++e.AttackerCount;
    }
    if (e.DefendSlots[k]) e.DefendSlots[k]->BattleSlot = k;
  }
  for (int round = 0; round < kBattleRounds; ++round) {
    for (int k = 0; k < 6; ++k) {
      // Initiative is one field per troop, so once the queue is built it holds only the last
      // round's draw. ChooseTarget can still rely on it, because it tests only the direct or
      // indirect part, which is the same in each round.
      if (TButai* b = e.AttackSlots[k]) b->Initiative = 0, b->Side = 0;
      if (TButai* b = e.DefendSlots[k]) b->Initiative = 0, b->Side = 1;
    }
    round_.clear();
    for (int k = 0; k < 6; ++k) {
      for (TButai* b : {e.AttackSlots[k], e.DefendSlots[k]}) {
        if (!b) continue;
        int32_t domain = std::clamp(b->Domain(), 0, 2);
        // Low values act first. An indirect troop reaches at most 512 + 255 = 767, far below 4096,
        // so all indirect fire comes before any direct fire in a round. Within each kind, domain 0
        // draws 512 to 767, domain 1 256 to 511 and domain 2 128 to 383, so domain 0 goes last.
        // The clamp keeps the shift count valid.
        b->Initiative = (b->Arms->IndirectFire == 0 ? kInitiativeDirect : 0) + (512 >> domain) + Random(256);
        round_.push_back(b);
      }
    }
    // insertion sort: stable, so equal initiatives keep the slot order, and no buffer
    for (std::size_t i = 1; i < round_.size(); ++i) {
      TButai* b = round_[i];
      std::size_t j = i;
      for (; j > 0 && round_[j - 1]->Initiative > b->Initiative; --j) round_[j] = round_[j - 1];
      round_[j] = b;
    }
    // Rounds are sorted apart and appended, so no turn of the second round comes before the end of
    // the first.
    Queue.insert(Queue.end(), round_.begin(), round_.end());
  }
  TotalActions = static_cast<int32_t>(Queue.size());
  for (int k = 0; k < 6; ++k) {
    if (e.AttackSlots[k]) e.AttackSlots[k]->Selected = 0;
    if (e.DefendSlots[k]) e.DefendSlots[k]->Selected = 0;
  }
}

// first + count must stay within the six slots. The number of draws depends on count alone, not on
// how many slots are filled.
TButai* TBattleRules::FirstStanding(TButai* const* slots, int first, int count) const {
  // the slot numbers shuffled, one draw a position; an empty slot is passed over
  int order[6];
  for (int i = 0; i < count; ++i) order[i] = first + i;
  for (int i = 0; i < count; ++i) std::swap(order[i], order[Random(count)]);
  for (int i = 0; i < count; ++i)
    if (TButai* b = slots[order[i]]; b && b->Rec.Strength != 0) return b;
  return nullptr;
}

// An empty result means that the turn is lost. An installation can be chosen only by an attacker,
// and only where the area's owner is allied with the defenders.
TBattleRules::TTarget TBattleRules::ChooseTarget(const TButai& a) const {
  const TCombatInfo& e = *Combat;
  TArea* v = BattleArea();
  bool attacker = a.Side == 0;
  bool bomber = a.Class() == kClassBomber;
  bool allied = OwnerAlliedWithDefender();
  TButai* const* other = attacker ? e.DefendSlots : e.AttackSlots;
  TTarget t;
  if (a.Initiative < kInitiativeDirect) {
    DebugLog(u8"間接"_sj);
    // Here the bomber takes the installation before any troop is looked at, even with defenders
    // standing.
    if (bomber && attacker && v && v->IsLand() && allied) {
      t.Inst = e.DefInst;
      return t;
    }
    t.Troop = FirstStanding(other, 0, 6);
    // This class only reads DefenderCount, so wiping out the defenders during the battle does not
    // open the installation to indirect fire.
    if (!t.Troop && attacker && allied && e.DefenderCount == 0) t.Inst = e.DefInst;
    return t;
  }
  DebugLog(u8"直接"_sj);
  // Slots 3 to 5 are the rear row: a direct-fire troop there has no target.
  if (a.BattleSlot >= 3) return t;
  if (bomber && attacker && allied && e.DefenderCount == 0) {
    t.Inst = e.DefInst;
    return t;
  }
  t.Troop = FirstStanding(other, 0, 3);
  if (!t.Troop) {
    DebugLog(u8"直接->前列なしなので、後列選択"_sj);
    t.Troop = FirstStanding(other, 3, 3);
  }
  // Unlike indirect fire, direct fire may turn to the installation once all the defenders have
  // fallen, provided they were a land force.
  if (!t.Troop && attacker && allied && (e.DefenderCount == 0 || e.DefendDomain == kDomainLand)) t.Inst = e.DefInst;
  return t;
}

// Both sides are searched, because the side of a queued troop can't be learnt without reading it.
bool TBattleRules::InSlots(const TButai* b) const {
  return std::find(std::begin(Combat->AttackSlots), std::end(Combat->AttackSlots), b) != std::end(Combat->AttackSlots) ||
         std::find(std::begin(Combat->DefendSlots), std::end(Combat->DefendSlots), b) != std::end(Combat->DefendSlots);
}

// In the damage formulas this triples an attacker's value and quarters the damage to a target.
bool TBattleRules::OrderedHere(const TButai& b) const {
  TArea* v = BattleArea();
  return v && b.Rec.OrderedArea == v->Index;
}

// With att 100, r = 30, full strength, e2 = 10, m = 1 and s = 0, x starts at 80 and becomes 95 *
// 80 / 133 / 1.5 = 38.1. An air troop deals 38; any other is divided by 5 and deals 8.
int32_t TBattleRules::AirDamage(const TButai& a, const TButai& t, int32_t att, int32_t m, int32_t s) const {
  bool air = IsAir(a);
  int32_t ea = air ? a.Arms->Evasion : 0;
  double dv = air ? 1 : 5;
  int32_t r = Random(50);
  double x = att * (r + 50) / 100.0;
  LogF("%s%.2f", u8"対空攻基 "_sj.c_str(), x);
  if (OrderedHere(a)) x *= 3;
  if (OrderedHere(t)) x /= 4;
  if (r < 5) x *= 10;
  x = ByStrength(a, x);
  // An air attacker's own evasion is subtracted, so e may be negative: at -20 the percentage below
  // can rise to 120.
  int32_t e = t.Arms->Evasion - ea;
  if (!air) e = (e * 6) / 5;
  if (a.Class() == kClassAntiAir && t.Class() == kClassBomber) x *= 1.5;
  int64_t e2 = Round(RandomReal() * e);
  LogF("%s%lld", u8"回避 "_sj.c_str(), static_cast<long long>(e2));
  x = (100 - e2 + 5 * m + s) * x / 133;
  x /= 1.5;
  return static_cast<int32_t>(Round(x / dv));
}

// Makes one trial for each strength point of the attacker and returns the number that hit, so the
// damage can't exceed that strength.
int32_t TBattleRules::LandDamage(const TButai& a, const TButai& t, int32_t att, int32_t m, int32_t s) const {
  TArea* v = BattleArea();
  int32_t blk = t.Side == 1 && v && State.IsAllied(t.Camp, v->Owner) ? v->Defence : 0;
  bool air = IsAir(a);
  double f = air ? 1.3 : a.Arms->IndirectFire + 1;
  // The defence is weighted in the opposite direction to the attack. For camp 3 against camp 4 the
  // attack weighs 15 tenths, while a defence of 50 weighs 8 tenths and gives d = 40, or 10 from
  // the air.
  int32_t d = CampAttackMatrix(CampIndex(t), CampIndex(a)) * t.Arms->Defence / 10;
  if (air) d /= 4;
  int32_t weight = CampAttackMatrix(CampIndex(a), CampIndex(t));
  bool orderedA = OrderedHere(a), orderedT = OrderedHere(t);
  LogF("%s%d", u8"対陸攻基 "_sj.c_str(), att);
  int32_t hits = 0;
  for (int32_t p = 0; p < a.Rec.Strength; ++p) {
    if (Random(100) <= blk) continue;  // blocked: nothing more is drawn for this point
    int32_t r = Random(50);
    double x = att * (r + 50) / 100.0;
    x = weight * x / 10;
    if (orderedA) x *= 3;
    if (orderedT) x /= 4;
    if (r < 5) x *= 10;
    int32_t ev = Random(t.Arms->Evasion);
    x = (100 - ev - blk + 5 * m + s) * x / 133;
    x /= 2 * f;
    // Take x = 80 before evasion, ev 20, no block or bonus: 80 * 80 / 133 = 48.1. Direct fire
    // halves it to 24.1, and with d = 40 and a draw of 20 it loses 28: no hit. From the air, 18.5
    // less 7 is a hit.
    x -= ((Random(50) + 50) * d) / 100;
    if (x > 1.0) ++hits;
  }
  return hits;
}

// The 300 here and the final * 3 cancel out except in the logged value. With att 100, r = 40, ev
// 10 and no bonuses at full strength, x is 30, then 20.3, then 3.0 after the division by 6.76, and
// the damage is 9.
int32_t TBattleRules::SeaDamage(const TButai& a, const TButai& t, int32_t att, int32_t m, int32_t s) const {
  double g = IsAir(t) ? 2.0 : 1.3;
  int32_t r = Random(50);
  double x = att * (r + 50) / 300.0;
  LogF("%s%.2f", u8"対海攻基 "_sj.c_str(), x);
  if (t.Class() == kClassTransport) x *= 2;
  if (OrderedHere(a)) x *= 3;
  if (OrderedHere(t)) x /= 4;
  if (r == 0) x *= 10;
  x = ByStrength(a, x);
  int32_t ev = Random(t.Arms->Evasion);
  x = (100 - ev + 5 * m + s) * x / 133;
  x /= g * g * 4;
  return static_cast<int32_t>(Round(x * 3));
}

// The attacker's strength plays no part. With att 200, a draw of 30 and blk 33, x is 160, then
// 80.6: direct fire deals 8, infantry 16, an air troop 6. Air troops skip the block roll but still
// lose the blk percentage.
int32_t TBattleRules::InstDamage(const TButai& a, int32_t att) const {
  TArea* v = BattleArea();
  int32_t blk = v ? v->Defence : 0;
  bool air = IsAir(a);
  if (!air && Random(100) <= blk) return 0;
  double f = air ? 1.3 : a.Arms->IndirectFire + 1;
  double x = (Random(50) + 50) * att / 100.0;
  x = (100 - blk) * x / 133;
  if (x < 0) return 0;
  int32_t damage = static_cast<int32_t>(Round(x / (10 * f)));
  return a.Class() == kClassInfantry ? damage * 2 : damage;
}

// Each call on a non-empty queue moves Head by exactly one, also when the turn is lost, so a loop
// until QueueEmpty ends.
void TBattleRules::ResolveAction() {
  if (QueueEmpty()) return;
  // a troop removed while the battle runs has left its slot (and may be freed):
  // its turns are lost, and it is compared, never read
  TButai* actor = Queue[Head];
  if (!Combat || !InSlots(actor)) {
    ++Head;
    return;
  }
  TButai& a = *actor;
  if (a.Rec.Strength == 0) {
    ++Head;
    return;
  }
  DebugLog("--------------------");
  LogF("%s%.*s", u8"攻撃者："_sj.c_str(), Len(a.Arms->Name.View()), a.Arms->Name.View().data());
  TTarget target = ChooseTarget(a);
  int32_t att = 0, column = 0;
  if (target.Troop) {
    column = AttackColumnByClass(target.Troop->Class());
    att = ArmsAttack(*a.Arms, column);
    if (att == 0) target.Troop = nullptr;  // the turn is lost; no second choice
  } else if (target.Inst) {
    att = a.Arms->AttackInst;
    if (target.Inst->Info.HP <= 0) target.Inst = nullptr;
  }
  if (!target.Troop && !target.Inst) {
    ++Head;
    return;
  }
  const TCombatInfo& e = *Combat;
  int32_t own = a.Side == 0 ? e.AttackerCount : e.DefenderCount;
  int32_t others = a.Side == 0 ? e.DefenderCount : e.AttackerCount;
  // Only superior numbers count: 5 against 3 gives m = 2, which adds 10 to the percentage in the
  // formulas, and 3 against 5 gives 0. Troops that fell in this battle are still in the counts.
  int32_t m = std::max(0, own - others);
  int32_t damage;
  if (TButai* t = target.Troop) {
    int32_t s = std::max(0, (a.Rec.Strength - t->Rec.Strength) / 2);
    if (column == 0)
      damage = AirDamage(a, *t, att, m, s);
    else if (column == 1)
      damage = LandDamage(a, *t, att, m, s);
    else
      damage = SeaDamage(a, *t, att, m, s);
    // The cap also lets AddRecords recognise a kill by damage being equal to strength.
    damage = std::min(damage, t->Rec.Strength);
  } else {
    damage = std::min(InstDamage(a, att), target.Inst->Info.HP);
  }
  // a target far above the attacker's evasion takes nothing, it is never strengthened
  damage = std::max(damage, 0);
  LogF("%s%d", u8"打撃"_sj.c_str(), damage);
  if (Shown)
    AddRecords(a, target, damage);
  else
    TakeHit(target.Troop, target.Inst, damage);
  ++Head;
}

// An installation takes precedence over a troop, and with neither nothing happens. A troop brought
// to 0 stays in its slot and is passed over by its strength.
void TBattleRules::TakeHit(TButai* target, TInst* inst, int32_t damage) {
  if (inst) {
    LogF("%s%.*s:dam=%d", u8"被害施設："_sj.c_str(), Len(inst->TypeName()), inst->TypeName().data(), damage);
    if (inst->Info.HP > 0) inst->Info.HP = std::max(0, inst->Info.HP - damage);
    return;
  }
  if (!target) return;
  std::string_view name = target->Arms->ShortName.View();
  LogF("%s%.*s:dam=%d", u8"被害者："_sj.c_str(), Len(name), name.data(), damage);
  target->Rec.Strength = std::max(0, target->Rec.Strength - damage);
  if (target->Rec.Strength == 0) LogF("%s%.*s", u8"撃破："_sj.c_str(), Len(name), name.data());
}

// Appends the attack, the hit and, for a kill, the destruction, in playing order. The target's
// strength is still the one before the hit, and everything below counts on that.
void TBattleRules::AddRecords(const TButai& a, const TTarget& target, int32_t damage) {
  const TButai* t = target.Troop;
  TBattleRecord attack;
  attack.Kind = TBattleRecord::kAttack;
  attack.Panel = a.PanelIndex;
  attack.Format.Assign(u8"%s%sの攻撃"_sj);
  attack.Text1.Assign(a.Rec.CampName.View());
  AssignUnescaped(attack.Text2, a.Arms->Name.View());
  int32_t cls = a.Class();
  if (t && IsAir(*t))
    attack.Sound = 122;
  else if (cls == kClassAttacker || cls == kClassBomber)
    attack.Sound = 123;
  else if (cls == kClassFighter || cls == kClassInfantry)
    attack.Sound = 122;
  else
    attack.Sound = 121;
  Records.push_back(attack);

  TBattleRecord hit;
  hit.Kind = TBattleRecord::kHit;
  hit.Damage = damage;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", damage);
  hit.Text2.Assign(digits);
  if (t) {
    hit.Panel = t->PanelIndex;
    // The record has to change the troop later, when it is played, hence the cast.
    hit.Target = const_cast<TButai*>(t);
    AssignUnescaped(hit.Text1, t->Arms->Name.View());
  } else {
    hit.Panel = Combat->Computer ? kOwnInstPanel : kEnemyInstPanel;
    hit.TargetInst = target.Inst;
    hit.Text1.Assign(target.Inst->TypeName());
  }
  if (damage == 0) {
    hit.Format.Assign(u8"%sには、被害なし"_sj);
  } else if (t && IsSea(*t)) {
    // the percentage kept after the hit, in steps of 30; a row without strength reads as wrecked
    int64_t word = t->Rec.MaxStrength > 0
                       ? Trunc(static_cast<double>(int64_t{t->Rec.Strength} - damage) * 100 / t->Rec.MaxStrength / 30)
                       : 0;
    // With 50 at full strength, 40 standing and damage 10, 60 percent is kept and 60 / 30 gives
    // index 2. From 90 percent up it is 3, below 30 it is 0.
    AssignJoined(hit.Format, u8"%sは、"_sj, DamageReportNames()[std::clamp<int64_t>(word, 0, 3)]);
  } else {
    hit.Format.Assign(u8"%sは、%sの損傷を受けた"_sj);
  }
  Records.push_back(hit);

  if (t && damage == t->Rec.Strength) {
    TBattleRecord down;
    down.Kind = TBattleRecord::kDestroyed;
    down.Panel = t->PanelIndex;
    down.Target = const_cast<TButai*>(t);
    down.BrokenMark = 1;
    down.Sound = 120;
    AssignJoined(down.Text1, t->Rec.CampName.View(), t->Arms->ShortName.View());
    down.Format.Assign(IsSea(*t) ? u8"%sは撃沈"_sj : u8"%sは全滅"_sj);
    Records.push_back(down);
  }
}

void TBattleRules::PlayRecord() {
  if (Records.empty()) return;
  // A copy is needed, since erasing the front would leave a reference to it pointing at the next
  // record.
  TBattleRecord r = Records.front();
  Records.erase(Records.begin());
  if (r.Kind == TBattleRecord::kHit) TakeHit(r.TargetInst ? nullptr : r.Target, r.TargetInst, r.Damage);
  std::string line = Format(r.Format.View(), {r.Text1.Str(), r.Text2.Str()});
  MessageList.Add(line);
  DebugLog(line);
  if (r.BrokenMark && r.Target) r.Target->Broken = 1;
}
