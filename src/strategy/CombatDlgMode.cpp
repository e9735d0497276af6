#include "adventure/ScriptRecords.h"
#include "framework/DebugLog.h"
#include "strategy/BattleRules.h"
#include "strategy/CombatDlg.h"
#include "strategy/SLGMode.h"

TCombatDlgMode::TCombatDlgMode(TMode* AOwner) : TSLGDialog(AOwner) {
  Name = "TCombatDlgMode";
  ResultBase = slgres::kBattle;
  MessageList.Clear();
  if (auto* state = dynamic_cast<TSLGState*>(AOwner)) rules_ = std::make_unique<TBattleRules>(*state);
  DebugLog("TCombatDlgMode.Create");
}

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

void TCombatDlgMode::BuildActionQueue() {
  if (!rules_) return;
  rules_->Reset(Combat, Automatic == 0);
  rules_->BuildActionQueue();
}

void TCombatDlgMode::ResolveAction() {
  if (!rules_) return;
  rules_->ResolveAction();
  // no screen yet: a shown battle's records are played at once, so every
  // action sees what the one before left, as in an automatic battle
  while (!rules_->Records.empty()) rules_->PlayRecord();
}

void TCombatDlgMode::NextAction() {
  if (rules_ && !rules_->QueueEmpty()) {
    ResolveAction();
    State = 4;
  } else {
    HandBack();
  }
}

void TCombatDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  switch (State) {
    case 1:
      BuildActionQueue();
      if (DebugEnemyWipe && rules_)
        for (TButai* b : rules_->EnemyEntries)
          if (b) b->Rec.Strength = 0;
      State = 4;
      break;
    case 4:
      NextAction();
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
