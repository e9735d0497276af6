#pragma once
// The development dialog ("DevelopDlgMode"), opened from a laboratory: the arms
// the camp may start to develop, the sheet of the arms clicked (compared with
// its predecessor), its evolution chart, and the start of the development in
// the laboratory. A start hands back its result base; a right click closes the
// dialog without a result.
#include <array>
#include <vector>

#include "framework/StgLoaders.h"
#include "rules/tables/Tables.h"
#include "strategy/ListScrollBar.h"
#include "strategy/MsgDlg.h"

class TCamp;

// The arms of the camp's production list, in its order, that are still locked,
// belong to the camp, and whose prerequisite is none ("-1") or developed.
std::vector<int> DevelopCandidates(const CampRow& Camp);

// What the evolution chart of an arms shows: up to five successors (rows whose
// prerequisite it is, in table order, leaving out its refit targets), the
// five refit-target slots (-1 for a name of no row) and the predecessor (-1 none).
struct TEvolution {
  std::array<int, 5> Successors{-1, -1, -1, -1, -1};
  int SuccessorCount = 0;
  std::array<int, 5> RefitTargets{-1, -1, -1, -1, -1};
  int Predecessor = -1;
};
TEvolution EvolutionOf(int A);

class TDevelopDlgMode : public TSLGDialog {
 public:
  static constexpr int kRows = 9;
  explicit TDevelopDlgMode(TMode* AOwner);

  // Inputs set by the opener.
  TCamp* Camp = nullptr;
  int32_t LabArea = -1, LabSlot = -1;

  void DoTimer(TObject* Sender, int LagCount) override;
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void SpriteRightClick(TModeSprite* Sprite) override;

  void BuildList();
  void BuildDialog();
  void DrawList();
  void ItemClick(TModeSprite* Row);
  void ShowDetail(int A);
  void ShowEvolution(int A);
  void StartClick();

  std::vector<int> Candidates;
  int DX = 0, DY = 0;
  TListScrollBar Bar;
  TModeSprite* Dimmer = nullptr;
  TModeSprite* Picture = nullptr;
  TModeSprite* Sheet = nullptr;
  TButtonSprite* StartButton = nullptr;
  std::array<TButtonSprite*, kRows> RowSprites{};
  // The evolution icons: five successors, five refit targets, the predecessor.
  std::array<TModeSprite*, 5> SuccessorIcons{};
  std::array<TModeSprite*, 5> RefitIcons{};
  TModeSprite* PredecessorIcon = nullptr;
  TStgBitmap WhiteStrip, RedStrip;
  // the blank row the list is drawn again from on each scroll
  TStgBitmap RowStrip;

 private:
  // The first of a sprite's four cell pictures in Images.
  std::array<int, kRows> rowCells_{};
  std::array<int, 11> iconCells_{};
  TModeSprite* AddIcon(int Index, int X, int Y);
  void ShowHalfIcon(TModeSprite* Icon, int CellIndex, int Arms);
};
