#pragma once
// The battle dialog: one engagement fought by the battle rules. A battle
// between computer camps runs automatically, draws nothing and resolves one
// action a frame; it closes itself with the result 0x40000. A battle the
// player's camp takes part in is shown over the darkened map: both sides'
// troops as tags in two rows each, the target installation, a counter of
// actions and a rolling log; every record of an action is played as a marker
// blinking over the troop, a sound and a line, and OK closes the dialog.
#include <cstdint>
#include <memory>

#include "framework/StgLoaders.h"
#include "strategy/MsgDlg.h"

class TCombatInfo;
class TBattleRules;
class TButai;

class TCombatDlgMode : public TSLGDialog {
 public:
  explicit TCombatDlgMode(TMode* AOwner);
  ~TCombatDlgMode() override;
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) override;

  TCombatInfo* Combat = nullptr;  // the engagement, set by the opener
  uint8_t Automatic = 1;          // 1 automatic, 0 shown
  uint8_t Fast = 0;               // records play one a frame without blinking

  // The battle rules: the set-up of the three rounds' actions, and one action.
  void BuildActionQueue();
  void ResolveAction();
  // The next action, or the end of the battle when none is left.
  void NextAction();
  // A shown battle's screen, its redraw after each record, and the playback.
  void BuildDialog();
  void DrawPanels();
  void PlayMessage();
  void AnimationDone();
  void OkClick();
  // The rules' queue and records; none when the owner holds no strategy game.
  TBattleRules* Rules() const { return rules_.get(); }

  // The screen of a shown battle. Panels by panel index: 0 to 5 the own tags,
  // 6 the own installation panel, 7 to 12 the enemy tags, 13 the enemy's.
  TModeSprite* Panel = nullptr;
  TModeSprite* RollPanel = nullptr;
  TButtonSprite* OkButton = nullptr;
  TModeSprite* AttackMarker = nullptr;
  TModeSprite* HitMarker = nullptr;
  TModeSprite* Panels[14] = {};
  int32_t OX = 0, OY = 0;

 private:
  // A battle fought out, whose target installation fell, is the first attacker's capture.
  void CaptureFallenInstallation();
  // The troop still stands in one of the engagement's slots.
  bool Fighting(const TButai* b) const;
  void DrawTitle();
  void DrawCounter();
  void DrawTag(int panel, TButai* troop, const TABitmap& saved);
  void DrawInstPanel(int panel, bool shown);
  void DrawLog();

  std::unique_ptr<TBattleRules> rules_;
  // Each tag's picture with its troop but no strength label, the blank tag,
  // and the pictures the redraws lay over them, loaded once.
  TABitmap saved_[12];
  TABitmap blank_;
  TStgBitmap rollGround_, breakMark_, instIcon_;
  TFont logFont_, tagFont_, instFont_, titleFont_, counterFont_;
};
