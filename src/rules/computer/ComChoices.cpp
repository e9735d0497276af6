// The computer camps' choices: what to develop, produce and build.
#include <algorithm>
#include <cmath>

#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"

namespace {
// The share of each class among a camp's troops, out of 40.
constexpr int32_t kTargetMix[13] = {2, 6, 2, 6, 2, 6, 6, 2, 2, 2, 2, 2, 0};
constexpr int kMixClasses = 13;

// A mask without land bars classes 3 to 7, without sea 8 to 11, without air 0 to 2.
bool ClassAllowed(int32_t cls, int32_t mask) {
  if (cls >= 3 && cls <= 7) return mask & 1;
  if (cls >= 8 && cls <= 11) return mask & 2;
  if (cls >= 0 && cls <= 2) return mask & 4;
  return true;
}

// The arms row of a production-list entry; none for an empty entry, "-1" or
// a name of no row.
const ArmsRow* ProductArms(const TCamp* camp, int k) {
  std::string_view name = camp->Row->Product[k].View();
  if (name.empty() || name == kNoneName) return nullptr;
  int i = ArmsIndexByName(name);
  return i >= 0 ? &ArmsData[i] : nullptr;
}

bool Developed(const ArmsRow* a) { return a && a->DevState == kDevDone; }
}  // namespace

int TSLGState::ChooseDevelopment(TCamp* camp) {
  camp->DevTarget = -1;
  const CampRow& row = *camp->Row;
  int32_t lowest = 9;
  for (int i = 0; i < ArmsCount; ++i)
    if (ArmsData[i].DevState == kDevLocked && ArmsData[i].CampName.View() == row.Name.View())
      lowest = std::min(lowest, ArmsData[i].Tier);
  int candidates = 0;
  const ArmsRow* best = nullptr;
  for (int k = 0; k < kProductCount; ++k) {
    const ArmsRow* a = ProductArms(camp, k);
    if (!a) break;
    if (a->CampName.View() != row.Name.View() || a->DevState != kDevLocked || a->Tier != lowest) continue;
    std::string_view pre = a->Prerequisite.View();
    if (pre != kNoneName) {
      int p = ArmsIndexByName(pre);
      if (p < 0 || ArmsData[p].DevState != kDevDone) continue;
    }
    if (!(a->PriceMoney < row.Money && a->DevCost < row.Devel)) continue;
    ++candidates;
    if (!best || a->DevCost < best->DevCost) best = a;
  }
  if (best) {
    camp->DevTarget = static_cast<int32_t>(best - ArmsData);
    LogLine(camp->Name(), u8":開発可能兵器:"_sj, camp->DevTarget, best->Name.View());
  }
  return candidates;
}

int TSLGState::ChooseBestArms(const TCamp* camp, int32_t mask) const {
  int32_t best = 0;
  int result = -1;
  for (int k = 0; k < kProductCount; ++k) {
    const ArmsRow* a = ProductArms(camp, k);
    if (!Developed(a) || !ClassAllowed(a->Class, mask) || a->ProdTurns >= 3) continue;
    int64_t score;
    if (a->Domain == kDomainLand) {
      double defence = a->Defence + 1 > 0 ? std::log2(static_cast<double>(a->Defence) + 1.0) : 0.0;
      score = Trunc(defence * a->AttackLand * 0.25 + 0.5 + a->AttackAir + a->AttackShip + a->AttackSub);
    } else {
      score = a->AttackAir / 10 + a->AttackLand / 10 + a->AttackShip / 10 + a->AttackSub / 10;
    }
    // each draw may favour one class tenfold: attackers, tanks, anti-aircraft guns
    for (int32_t favoured : {1, 3, 5})
      if (Random(10) > 5 && a->Class == favoured) score *= 10;
    if (score > best) {
      best = static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX));
      result = static_cast<int>(a - ArmsData);
    }
  }
  return result;
}

