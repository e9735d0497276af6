// The ranges a saved game's numbers are held to before anything is taken from
// the file: a number the rules add to, multiply or index with must be one the
// game itself can produce, else the sums and products downstream overflow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "rules/records/StrategyVars.h"
#include "rules/save/SaveFile.h"
#include "rules/tables/DataRanges.h"

namespace {

// A number of a saved record that no data file holds, or `Count` of them one
// after another, from byte `At` of the packed record.
struct TSavedField {
  std::size_t At;
  const char* Name;
  TRange Range;
  int Count = 1;
};

constexpr TRange IndexOf(int capacity) { return {0, capacity - 1}; }
constexpr TRange IndexOrNone(int capacity) { return {-1, capacity - 1}; }

// A script may set the turn anywhere near the war's, but not where the
// calendar's + 15 or the next turn's + 1 would wrap.
constexpr TRange kTurnCounter{-1'000'000, 1'000'000};
// One more each turn at the most.
constexpr TRange kTally{0, 1'000'000'000};
// One more for every troop the game makes.
constexpr TRange kSerial{0, 1'000'000'000};
constexpr TRange kTroopStrength{0, kStrength.Hi};

// The range of a data file's column in a running game.
constexpr TRange Saved(TRange column) {
  return column.Lo == kStock.Lo && column.Hi == kStock.Hi ? kStockInPlay : column;
}
constexpr TRange kStatus{kStatusIdle, kStatusOrdered};

// A troop's strengths never exceed its arms' full strength, its turns left
// their production turns.
constexpr TSavedField kTroopFields[] = {
    {offsetof(TButaiRecord, Serial), "serial", kSerial},
    {offsetof(TButaiRecord, Strength), "strength", kTroopStrength},
    {offsetof(TButaiRecord, MaxStrength), "full strength", kTroopStrength},
    {offsetof(TButaiRecord, SavedStrength), "strength before going to sea", kTroopStrength},
    {offsetof(TButaiRecord, TurnsLeft), "turns left", kTurns},
    {offsetof(TButaiRecord, Status), "status", kStatus},
    {offsetof(TButaiRecord, MoveArea), "move area", IndexOrNone(kAreaCapacity)},
    {offsetof(TButaiRecord, MoveSlot), "move slot", IndexOrNone(kSlotCount)},
    {offsetof(TButaiRecord, SlotIndex), "slot", IndexOrNone(kSlotCount)},
    {offsetof(TButaiRecord, RefitTarget), "refit target", IndexOrNone(kArmsCapacity)},
    {offsetof(TButaiRecord, OrderedArea), "ordered area", IndexOrNone(kAreaCapacity)},
    {offsetof(TButaiRecord, AITarget), "target area", IndexOrNone(kAreaCapacity)},
};
constexpr TSavedField kInstFields[] = {
    {offsetof(InstRow, HP), "hit points", kHitPoints},
    {offsetof(InstRow, Job), "job", {0, kJobProduce}},
    {offsetof(InstRow, BuildTarget), "construction", IndexOf(kInstTypeCapacity)},
    {offsetof(InstRow, BuildTurnsLeft), "construction turns", kTurns},
    {offsetof(InstRow, AreaIndex), "area", IndexOrNone(kAreaCapacity)},
    {offsetof(InstRow, SlotIndex), "slot", IndexOrNone(kSlotCount)},
};
constexpr TSavedField kArmsFields[] = {
    {offsetof(ArmsRow, Domain), "domain", {kDomainLand, kDomainAir}},
    {offsetof(ArmsRow, Class), "class", {0, kClassCarriedPlane}},
    {offsetof(ArmsRow, IndirectFire), "indirect fire", {0, 1}},
    {offsetof(ArmsRow, DevState), "development state", {kDevLocked, kDevRunning}},
    {offsetof(ArmsRow, LabArea), "laboratory area", IndexOrNone(kAreaCapacity)},
    {offsetof(ArmsRow, LabSlot), "laboratory slot", IndexOrNone(kSlotCount)},
    {offsetof(ArmsRow, DevTurnsLeft), "development turns", kTurns},
};
constexpr TSavedField kAreaFields[] = {
    {offsetof(AreaRow, LinkCount), "links", kLinks},
    {offsetof(AreaRow, RandomLinkCount), "random links", kLinks},
    {offsetof(AreaRow, DefenceBonus), "defence bonus", kDefenceBonus},
};
// The pact and bloc words, the colour and the yield ratios are bit masks or
// only compared: any value is theirs.
constexpr TSavedField kCampFields[] = {
    {offsetof(CampRow, Relation), "relation", kPercent, kCampCapacity},
    {offsetof(CampRow, UnmetNeedTotal), "unmet need", {0, INT32_MAX}},
};
constexpr TSavedField kStateFields[] = {
    {offsetof(TGameState, ScriptPC), "script position", {0, kScriptLineCount}},
    {offsetof(TGameState, SerifIndex), "serif position", {0, INT32_MAX}},
    {offsetof(TGameState, ColdWaveTurns), "cold wave turns", kTurns},
    {offsetof(TGameState, NextTroopSerial), "next troop serial", kSerial},
};
// The game variables the strategy game adds to or indexes with; the others
// are the scripts' own or only compared.
constexpr TSavedField kVarFields[] = {
    {4 * gv::kTurn, "1001 (turn)", kTurnCounter},
    {4 * gv::kAreaCountOf, "500 (areas of camp) +", {0, kAreaCapacity}, kCampCapacity},
    {4 * gv::kAirAttacks, "600 (air attacks on area) +", kTally, kAreaCapacity},
    {4 * gv::kSurfaceAttacks, "700 (surface attacks on area) +", kTally, kAreaCapacity},
};

std::string Problem(const std::string& what, const std::string& field, TRange range, int32_t v) {
  return what + " " + field + " (" + std::to_string(range.Lo) + " to " + std::to_string(range.Hi) +
         "): " + std::to_string(v);
}

// The first field of `row` out of its range, as "<what> <field> (<lo> to
// <hi>): <value>"; empty when all hold.
std::string OutOfRange(const void* row, std::span<const TSavedField> fields, const std::string& what) {
  for (const TSavedField& f : fields)
    for (int k = 0; k < f.Count; ++k) {
      int32_t v;
      std::memcpy(&v, static_cast<const char*>(row) + f.At + 4 * static_cast<std::size_t>(k), sizeof v);
      if (!f.Range.Holds(v))
        return Problem(what, f.Count > 1 ? f.Name + (" " + std::to_string(k)) : std::string(f.Name), f.Range, v);
    }
  return {};
}
template <class Row, std::size_t N>
std::string OutOfRange(const Row& row, const TNumberField<Row> (&fields)[N], const std::string& what) {
  for (const TNumberField<Row>& f : fields)
    if (!Saved(f.Range).Holds(row.*f.Field))
      return Problem(what, "column " + std::to_string(f.Col), Saved(f.Range), row.*f.Field);
  return {};
}

std::string Numbered(const char* what, std::size_t i) { return what + (" " + std::to_string(i)); }

}  // namespace

bool SavedRecordsInRange(const TSavedGame& g, const TSLGState* mode, std::string& why) {
  std::string bad = OutOfRange(&g.State, kStateFields, "game state");
  if (bad.empty()) bad = OutOfRange(g.Vars, kVarFields, "game variable");
  // the rows of the running game's tables; those past them are never read
  for (int i = 0; i < AreaCount && i < kAreaCapacity && bad.empty(); ++i) {
    const std::string what = Numbered("area", static_cast<std::size_t>(i));
    bad = OutOfRange(g.Areas[i], kAreaNumbers, what);
    if (bad.empty()) bad = OutOfRange(&g.Areas[i], kAreaFields, what);
  }
  for (int i = 0; i < CampCount && i < kCampCapacity && bad.empty(); ++i) {
    const std::string what = Numbered("camp", static_cast<std::size_t>(i));
    bad = OutOfRange(g.Camps[i], kCampNumbers, what);
    if (bad.empty()) bad = OutOfRange(&g.Camps[i], kCampFields, what);
  }
  for (int i = 0; i < ArmsCount && i < kArmsCapacity && bad.empty(); ++i) {
    const std::string what = Numbered("arms", static_cast<std::size_t>(i));
    bad = OutOfRange(g.Arms[i], kArmsNumbers, what);
    if (bad.empty()) bad = OutOfRange(&g.Arms[i], kArmsFields, what);
  }
  for (std::size_t i = 0; i < g.Insts.size() && bad.empty(); ++i) {
    const std::string what = Numbered("installation", i);
    bad = OutOfRange(g.Insts[i], kInstNumbers, what);
    if (bad.empty()) bad = OutOfRange(&g.Insts[i], kInstFields, what);
  }
  // a troop of no arms row of this game would be dropped, and the file saved
  // again without it; on the title no game has read its tables yet
  const TRange arms = IndexOf(mode ? ArmsCount : kArmsCapacity);
  const TSavedField troopArms[] = {
      {offsetof(TButaiRecord, ArmsIndex), "arms", arms},
      {offsetof(TButaiRecord, SavedArms), "arms before going to sea", arms},
  };
  for (std::size_t i = 0; i < g.Troops.size() && bad.empty(); ++i) {
    const std::string what = Numbered("troop", i);
    bad = OutOfRange(&g.Troops[i], kTroopFields, what);
    if (bad.empty()) bad = OutOfRange(&g.Troops[i], troopArms, what);
  }
  if (bad.empty()) return true;
  why = bad;
  return false;
}
