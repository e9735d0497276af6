#pragma once
// A battle the player attacks in: the first `count` land troops of the player
// against as many of one major enemy camp, as the engagement flow would set it up.
#include <cstddef>
#include <vector>

#include "strategy/SLGMode.h"

inline bool FillPlayerBattle(const TSLGMode& s, TCombatInfo& e, std::size_t count) {
  std::vector<TButai*> own, enemy;
  for (TButai* b : s.ButaiList) {
    if (b->Domain() != kDomainLand || !b->Inst) continue;
    if (b->Camp == PlayerCamp && own.size() < count) own.push_back(b);
    if (b->Camp && b->Camp != PlayerCamp && b->Camp->IsMajor() && enemy.size() < count &&
        (enemy.empty() || b->Camp == enemy[0]->Camp))
      enemy.push_back(b);
  }
  if (own.size() < count || enemy.size() < count) return false;
  e.DefInst = enemy[0]->Inst;
  e.TargetArea = enemy[0]->Area;
  e.AttackCamp = PlayerCamp;
  e.DefendCamp = enemy[0]->Camp;
  for (std::size_t k = 0; k < count; ++k) {
    e.AttackSlots[k] = own[k];
    e.SankaButai.Add(own[k]);
    e.DefendSlots[k] = enemy[k];
  }
  e.AttackerCount = e.DefenderCount = static_cast<int32_t>(count);
  return true;
}
