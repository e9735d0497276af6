#pragma once
// The factory and building screens of one installation: the production
// dialog starts troops as often as slots and money allow, the construction
// dialog turns the installation into one of its upgrade types.
#include <vector>

#include "framework/StgLoaders.h"
#include "strategy/ListScrollBar.h"
#include "strategy/MsgDlg.h"

class TInst;
class TSLGMode;

// A dialog over the map that waits in state 2 and closes on a right click.
class TMapToolDialog : public TSLGDialog {
 public:
  using TSLGDialog::TSLGDialog;
  void DoTimer(TObject* Sender, int LagCount) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  // The installation it works on, set by the opener.
  TInst* Inst = nullptr;
  // The dialog picture and its place, the sheet beside it, the start button.
  int DX = 0, DY = 0;
  TModeSprite* Picture = nullptr;
  TModeSprite* Sheet = nullptr;
  TButtonSprite* StartButton = nullptr;

 protected:
  virtual void BuildDialog() = 0;
  // On the way out (state 99), before the dialog is freed.
  virtual void Closing() {}
  // The strategy mode's status bar, after a payment.
  void DrawStatusBar();
  TStgBitmap Digits, RedDigits;  // "Mj14.png", "Mj14r.png"
  void LoadDigitStrips();
  // The left cell of the installation's icon strip on Dest.
  void DrawInstIcon(TABitmap& Dest, int X, int Y) const;
};

// "ProductDlgMode", result 0x60000 on any way out.
class TProductDlgMode : public TMapToolDialog {
 public:
  explicit TProductDlgMode(TMode* AOwner);
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;

  void BuildList();
  void CountSlots();
  void BuildDialog() override;
  void DrawList();
  void DrawSlotIcons();
  void ShowDetail(int Arms);
  void ItemClick(TButtonSprite* Row);
  void StartClick();
  // The player camp holds both prices of the arms.
  bool CanPay(int Arms) const;
  // The arms can be started now: the player camp pays both prices and a slot is free.
  bool CanStart(int Arms) const;
  int CountInProduction() const;

  std::vector<int> Candidates;  // arms rows
  int Slots = 0;
  int ShownArms = -1;
  std::vector<TButtonSprite*> SlotIcons;
  TButtonSprite* Rows[12] = {};
  TListScrollBar Scroll;
  // the blank row the list is drawn again from on each scroll
  TStgBitmap RowStrip;

 protected:
  void Closing() override;
};

// "ConfirmDlg", result 0x50000 when a construction starts, none on a right click.
class TBuildDlgMode : public TMapToolDialog {
 public:
  explicit TBuildDlgMode(TMode* AOwner);
  void BuildDialog() override;
  void OptionClick(TModeSprite* Option);
  // Upgrade k of the installation on the sheet.
  void ShowOption(int K);
  void StartClick();

  int ShownType = -1;
  std::vector<TButtonSprite*> OptionButtons;
  std::vector<TModeSprite*> OptionLabels;
};
