#pragma once
// The strategy dialogs. Each is a child mode of the strategy mode that draws
// the map underneath itself and hands back one result code: its kind in bits
// 16 to 23, a sub-code in bits 8 to 15 and a tag in bits 0 to 7.
#include <array>
#include <cstdint>
#include <string>

#include "framework/Mode.h"

class TButtonSprite;

// The 14 arms class names by class 0 to 13, each four full-width characters (Shift-JIS).
const std::array<std::string, 14>& ArmsClassNames();

// What every strategy dialog shares: its result base and sub-code, set by the
// opener before the first frame.
class TSLGDialog : public TMode {
 public:
  explicit TSLGDialog(TMode* AOwner);
  ~TSLGDialog() override;
  int32_t ResultBase = 0;
  int32_t SubCode = 0;
};

// The turn report ("InfoDlg"): the lines of MessageList; OK hands back
// ResultBase + SubCode (0x10000 + camp tag, 0x1000).
class TInfoDlgMode : public TSLGDialog {
 public:
  explicit TInfoDlgMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  TButtonSprite* OkButton = nullptr;
};

// The message box ("ConfirmDlg"), kind 0x20000: MessageList whole, or one
// line a page in page mode.
class TConfirmDlgMode : public TSLGDialog {
 public:
  explicit TConfirmDlgMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  uint8_t PageMode = 0;
  TButtonSprite* OkButton = nullptr;
};
