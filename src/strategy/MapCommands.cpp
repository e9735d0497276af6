// The commands of the bar and the panels' tool buttons: ending the player's
// phase, replenishing the selected troops and selecting all of them.
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "strategy/SLGMode.h"

namespace {
void HideHint(TModeForm* form) {
  if (form && form->HintSprite) form->HintSprite->SetVisible(false);
}

// The troops select-all works on: the player's, but not the planes that go with a carrier.
bool PlayersOwn(const TButai* b) { return b->Camp == PlayerCamp && b->Arms && b->Class() != kClassCarriedPlane; }
}  // namespace

void TSLGMode::EndPhaseClick() {
  PlaySE(102);
  SetBarButtons(false);
  for (TButai* b : ButaiList) b->Selected = 0;
  RecountSelection(ButaiList, false);
  HideHint(Form);
  GameVars[gv::kHoldPhase] = 0;
  // the scenario sees the end of the phase; the phase goes on when it hands back
  RaiseHook(false);
}

void TSLGMode::ToolBtnonClick() { DebugLog("ToolBtnonClick"); }

void TSLGMode::SupplySelected() {
  HideHint(Form);
  PlaySE(102);
  if (!SelArea || !SelInst) return;
  for (TButai* b : SelInst->Butai) {
    if (!b->Selected || !IsAllied(b->Camp, SelArea->Owner)) continue;
    b->Replenish();
    b->Selected = 0;
  }
  RecountSelection(SelInst->Butai, false);
  SelectInst(SelArea->Index, SelInst->SlotIndex);
  DrawStatusBar();
}

void TSLGMode::SelectAllToggle() {
  // the engagements read the selected flags as the attackers still to place
  if (PhaseState == phase::kFaction) return;
  TInst* main = SelArea ? SelArea->Slots[0] : nullptr;
  if (!main) return;
  bool allSelected = true;
  for (const TButai* b : main->Butai)
    if (PlayersOwn(b) && !b->Selected) allSelected = false;
  for (TButai* b : main->Butai)
    if (PlayersOwn(b)) b->Selected = allSelected ? 0 : 1;
  // the replenishment sums follow the selection, so the supply button asks for what it would pay
  RecountSelection(main->Butai, false);
  // no reach is left over from an earlier selection
  if (PhaseState == phase::kCommand && !allSelected) ShowSelectionReach();
  PlaySE(105);
  if (SelCount == 0 && OverlaySprite) OverlaySprite->SetVisible(false);
  SelectInst(SelArea->Index, 0, true);
}