int TSLGState::ChooseProduction(const TCamp* camp, int32_t mask) const {
  int32_t have[kMixClasses] = {};
  int32_t n = 0;
  for (const TButai* b : ButaiList) {
    if (b->Camp != camp) continue;
    ++n;  // carried planes count among the troops, though no share is set for them
    if (b->Class() >= 0 && b->Class() < kMixClasses) ++have[b->Class()];
  }
  if (n == 0) n = 1;
  bool available[kMixClasses] = {};
  for (int k = 0; k < kProductCount; ++k)
    if (const ArmsRow* a = ProductArms(camp, k); Developed(a) && a->Class >= 0 && a->Class < kMixClasses)
      available[a->Class] = true;
  static TListRandom picker;  // kept for its storage
  picker.Clear();
  for (int c = 0; c < kMixClasses; ++c) {
    double need = (kTargetMix[c] / 40.0 - static_cast<double>(have[c]) / n) * 100.0;
    if (need < 0 || !ClassAllowed(c, mask) || !available[c]) need = 0;
    picker.Add(c, static_cast<int>(Round(need)));
  }
  const int chosen = picker.Choose();
  LogLine(u8"生産検討 "_sj, chosen >= 0 && chosen < kMixClasses ? std::string_view(ArmsClassNames()[chosen]) : "");
  if (chosen < 0) return -1;
  const CampRow& row = *camp->Row;
  const ArmsRow* best = nullptr;
  for (int k = 0; k < kProductCount; ++k) {
    const ArmsRow* a = ProductArms(camp, k);
    if (!Developed(a)) continue;
    // a tank shortage may be met by tank destroyers, whatever they cost
    bool priced = a->Class == chosen && a->PriceMoney < row.Money && a->PriceIndus < row.Indus;
    if (!priced && !(chosen == 3 && a->Class == 4)) continue;
    LogLine(u8"生産候補 "_sj, a->Name.View());
    if (!best || a->AttackSum() > best->AttackSum()) best = a;
  }
  return best ? static_cast<int>(best - ArmsData) : -1;
}

bool TSLGState::GuardCancels(const TCamp* camp, int armsIndex) const {
  // enough of a cheap arms: more than one per owned area, and more than six
  const int32_t owned = GameVars[gv::kAreaCountOf + camp->Index];
  return CountButaiOfArms(camp, armsIndex) > std::max<int32_t>(6, owned) && ArmsData[armsIndex].PriceMoney < 500;
}

int TArea::FindSlotForDomain(int armsIndex) {
  if (armsIndex < 0 || armsIndex >= kArmsCapacity) return -1;
  const int32_t domain = ArmsData[armsIndex].Domain;
  UpdateSummary();
  const int32_t capacity[3] = {LandCapacity, PortCapacity, AirCapacity};
  if (domain < 0 || domain > 2 || TroopCount[domain] >= capacity[domain]) return -1;
  for (int k = 0; k < kSlotCount; ++k)
    if (SlotUsed(k) && Slots[k]->Info.DomainBits == DomainBit(domain)) return k;
  return -1;
}

int TArea::ChooseConstruction() {
  const CampRow* row = Owner ? Owner->Row : nullptr;
  if (!row) return -1;
  auto affordable = [&](int t) {
    return t >= 0 && InstData[t].BuildMoney <= row->Money && InstData[t].BuildIndus <= row->Indus;
  };
  // a laboratory grows first while the map has fewer than one per two areas of the owner
  int lab = -1;
  for (int k = 1; k < kSlotCount; ++k)
    if (Slots[k] && Slots[k]->Info.Category == kInstCategoryLab) lab = k;
  if (lab >= 0) {
    int owned = 0, labs = 0;
    for (int i = 0; i < AreaCount; ++i) {
      const TArea* a = Mode->AreaAt(i);
      if (!a) continue;
      owned += a->Owner == Owner ? 1 : 0;
      for (int k = 1; k < kSlotCount; ++k) labs += a->Slots[k] && a->Slots[k]->Info.Category == kInstCategoryLab;
    }
    if (labs < owned / 2) {
      int t = InstTypeIndexByName(Slots[lab]->Info.Upgrade[0].View());
      if (affordable(t)) {
        DebugLog(InstData[t].TypeName.View());
        return t;
      }
    }
  }
  static TListRandom picker;  // kept for its storage
  picker.Clear();
  int entries = 0;
  for (int k = 0; k < kSlotCount; ++k) {
    if (!SlotUsed(k) || Slots[k]->Info.BuildTurnsLeft != 0) continue;
    for (const TName32& upgrade : Slots[k]->Info.Upgrade) {
      int t = upgrade.View() == kNoneName ? -1 : InstTypeIndexByName(upgrade.View());
      if (!affordable(t) || (BorderCount != 0 && t != 0)) continue;
      DebugLog(InstData[t].TypeName.View());
      picker.Add(t, 1);
      ++entries;
    }
  }
  // nothing to build is -1, never the first row of the table
  const int t = entries ? picker.Choose() : -1;
  LogLine(Name(), u8"建設検討施設="_sj, entries + 1, ":", t);
  return t;
}
