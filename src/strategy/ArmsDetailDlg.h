#pragma once
// The arms sheet ("ProductDlgMode"): one arms row shown read-only over the
// map, opened from a row of the arms chart. OK or a right click closes it; on
// the way out it hands back its result base and sub-code, both 0, which the
// strategy mode ignores.
#include "framework/StgLoaders.h"
#include "strategy/MsgDlg.h"

class TArmsDetailDlgMode : public TSLGDialog {
 public:
  explicit TArmsDetailDlgMode(TMode* AOwner);
  int32_t Arms = -1;  // the arms row shown, set by the opener

  void DoTimer(TObject* Sender, int LagCount) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  void BuildDialog();
  void ShowDetail(int A);
  void OkClick();

  int SheetX = 0, SheetY = 0;
  TModeSprite* Dimmer = nullptr;
  TModeSprite* Sheet = nullptr;
  TButtonSprite* OkButton = nullptr;
  TStgBitmap Strip;
};
