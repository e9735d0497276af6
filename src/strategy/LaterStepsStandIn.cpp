// The computer camps and the engagements come later; until then the computer
// camps do nothing and the engagements are dropped unfought, so the move phase
// carries out the attackers' moves.
#include "framework/MainFormBase.h"
#include "strategy/SLGMode.h"

void TSLGMode::ComProduction() {}
void TSLGMode::ComThink() {}

void TSLGMode::CombatStep() {
  if (CombatList.empty()) return;
  CombatList.clear();
  for (TButai* b : ButaiList) b->Selected = 0;
  PhaseState = phase::kMove;
  if (MainForm) MainForm->PostMessage(WM_SLGPHASE);
}
