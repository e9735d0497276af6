#pragma once
// The battle dialog: one engagement fought by the battle rules, one action a
// frame. A battle between computer camps runs automatically and draws
// nothing; it closes itself with the result 0x40000. A battle the player
// takes part in is fought by the same rules and, until it has a screen of
// its own, plays its records straight into MessageList.
#include <cstdint>
#include <memory>

#include "strategy/MsgDlg.h"

class TCombatInfo;
class TBattleRules;

class TCombatDlgMode : public TSLGDialog {
 public:
  explicit TCombatDlgMode(TMode* AOwner);
  ~TCombatDlgMode() override;
  void DoTimer(TObject* Sender, int LagCount) override;

  TCombatInfo* Combat = nullptr;  // the engagement, set by the opener
  uint8_t Automatic = 1;          // 1 automatic, 0 shown

  // The battle rules: the set-up of the three rounds' actions, and one action.
  void BuildActionQueue();
  void ResolveAction();
  // The next action, or the hand-back when none is left.
  void NextAction();
  // The rules' queue and records; none when the owner holds no strategy game.
  TBattleRules* Rules() const { return rules_.get(); }

 private:
  // A battle fought out, whose target installation fell, is the first attacker's capture.
  void CaptureFallenInstallation();

  std::unique_ptr<TBattleRules> rules_;
};
