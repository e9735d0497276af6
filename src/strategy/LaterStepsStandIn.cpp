// The computer camps, the faction and move phases and the engagements come
// later; until then the computer camps do nothing, no engagement is found and
// nothing moves.
#include "framework/MainFormBase.h"
#include "strategy/SLGMode.h"

void TSLGMode::ComProduction() {}
void TSLGMode::ComThink() {}

void TSLGMode::FactionPhase() {
  // no engagement: straight on to the move phase
  PhaseState = phase::kMove;
  if (MainForm) MainForm->PostMessage(WM_SLGPHASE);
}

void TSLGMode::MovePhase() {}
