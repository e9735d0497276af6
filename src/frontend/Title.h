#pragma once
// The title screen: a logo sequence of full-screen pictures joined by
// cross-fades, then the title picture with five buttons (new game, load,
// gallery, options, quit). Load, gallery and options open as children drawn
// over it; new game, a chosen saved game and quit go back to the root.
#include <array>
#include <cstdint>

#include "framework/Mode.h"

class TButtonSprite;
class TModeSprite;
class TStgBitmap;

struct TLogoRow {
  const char* Picture;
  uint32_t HoldMs;
};
// The last row's hold is not used: the sequence ends once the title has faded in.
extern const std::array<TLogoRow, 4> LogoTable;

class TTitleMode : public TMode {
 public:
  explicit TTitleMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void MenuButtonClick(TObject* Sender);

  TModeSprite* Background = nullptr;
  TStgBitmap* SecondPicture = nullptr;  // cross-faded in; never shown itself
  int32_t LogoIndex = 0;
  int32_t Weight = 0;  // 0 to 100 in steps of 4, out of 256
  uint32_t LastStep = 0;
  int32_t AfterFade = 11;  // the state once the background has faded in
  std::array<TButtonSprite*, 5> Buttons = {};

 private:
  void BuildScreen();
  void ShowMenu();
  void OpenChild(TMode* Child);
};
