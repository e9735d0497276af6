#pragma once
// The strategy dialogs. Each is a child mode of the strategy mode that draws
// the map underneath itself and hands back one result code: its kind in bits
// 16 to 23, a sub-code in bits 8 to 15 and a tag in bits 0 to 7.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/Mode.h"
#include "platform/Font.h"
#include "rules/tables/Tables.h"

class TButtonSprite;

// The dialogs' font: the default face at that height and colour.
TFont DialogFont(int Height, TColor Colour);

// One line of a comparison, "old ⇒ new (diff)": the numbers "%3d" from a digit
// strip, the arrow and the brackets in Font without smoothing.
void DrawStatChange(TABitmap& Dest, const TFont& Font, int X, int Y, int NewValue, int OldValue, const TABitmap& Strip);

// printf of one value, drawn from a digit strip.
void DrawNumber(TABitmap& Dest, int X, int Y, const char* Format, int32_t Value, const TABitmap& Strip);

// A four-cell button (normal, hover, pressed, disabled) on Owner, showing its
// hover picture under the mouse.
TButtonSprite* AddFourCellButton(TMode& Owner, std::string_view Name, int X, int Y, int Z, bool Keyed);

// What every strategy dialog shares: its result base and sub-code, set by the
// opener before the first frame, and the pieces they are built from.
class TSLGDialog : public TMode {
 public:
  explicit TSLGDialog(TMode* AOwner);
  ~TSLGDialog() override;
  int32_t ResultBase = 0;
  int32_t SubCode = 0;

 protected:
  // The darkened map under the dialog.
  void AddDimmer();
  // A picture loaded whole into a bitmap of its own (so it can be reloaded).
  TModeSprite* AddPicture(std::string_view Name, int X, int Y, int Z, bool Keyed);
  // A four-cell button with its click handler.
  TButtonSprite* AddButton(std::string_view Name, int X, int Y, int Z, bool Keyed, TNotifyEvent OnClick);
  // Sprites of one depth keep no fixed order: each option label (nulls are
  // skipped) is put over the next, whose top rows only join it to the option
  // above and would otherwise hide its name.
  void LayEachLabelOverTheNext(std::span<TModeSprite* const> Labels);
  // The pointer onto a point given from the form's corner; in full screen the
  // caption the window had is taken off.
  void PlacePointer(int X, int Y);
  bool CapsLockOn() const;
  // OK can be pressed: it exists, is enabled, and the dialog is waiting.
  bool CanPress(const TButtonSprite* Ok) const;
  static void PlaySE(int No);
  // ResultBase + SubCode + Extra into the strategy mode's result; the dialog
  // is freed on the next frame.
  void HandBack(int32_t Extra = 0);
};

// The dialogs read to their end with one OK (the turn report, the message box
// and the battle line-up): Space presses OK, and right clicks do nothing.
class TOkDialog : public TSLGDialog {
 public:
  using TSLGDialog::TSLGDialog;
  // Builds in state 1, waits in 2 (OK pressing itself on every frame while
  // Caps Lock is on), is freed from 99.
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  virtual void BuildDialog() = 0;
  virtual void OkClick() = 0;
  TButtonSprite* OkButton = nullptr;
};

// The turn report ("InfoDlg"): the lines of MessageList; OK hands back
// ResultBase + SubCode (0x10000 + camp tag, 0x1000).
class TInfoDlgMode : public TOkDialog {
 public:
  explicit TInfoDlgMode(TMode* AOwner);
  void BuildDialog() override;
  void OkClick() override;
  TModeSprite* Picture = nullptr;
};

// The message box ("ConfirmDlg"), kind 0x20000: MessageList whole, or one
// line a page in page mode.
class TConfirmDlgMode : public TOkDialog {
 public:
  explicit TConfirmDlgMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void BuildDialog() override;
  void DrawMessage();
  void OkClick() override;
  uint8_t PageMode = 0;
  TModeSprite* Box = nullptr;
};
