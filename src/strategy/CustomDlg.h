#pragma once
// The refit dialog ("ConfirmDlg"), kind 0x90000: the refit targets of one
// troop's arms as option buttons, a comparison sheet of the chosen target and
// the start button. Starting hands back 0x90000 + the target's position among
// the five target names; a right click closes it without a result.
#include <cstdint>
#include <string>

#include "strategy/MsgDlg.h"

class TButai;
struct ArmsRow;
struct TRefitCost;

class TCustomDlgMode : public TSLGDialog {
 public:
  explicit TCustomDlgMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  void BuildDialog();
  void OptionClick(TModeSprite* Option);
  // The sheet for refit target name k of the troop's arms.
  void ShowOption(int k);
  void StartClick();

  TButai* Troop = nullptr;   // set by the opener
  int32_t DX = 0, DY = 0;    // the dialog picture's corner
  int32_t ShownTarget = -1;  // the arms row on the sheet
  TModeSprite* Picture = nullptr;
  TModeSprite* Sheet = nullptr;
  TButtonSprite* StartButton = nullptr;
  TButtonSprite* OptionButtons[5] = {};
  TModeSprite* OptionLabels[5] = {};

 private:
  TABitmap* WhiteDigits = nullptr;
  TABitmap* RedDigits = nullptr;
};

// What an option's label says: the class the troop becomes, or "上位機体に改造"
// for a target of its own class.
std::string CustomizeLabel(int32_t targetClass, int32_t troopClass);

// A cost can be paid from what the camp holds; nothing can always be paid.
inline bool RefitAffordable(int32_t cost, int32_t held) { return cost == 0 || cost <= held; }
// The start rule: the target is developed and both costs can be paid.
bool RefitCanStart(const ArmsRow& target, const TRefitCost& cost, int32_t funds, int32_t industry);
