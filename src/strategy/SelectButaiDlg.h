#pragma once
// The battle line-up: before a battle the player takes part in, he puts up to
// six troops of his side into the engagement's front and rear slots, one
// domain at a time, and, attacking an area its defender holds, chooses the
// installation to attack. OK hands back 0x100000; the line-up then stands in
// the engagement record. There is no way out but OK.
#include <cstdint>

#include "framework/ABitmap.h"
#include "framework/StgLoaders.h"
#include "rules/objects/SLGObjects.h"
#include "strategy/ListScrollBar.h"
#include "strategy/MsgDlg.h"

class TSLGState;

class TSelectButaiDlgMode : public TOkDialog {
 public:
  static constexpr int kTagCount = 18;
  static constexpr int kTargetCount = 5;

  explicit TSelectButaiDlgMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TCombatInfo* Combat = nullptr;  // set by the opener

  void BuildDialog() override;
  void GatherCandidates();
  void DrawCandidates(bool WithPictures);
  void CandidateClick(int Tag);
  void SlotClick(int Slot);
  void SlotRightClick(int Slot);
  void TabOnClick(int Tab);
  void TargetInstClick(int Slot);
  void OkClick() override;
  void ScrollUp();
  void ScrollDown();

  // 0 when the player attacks, 1 when he defends.
  int32_t PlayerSide = 0;
  TButaiList Candidates[3];    // by domain
  int32_t FirstShown[3] = {};  // by domain, in steps of three
  int32_t ShownDomain = 0;
  int32_t CurrentSlot = 0;
  int32_t TargetSlot = -1;  // the chosen slot of the battle area
  int32_t DX = 0, DY = 0;

  TModeSprite* Picture = nullptr;
  TButtonSprite* Tabs[3] = {};  // tab k stands for domain 2 - k
  TButtonSprite* Targets[kTargetCount] = {};
  TButtonSprite* DefendedInst = nullptr;
  TButtonSprite* CandidateTags[kTagCount] = {};
  TButai* TagTroops[kTagCount] = {};
  TButtonSprite* SlotButtons[6] = {};
  TModeSprite* EnemyIcons[6] = {};
  TButtonSprite* SlotFrame = nullptr;
  TListScrollBar Scroll;

  // The player's six slots of the engagement.
  TButai** PlayerSlots() const;
  int FilledSlots() const;
  // The player attacks an area the defender's side holds on land: he picks the target.
  bool TargetLayout() const;

 private:
  TArea* BattleArea() const;
  bool OwnerAlliedWithDefender() const;
  // The clicked tab on top of the other two.
  void StackTabs(int Top);
  void MoveFrame();
  void TakeOut(int Slot);
  void DrawTag(int Tag, TButai* Troop);
  void DrawSlots();
  void SettleOk();
  // A troop that may be put up from some list: without one, OK cannot wait for a placement.
  bool AnyPlaceable() const;
  void PlaceKnob();
  int SlotX(int Slot) const { return DX + 11 + 44 * (Slot % 3); }
  int SlotY(int Slot) const { return DY + 198 + 56 * (Slot / 3); }

  TSLGState* state_ = nullptr;
  // the blank sheets the tags and the slots are drawn again from
  TStgBitmap tagSheet_, slotSheet_;
  // which troop each tag's picture shows (a tag is drawn again when it changes)
  const TButai* drawn_[kTagCount] = {};
  bool dragging_ = false;
  int lastY_ = 0;
};
