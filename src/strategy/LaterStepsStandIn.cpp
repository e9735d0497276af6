// The computer camps come later. Until then they produce nothing, and their
// moves are a plain border war: in every area a computer camp holds, each land
// troop but the first at home attacks the first neighbouring land area of a
// camp at war with it, as a script order would.
#include <algorithm>

#include "strategy/SLGMode.h"

void TSLGMode::ComProduction() {}

void TSLGMode::ComThink() {
  std::vector<const TArea*> manned;
  for (TButai* b : ButaiList) {
    const TArea* home = b->Area;
    if (!home || !b->Camp || b->Camp == PlayerCamp || !b->Camp->IsMajor() || home->Owner != b->Camp ||
        b->Domain() != kDomainLand || b->Rec.Status != kStatusIdle || b->Inst != home->Slots[0])
      continue;
    if (std::find(manned.begin(), manned.end(), home) == manned.end()) {
      manned.push_back(home);
      continue;
    }
    for (int k = 0; k < home->Row->LinkCount && k < kLinkCount; ++k) {
      const TArea* next = AreaByName(home->Row->LinkName[k].View());
      if (!next || next->IsSea() || !IsAtWar(b->Camp, next->Owner)) continue;
      b->ReserveMove(next->Index, 0);
      b->Rec.ScriptOrdered = 1;
      break;
    }
  }
}
