#pragma once
// What a player in a hurry does in the battle line-up: the first troops of the
// list shown into the six slots and the first target that can be chosen. The
// helpers that play through whole turns fill every line-up so, then press OK.
#include "framework/ButtonSprite.h"
#include "strategy/SelectButaiDlg.h"

// Fills a waiting line-up once (nothing when its slots already hold troops);
// false when Mode is no waiting line-up.
inline bool FillLineUp(TMode* Mode) {
  auto* d = dynamic_cast<TSelectButaiDlgMode*>(Mode);
  if (!d || d->State != 2 || !d->Combat || d->FilledSlots() > 0) return false;
  for (int i = 0; i < TSelectButaiDlgMode::kTagCount && d->FilledSlots() < 6; ++i)
    if (d->TagTroops[i]) d->CandidateClick(i);
  for (int k = 0; k < TSelectButaiDlgMode::kTargetCount; ++k)
    if (d->Targets[k] && d->Targets[k]->Enabled && d->Targets[k]->OnClick) {
      d->TargetInstClick(k);
      break;
    }
  return true;
}
