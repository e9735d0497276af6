#pragma once
// The developer window's commands, apart from any widget: the values of its
// controls and what each button does to the running game. The ImGui view
// only shows these values and calls these commands; tests drive them directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TMainFormBase;
class TMode;
class TModeSprite;
class TSLGMode;

class TDebugWin {
 public:
  static constexpr int kWidth = 219, kHeight = 589;
  static constexpr int kDockOffset = 806;  // to the right of the main form's frame

  explicit TDebugWin(TMainFormBase* owner) : Owner(owner) {}

  TMainFormBase* Owner;
  // The window's place on the screen.
  int32_t Left = 0, Top = 0;

  // Top controls.
  bool MemoVisible = true;
  void ToggleMemo() { MemoVisible = !MemoVisible; }
  void StopClick();  // the frame timer off or on
  bool Stopped() const;
  void LogClearClick();
  // Click on the window itself: it docks beside the main form at (left, top),
  // moved left as far as needed to end at the right edge of the screen that
  // spans [screenLeft, screenRight), but not past its left edge.
  void FormClick(int mainLeft, int mainTop, int screenLeft = INT32_MIN, int screenRight = INT32_MAX);
  // Show: the hide-messages box follows DebugHideMessages.
  void FormShow();

  // "sprite" tab.
  int32_t SpriteIndex = 0;  // SpinEdit1
  int32_t SpriteX = 0, SpriteY = 0, SpriteZ = 0;
  bool SpriteVisible = false;  // CheckBox2
  // The picked sprite of the current mode; none once another mode is current.
  TModeSprite* Picked() const;
  void PickSprite(int32_t index);
  void SetSpriteX(int32_t v);
  void SetSpriteY(int32_t v);
  void SetSpriteZ(int32_t v);
  void SetSpriteVisible(bool v);
  void BgHideClick();
  void BgStateClick();
  void SavePictureClick();
  void Arms200Click();

  // "flag" tab: the grid shows the 100 game variables of FlagPage.
  int32_t FlagPage = 0;
  int32_t FlagPageEdit = 10;  // 0 to 12
  int32_t FlagIndex = 0, FlagValue = 0, DayValue = 0;
  void FillFlagGrid(int32_t page);
  // The grid's text at column c, row r; empty past the game variables.
  const std::string& FlagCell(int c, int r) const { return grid_[r * 10 + c]; }
  void FlagSetClick();
  void DaySetClick();

  // "ＥＴＣ" tab.
  bool HideMessages = false;
  bool ForceGoto = false;
  int32_t SurrenderArea = 57;
  void SetHideMessages(bool v);
  void SurrenderClick();
  void SaveClick();
  void LoadClick();

  // "Comm" tab: the five numbers and the names they show.
  int32_t InstTypeNo = 0, AreaNo = 0, ButaiNo = 0, ArmsNo = 1, CampNo = 0;
  int32_t DistArea = 26;
  bool EnemyWipe = false;
  std::string InstTypeName() const;
  std::string AreaName() const;
  std::string ButaiArmsName() const;
  std::string ArmsName() const;
  std::string CampName() const;
  void InstBreakClick();
  void InstChangeClick();
  void AreaBreakClick();
  void AreaChangeOwnerClick();
  void AreaWipeClick();
  void ButaiDeleteClick();
  void ButaiChangeCampClick();
  void ArmsCreateClick();
  void ArmsDevelopClick();
  void CampCreateClick();
  void LoadFromObjClick();
  void AssaultClick();
  void NeedArmsClick();
  void MoneyClick();
  void WipeClick();
  void SetEnemyWipe(bool v);
  void DistCheckClick();
  void UnifyClick();

  // The strategy mode while it is the current mode; none otherwise.
  TSLGMode* Slg() const;
  TMode* CurrentMode() const;

 private:
  // A full-strength troop of arms ArmsNo (with its planes) in the selected area's first slot.
  void CreateTroop(int campIndex);
  void ScreenChanged();
  void MapChanged();
  void SetSpriteValue(int32_t& field, int32_t v, void (TModeSprite::*set)(int32_t));
  TMode* pickedMode_ = nullptr;  // compared only, never followed
  int32_t pickedIndex_ = 0;
  std::string grid_[100];
};

// The widgets over a TDebugWin: a second window of the program. The program
// installs the factory; without one (the tests of the game) no window opens.
class TDebugWinView {
 public:
  virtual ~TDebugWinView() = default;
  // Draws the window once; it keeps drawing while the game stands still.
  virtual void Draw() = 0;
};
extern std::function<std::unique_ptr<TDebugWinView>(TDebugWin&)> DebugWinViewFactory;
