// The battle dialog comes with the battle rules; until then a battle is over
// as soon as it opens, and the attackers placed in it count as having fought.
#include "strategy/CombatDlg.h"
#include "strategy/SLGObjects.h"

TCombatDlgMode::TCombatDlgMode(TMode* AOwner) : TSLGDialog(AOwner) { Name = "TCombatDlgMode"; }

TCombatDlgMode::~TCombatDlgMode() = default;

void TCombatDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (State != 1) return;
  BuildActionQueue();
  HandBack();
  Free();
}

void TCombatDlgMode::BuildActionQueue() {
  if (!Combat) return;
  for (TButai* b : Combat->AttackSlots)
    if (b) b->Selected = 0;
}

void TCombatDlgMode::ResolveAction() {}
