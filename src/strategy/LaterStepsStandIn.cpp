// The computer camps come later. Until then each computer major camp fights a
// plain war: production refills its troops and raises one infantry troop a turn
// in its capital from its funds, and its moves throw every idle land troop but a
// garrison of one per area at the weakest enemy area on its border, always at
// the installation the engagement would aim at, as a script order would.
#include <algorithm>

#include "strategy/SLGMode.h"

namespace {
bool ComputerMajor(const TCamp* camp) {
  return camp && camp != PlayerCamp && camp->IsMajor();
}

bool Borders(const TSLGMode& s, const TArea& from, const TArea& to) {
  for (int k = 0; k < from.Row->LinkCount && k < kLinkCount; ++k)
    if (s.AreaByName(from.Row->LinkName[k].View()) == &to) return true;
  return false;
}

// An order left from the last turn's moves counts as idle: nobody else orders.
bool Idle(const TButai* b) {
  return b->Area && b->Inst == b->Area->Slots[0] &&
         (b->Rec.Status == kStatusIdle || b->Rec.Status == kStatusOrdered) && b->Rec.Strength > 0;
}

bool IdleAtHome(const TButai* b) { return Idle(b) && b->Area->Owner == b->Camp; }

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
    TArea* target = nullptr;
    int32_t best = 0;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = AreaAt(i);
      if (!a || a->IsSea() || !a->Owner || a->Owner == camp.get() || !IsAtWar(camp.get(), a->Owner)) continue;
      bool reached = false;
      for (int j = 0; j < AreaCount && !reached; ++j) {
        const TArea* home = AreaAt(j);
        reached = home && home->Owner == camp.get() && Borders(*this, *home, *a);
      }
      const int32_t cost = TargetCost(*a, camp.get());
      if (reached && (!target || cost < best)) {
        target = a;
        best = cost;
      }
    }
    if (!target) continue;
    const int slot = std::max(0, ChooseTargetSlot(camp.get(), target));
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
      if (!Borders(*this, *b->Area, *target)) continue;
      if (std::find(garrisoned.begin(), garrisoned.end(), b->Area) == garrisoned.end()) {
        garrisoned.push_back(b->Area);
        continue;
      }
      b->ReserveMove(target->Index, slot);
      b->Rec.ScriptOrdered = 1;
    }
  }
}
