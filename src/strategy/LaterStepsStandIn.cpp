// The computer camps come later. Until then each computer major camp fights a
// plain war: production refills its troops at home and raises one troop of its
// first product a turn in its capital, paid from its funds; its moves pick one
// enemy area on its border, the weakest for the spare troops (all but one per
// area) that reach it, and send every spare troop there, at the installation
// the engagement will aim at, as a script order would. Troops standing in an
// enemy area go on attacking it; spare troops farther back march a step nearer.
#include <algorithm>
#include <vector>

#include "strategy/SLGMode.h"

namespace {
bool ComputerMajor(const TCamp* camp) { return camp && camp != PlayerCamp && camp->IsMajor(); }

bool Borders(const TSLGMode& s, const TArea& from, const TArea& to) {
  for (int k = 0; k < from.Row->LinkCount && k < kLinkCount; ++k)
    if (s.AreaByName(from.Row->LinkName[k].View()) == &to) return true;
  return false;
}

// An order left from the last turn's moves counts as idle: nobody else orders.
bool Idle(const TButai* b) {
  return b->Area && b->Inst == b->Area->Slots[0] && (b->Rec.Status == kStatusIdle || b->Rec.Status == kStatusOrdered) &&
         b->Rec.Strength > 0;
}

bool IdleAtHome(const TButai* b) { return Idle(b) && b->Area->Owner == b->Camp; }

// Land steps from every area to the target, for the march to the front.
std::vector<int> StepsTo(const TSLGMode& s, const TArea& target) {
  std::vector<int> steps(static_cast<std::size_t>(AreaCount), -1), queue{target.Index};
  steps[static_cast<std::size_t>(target.Index)] = 0;
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const TArea* a = s.AreaAt(queue[q]);
    for (int k = 0; a && k < a->Row->LinkCount && k < kLinkCount; ++k) {
      const TArea* next = s.AreaByName(a->Row->LinkName[k].View());
      if (!next || next->IsSea() || steps[static_cast<std::size_t>(next->Index)] >= 0) continue;
      steps[static_cast<std::size_t>(next->Index)] = steps[static_cast<std::size_t>(a->Index)] + 1;
      queue.push_back(next->Index);
    }
  }
  return steps;
}

// The neighbour of from held by the same camp that is a step nearer the target.
const TArea* Toward(const TSLGMode& s, const TArea& from, const std::vector<int>& steps) {
  const int d = steps[static_cast<std::size_t>(from.Index)];
  for (int k = 0; d > 0 && k < from.Row->LinkCount && k < kLinkCount; ++k) {
    const TArea* next = s.AreaByName(from.Row->LinkName[k].View());
    if (next && next->Owner == from.Owner && steps[static_cast<std::size_t>(next->Index)] == d - 1) return next;
  }
  return nullptr;
}

// Lower is weaker: the defenders' power and what is left of the installations;
// minor camps count for half.
int32_t TargetCost(const TArea& a, const TCamp* camp) {
  int32_t cost = a.EnemyPower(camp);
  for (const TInst* inst : a.Slots)
    if (inst) cost += inst->Info.HP;
  return a.Owner && a.Owner->IsMajor() ? cost : cost / 2;
}
}  // namespace

void TSLGMode::ComProduction() {
  for (TButai* b : ButaiList)
    if (ComputerMajor(b->Camp) && IdleAtHome(b) && b->Rec.Strength < b->Rec.MaxStrength) b->Replenish();
  for (const auto& camp : Camps) {
    if (!ComputerMajor(camp.get())) continue;
    TArea* capital = AreaByName(camp->Row->Capital.View());
    if (!capital || capital->Owner != camp.get() || !capital->Slots[0]) continue;
    for (int i = 0; i < ArmsCount; ++i) {
      ArmsRow& arms = ArmsData[i];
      if (arms.Name.View() != camp->Row->Product[0].View() || arms.Domain != kDomainLand) continue;
      CampRow& row = *camp->Row;
      if (arms.PriceMoney >= row.Money || arms.PriceIndus >= row.Indus) break;
      TButai* b = NewButai(capital->Slots[0], i);
      if (!b) break;
      row.Money -= arms.PriceMoney;
      row.Indus -= arms.PriceIndus;
      b->Rec.Status = kStatusProducing;
      b->Rec.TurnsLeft = std::max(1, arms.ProdTurns);
      break;
    }
  }
}

void TSLGMode::ComThink() {
  for (const auto& camp : Camps) {
    if (!ComputerMajor(camp.get())) continue;
    // the spare troops (all but one per area) of the camp's areas on each
    // border
    std::vector<int> spare(static_cast<std::size_t>(AreaCount), 0), seen(static_cast<std::size_t>(AreaCount), 0);
    for (const TButai* b : ButaiList)
      if (b->Camp == camp.get() && b->Domain() == kDomainLand && IdleAtHome(b) &&
          seen[static_cast<std::size_t>(b->Area->Index)]++)
        for (int k = 0; k < b->Area->Row->LinkCount && k < kLinkCount; ++k)
          if (const TArea* next = AreaByName(b->Area->Row->LinkName[k].View()))
            ++spare[static_cast<std::size_t>(next->Index)];
    // the weakest target for the force that can reach it; a target no spare
    // troop reaches comes last, and the troops march to it
    TArea* target = nullptr;
    double best = 0;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = AreaAt(i);
      if (!a || a->IsSea() || !a->Owner || a->Owner == camp.get() || !IsAtWar(camp.get(), a->Owner)) continue;
      bool reached = false;
      for (int j = 0; j < AreaCount && !reached; ++j) {
        const TArea* home = AreaAt(j);
        reached = home && home->Owner == camp.get() && Borders(*this, *home, *a);
      }
      const int n = spare[static_cast<std::size_t>(i)];
      const double cost =
          n > 0 ? static_cast<double>(TargetCost(*a, camp.get())) / n : 1e6 + TargetCost(*a, camp.get());
      if (reached && (!target || cost < best)) {
        target = a;
        best = cost;
      }
    }
    if (!target) continue;
    const int slot = std::max(0, ChooseTargetSlot(camp.get(), target));
    const std::vector<int> steps = StepsTo(*this, *target);
    std::vector<const TArea*> garrisoned;
    for (TButai* b : ButaiList) {
      if (b->Camp != camp.get() || b->Domain() != kDomainLand || !Idle(b)) continue;
      if (b->Area->Owner != camp.get()) {  // already inside: go on at what is left standing
        if (IsAtWar(camp.get(), b->Area->Owner)) {
          b->ReserveMove(b->Area->Index, std::max(0, ChooseTargetSlot(camp.get(), b->Area)));
          b->Rec.ScriptOrdered = 1;
        }
        continue;
      }
      if (std::find(garrisoned.begin(), garrisoned.end(), b->Area) == garrisoned.end()) {
        garrisoned.push_back(b->Area);
        continue;
      }
      if (!Borders(*this, *b->Area, *target)) {  // the rest march to the front
        if (const TArea* next = Toward(*this, *b->Area, steps)) b->ReserveMove(next->Index, 0);
        continue;
      }
      b->ReserveMove(target->Index, slot);
      b->Rec.ScriptOrdered = 1;
    }
  }
}
