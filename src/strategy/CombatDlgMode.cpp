/*
 * Runs one engagement as a state machine stepped by the timer. State 1 queues the actions and, for
 * a shown battle, builds the screen; state 4 resolves an action or plays a record; state 5 waits
 * for a blinking marker and state 2 for OK; state 99 hands back, books the capture and frees the
 * dialog. An automatic battle stays in state 4 until the queue is empty.
 */
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/ModeSprite.h"
#include "platform/Input.h"
#include "rules/battle/BattleRules.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/CombatDlg.h"
#include "strategy/SLGMode.h"

TCombatDlgMode::TCombatDlgMode(TMode* AOwner) : TSLGDialog(AOwner) {
  Name = "TCombatDlgMode";
  ResultBase = slgres::kBattle;
  MessageList.Clear();
  // An owner that is no TSLGState leaves rules_ null; NextAction then treats the queue as empty,
  // and the battle ends at its first step.
  if (auto* state = dynamic_cast<TSLGState*>(AOwner)) rules_ = std::make_unique<TBattleRules>(*state);
  DebugLog("TCombatDlgMode.Create");
}

// Defined here because unique_ptr needs the complete TBattleRules to delete it, and the header
// only declares that class.
TCombatDlgMode::~TCombatDlgMode() = default;

void TCombatDlgMode::CaptureFallenInstallation() {
  // Taken as the battle is handed back, not when the dialog is deleted: the
  // deletion waits for the form, and the strategy mode may free its
  // engagements before then.
  if (!Combat || !Combat->DefInst || Combat->DefInst->Info.HP != 0 || !Combat->DefInst->Area) return;
  TButai* first = Combat->SankaButai.Empty() ? nullptr : Combat->SankaButai[0];
  TCamp* camp = first ? first->Camp : Combat->AttackCamp;
  if (!camp) return;
  Combat->DefInst->Area->CapturingCamp = camp->Index;
  DebugLog("\rFinalInstBrk:" + std::string(camp->Name()));
}

// Only addresses are compared; nothing is read through b.
bool TCombatDlgMode::Fighting(const TButai* b) const {
  if (!b || !Combat) return false;
  for (int k = 0; k < 6; ++k)
    if (Combat->AttackSlots[k] == b || Combat->DefendSlots[k] == b) return true;
  return false;
}

void TCombatDlgMode::BuildActionQueue() {
  if (!rules_) return;
  rules_->Reset(Combat, Automatic == 0);
  rules_->BuildActionQueue();
}

void TCombatDlgMode::ResolveAction() {
  if (rules_) rules_->ResolveAction();
}

void TCombatDlgMode::NextAction() {
  if (rules_ && !rules_->QueueEmpty()) {
    ResolveAction();
    State = 4;
  } else if (Automatic) {
    HandBack();
  } else {
    if (OkButton) OkButton->SetEnabled(true);
    for (TModeSprite* m : {AttackMarker, HitMarker})
      if (m) m->SetVisible(false);
    State = 2;
  }
}

void TCombatDlgMode::AnimationDone() { State = 4; }

void TCombatDlgMode::OkClick() {
  // a click after Space or Caps Lock in the same frame finds the dialog closing
  if (!CanPress(OkButton)) return;
  PlaySE(102);
  HandBack();
}

void TCombatDlgMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TSLGDialog::KeyDown(Sender, Key, Shift);
  if (!Automatic && Key == vk::Space) OkClick();
  if (Shift == ssCtrl) Fast = 1;
}

void TCombatDlgMode::KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TSLGDialog::KeyUp(Sender, Key, Shift);
  if (Key == vk::Control) Fast = 0;
}

void TCombatDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (CapsLockOn()) {
    // Set again each frame, so releasing Ctrl does not slow the playback while Caps Lock is on.
    Fast = 1;
    OkClick();
  }
  switch (State) {
    case 1:
      // The queue comes first: BuildDialog and DrawPanels read the rules' entries and action
      // counts.
      BuildActionQueue();
      if (!Automatic) {
        BuildDialog();
        DrawPanels();
      }
      if (DebugEnemyWipe && rules_)
        for (TButai* b : rules_->EnemyEntries)
          if (b) b->Rec.Strength = 0;
      State = 4;
      break;
    case 4:
      if (Automatic)
        NextAction();
      else
        PlayMessage();
      break;
    case 99:
      HandBack();
      CaptureFallenInstallation();
      Free();
      break;
    default:
      break;
  }
}
