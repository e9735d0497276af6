/*
 * Runs the dialog in which a camp picks an arms to develop, from the list through to the payment.
 * The first timer tick gathers the candidates, builds the sprites and draws the rows. A row's Tag
 * carries its arms index to the click, which redraws the evolution chart and the detail sheet, and
 * the sheet in turn enables the start button and puts the index in its Tag. Starting writes to the
 * shared ArmsData row, the laboratory and the camp's record, so a later list no longer offers that
 * arms. Closing goes through State 99, which the next tick turns into Free.
 */
#include <cstdio>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/Globals.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "strategy/ArmsSheet.h"
#include "strategy/DevelopDlg.h"
#include "strategy/SLGMode.h"

namespace {

constexpr const char* kDialogPicture = "Dlg_Develop.jpg";
constexpr const char* kSheetPicture = "Dlg_ArmsDetail.jpg";
constexpr const char* kRowPicture = "DlPnl_ArmsItem2.png";
constexpr int kDialogZ = 100;

// Where the chart's arrows stand on the dialog picture.
constexpr TPoint kSuccessorArrows[5] = {{124, 4}, {188, 13}, {188, 37}, {188, 61}, {188, 85}};
constexpr TPoint kRefitArrows[5] = {{23, 48}, {34, 92}, {70, 92}, {106, 92}, {142, 92}};

bool IsRefitTarget(const ArmsRow& A, std::string_view name) {
  for (const TName32& t : A.RefitTarget)
    if (t.View() == name) return true;
  return false;
}

// Src at half its width and height, transparency kept.
void HalveInto(const TStgBitmap& src, TStgBitmap& dst) {
  // The division rounds down, so an odd last column or row is dropped and 2 * x and 2 * y stay
  // inside the source: a width of 25 gives 12, read up to column 22.
  const int w = src.Width() / 2, h = src.Height() / 2;
  dst.SetSize(w, h);
  dst.HasAlpha = src.HasAlpha;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.Row32(2 * y);
    uint32_t* d = dst.Row32(y);
    // Takes every second pixel without blending, so the alpha in each 32-bit value comes across
    // unchanged.
    for (int x = 0; x < w; ++x) d[x] = s[2 * x];
  }
}

std::string IconName(const ArmsRow& A) { return "IC_A" + std::string(A.PictureKey.View()) + ".png"; }

}  // namespace

std::vector<int> DevelopCandidates(const CampRow& Camp) {
  std::vector<int> list;
  for (const TName32& entry : Camp.Product) {
    const std::string_view name = entry.View();
    // Unused slots of the production list are skipped here, and names with no row in the arms
    // table just below.
    if (name.empty() || name == kNoneName) continue;
    const int a = ArmsIndexByName(name);
    if (a < 0) continue;
    const ArmsRow& row = ArmsData[a];
    // A running or finished development is not locked any more, which keeps an arms from being
    // started twice.
    if (row.DevState != kDevLocked || row.CampName.View() != Camp.Name.View()) continue;
    if (row.Prerequisite.View() != kNoneName) {
      const int p = ArmsIndexByName(row.Prerequisite.View());
      // A prerequisite that names no known arms counts as unmet, not as none.
      if (p < 0 || ArmsData[p].DevState != kDevDone) continue;
    }
    list.push_back(a);
  }
  return list;
}

TEvolution EvolutionOf(int A) {
  TEvolution e;
  if (A < 0 || A >= ArmsCount) return e;
  const ArmsRow& row = ArmsData[A];
  for (int r = 0; r < ArmsCount && e.SuccessorCount < 5; ++r) {
    const ArmsRow& next = ArmsData[r];
    // Refit targets have their own slots on the chart, so one that also names this arms as its
    // prerequisite would otherwise appear twice.
    if (next.Prerequisite.View() != row.Name.View() || IsRefitTarget(row, next.Name.View())) continue;
    e.Successors[static_cast<std::size_t>(e.SuccessorCount++)] = ArmsIndexByName(next.Name.View());
  }
  // Slot k stays slot k even when an earlier name is unknown, because each position has its own
  // icon and arrow; the successors above are packed instead.
  for (std::size_t k = 0; k < e.RefitTargets.size(); ++k)
    e.RefitTargets[k] = ArmsIndexByName(row.RefitTarget[k].View());
  e.Predecessor = ArmsIndexByName(row.Prerequisite.View());
  return e;
}

TDevelopDlgMode::TDevelopDlgMode(TMode* AOwner) : TSLGDialog(AOwner) { Name = "DevelopDlgMode"; }

// The order matters: the scroll bar takes its count from the list, and DrawList needs the row
// sprites and the blank strip. Building here and not in the constructor gives the opener time to
// set Camp and the laboratory.
void TDevelopDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (State == 1) {
    BuildList();
    BuildDialog();
    DrawList();
    State = 2;
  } else if (State == 99) {
    Free();
  }
}

void TDevelopDlgMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  TSLGDialog::MouseMove(Sender, Shift, X, Y);
  Bar.MouseMove(Y);
}

void TDevelopDlgMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Bar.MouseUp();
  TSLGDialog::MouseUp(Sender, Button, Shift, X, Y);
}

// Only marks the dialog as closing; ItemClick and StartClick ignore input from here until the tick
// that frees it.
void TDevelopDlgMode::SpriteRightClick(TModeSprite*) { State = 99; }

// Without a camp or its record the list stays empty, every row keeps Tag -1, and no click gets as
// far as ShowDetail, which reads Camp->Row untested.
void TDevelopDlgMode::BuildList() {
  Candidates.clear();
  if (Camp && Camp->Row) Candidates = DevelopCandidates(*Camp->Row);
}

TModeSprite* TDevelopDlgMode::AddIcon(int Index, int X, int Y) {
  const int first = LoadImage("IC_ANullmini.png", 4, 1);
  // Kept so that ShowHalfIcon can later cut another arms' picture into these same four images.
  iconCells_[static_cast<std::size_t>(Index)] = first;
  TModeSprite* icon = AddSprite(new TModeSprite, first, X, Y, kDialogZ + 1, 255, true, false);
  icon->HoverImage = Images.GetImage(first + 1);
  icon->PressedImage = Images.GetImage(first + 2);
  icon->DisabledImage = Images.GetImage(first + 3);
  icon->HitTest = 0;  // a picture only
  return icon;
}

void TDevelopDlgMode::BuildDialog() {
  AddDimmer();
  // Must directly follow AddDimmer, since it picks up the sprite added last.
  Dimmer = Sprites.back();
  Picture = AddPicture(kDialogPicture, 0, 80, kDialogZ, true);
  DX = Picture->X;
  DY = Picture->Y;
  Sheet = AddPicture(kSheetPicture, DX + 320, DY, kDialogZ, true);
  for (int k = 0; k < 5; ++k) {
    // The successors zigzag between two columns: k = 0, 2, 4 stand at x 280 and k = 1, 3 at x 224,
    // each 24 lower than the one before.
    SuccessorIcons[static_cast<std::size_t>(k)] = AddIcon(k, DX + 280 - 56 * (k % 2), DY + 4 + 24 * k);
    RefitIcons[static_cast<std::size_t>(k)] = AddIcon(5 + k, DX + 26 + 36 * k, DY + 136);
  }
  PredecessorIcon = AddIcon(10, DX + 12, DY + 44);
  StartButton =
      AddButton("Btn_DevStart.jpg", DX + 360, DY + 376, Sheet->Z + 1, false, [this](TObject*) { StartClick(); });
  // Stays disabled until ShowDetail finds an arms the camp can pay for.
  StartButton->SetEnabled(false);
  for (int i = 0; i < kRows; ++i) {
    // Read before AddButton loads the row's pictures, so it is the index of the first of them;
    // DrawList repaints the cells from there.
    rowCells_[static_cast<std::size_t>(i)] = Images.Count();
    TButtonSprite* row = AddButton(kRowPicture, DX + 8, DY + 180 + 24 * i, kDialogZ + 1, true,
                                   [this](TObject* s) { ItemClick(static_cast<TModeSprite*>(s)); });
    row->Tag = -1;
    RowSprites[static_cast<std::size_t>(i)] = row;
  }
  Bar.Create(*this, DX + 295, DY + 180, DX + 295, DY + 368, "ScBtn_LineDvl.png", kDialogZ + 1);
  Bar.Visible = kRows;
  Bar.Count = static_cast<int>(Candidates.size());
  Bar.OnRowsChanged = [this] { DrawList(); };
  RowStrip.LoadFromStg(kRowPicture);
  WhiteStrip.LoadFromStg("Mj14.png");
  RedStrip.LoadFromStg("Mj14r.png");
}

void TDevelopDlgMode::DrawList() {
  TFont font;
  font.Name = UiFontName;
  font.Color = clBlack;
  char cost[16];
  for (int i = 0; i < kRows; ++i) {
    TButtonSprite* row = RowSprites[static_cast<std::size_t>(i)];
    if (!row) continue;
    // Restores the blank cells first, or the new text would be drawn over that of the previous
    // scroll position.
    Images.CutCellsInto(rowCells_[static_cast<std::size_t>(i)], RowStrip, 4, 1);
    row->SetImage(row->Image);
    // With First = 3, the row at i = 2 shows entry 5. Rows past the end of the list stay blank,
    // and their Tag of -1 makes ItemClick ignore them.
    const int entry = Bar.First + i;
    if (entry < 0 || entry >= static_cast<int>(Candidates.size())) {
      row->Tag = -1;
      continue;
    }
    const int a = Candidates[static_cast<std::size_t>(entry)];
    const ArmsRow& arms = ArmsData[a];
    std::snprintf(cost, sizeof cost, "%5d", arms.DevCost);
    const std::string name = UnescapeCsvText(arms.Name.View());
    // The text goes on each face the row can show, so it does not vanish on hover or press; the
    // disabled face gets none.
    TABitmap* faces[] = {row->NormalImage, row->HoverImage, row->PressedImage,
                         row->Image == row->DisabledImage ? nullptr : row->Image};
    for (std::size_t f = 0; f < std::size(faces); ++f) {
      TABitmap* face = faces[f];
      // the current picture is one of the three already drawn
      if (!face || (f == 3 && (face == faces[0] || face == faces[1] || face == faces[2]))) continue;
      if (const std::string_view cls = ArmsClassName(arms.Class); !cls.empty()) DrawTextSolid(*face, 24, 4, font, cls);
      DrawTextSolid(*face, 84, 4, font, name);
      DrawTextSolid(*face, 254, 4, font, cost);
    }
    // The index into ArmsData, not the list position, so a click needs no knowledge of the
    // scrolling.
    row->Tag = a;
  }
  if (Screen) Screen->Dirty = 1;
}

void TDevelopDlgMode::ItemClick(TModeSprite* Row) {
  if (!Row || Row->Tag == -1 || State == 99) return;
  PlaySE(102);
  DebugLog(IntToStr(Row->Tag));
  ShowEvolution(Row->Tag);
  ShowDetail(Row->Tag);
}

void TDevelopDlgMode::ShowDetail(int A) {
  if (A < 0 || A >= ArmsCount || !Sheet || !Sheet->Image || !Camp) return;
  const ArmsRow& arms = ArmsData[A];
  const int p = ArmsIndexByName(arms.Prerequisite.View());
  // Reloading wipes the figures of the arms shown before. The reference to the image is taken only
  // afterwards.
  ReloadSprite(Sheet, kSheetPicture, -1, -1, -1, Sheet->Opacity, Sheet->Transparent, Sheet->Visible);
  TABitmap& sheet = *Sheet->Image;
  DrawArmsIllustration(sheet, arms, 50, 37);
  DrawArmsTitle(sheet, arms, 16, 10);
  DrawArmsValueColumn(sheet, DialogFont(14, clWhite), arms, p >= 0 ? &ArmsData[p] : nullptr, WhiteStrip, 176, 88, 171,
                      18);
  const CampRow& camp = *Camp->Row;
  auto cost = [&](int y, int32_t value, bool over) {
    DrawNumber(sheet, 134, y, "%6d", value, over ? RedStrip : WhiteStrip);
  };
  // Red marks a cost above what the camp holds; an equal amount is still white and affordable. The
  // turns are not paid from a stock, so they are never red.
  cost(320, arms.PriceMoney, arms.PriceMoney > camp.Money);
  cost(338, arms.DevCost, arms.DevCost > camp.Devel);
  cost(356, arms.DevTurns, false);
  const bool affordable = arms.PriceMoney <= camp.Money && arms.DevCost <= camp.Devel;
  StartButton->SetEnabled(affordable);
  if (affordable) StartButton->Tag = A;
}

// CellIndex follows the numbering given to AddIcon: 0 to 4 successors, 5 to 9 refit targets, 10
// the predecessor.
void TDevelopDlgMode::ShowHalfIcon(TModeSprite* Icon, int CellIndex, int A) {
  const ArmsRow& arms = ArmsData[A];
  DebugLog(arms.Name.View());
  TStgBitmap full, half;
  full.LoadFromStg(IconName(arms));
  HalveInto(full, half);
  Images.CutCellsInto(iconCells_[static_cast<std::size_t>(CellIndex)], half, 4, 1);
  Icon->SetImage(Icon->NormalImage);
  Icon->SetVisible(true);
  const TFont font = DialogFont(6, clBlack);
  // The name goes on the dialog picture, not the icon, hence the subtraction of DX and DY: the
  // first successor at DX + 280, DY + 4 gets its lines at 276, 26 and 276, 34. Only a reload of
  // the picture removes them.
  for (int line = 0; line < 2; ++line)
    DrawTextSolid(*Picture->Image, Icon->X - 4 - DX, Icon->Y + 22 + 8 * line - DY, font,
                  GetWrappedLine(arms.Name.View(), line));
}

void TDevelopDlgMode::ShowEvolution(int A) {
  if (A < 0 || A >= ArmsCount || !Picture || !Picture->Image) return;
  const ArmsRow& arms = ArmsData[A];
  // Clears the names and arrows of the last chart, so it has to come before any drawing below.
  ReloadSprite(Picture, kDialogPicture, -1, -1, -1, Picture->Opacity, Picture->Transparent, Picture->Visible);
  TABitmap& pic = *Picture->Image;
  DrawTextSolid(pic, 4, 4, DialogFont(14, clBlack), u8"進化図"_sj);
  TStgBitmap icon;
  icon.LoadFromStg(IconName(arms));
  // A quarter of the strip's width is one of its four cells, drawn here at full size.
  DrawAlpha(icon, 80, 8, icon.Width() / 4, icon.Height(), 0, 0, pic);

  const TEvolution e = EvolutionOf(A);
  // All are hidden first, because this arms may have fewer successors than the last one.
  for (TModeSprite* s : SuccessorIcons) s->SetVisible(false);
  for (int n = 0; n < e.SuccessorCount; ++n) {
    ShowHalfIcon(SuccessorIcons[static_cast<std::size_t>(n)], n, e.Successors[static_cast<std::size_t>(n)]);
    // For n = 0 to 4 the arrow pictures are 1, 2, 3, 2, 3.
    DrawImageFile(pic, kSuccessorArrows[n].X, kSuccessorArrows[n].Y, "Dlg_Arr" + IntToStr(n / 3 + n % 3 + 1) + ".png");
  }
  for (int k = 0; k < 5; ++k) {
    TModeSprite* s = RefitIcons[static_cast<std::size_t>(k)];
    const int t = e.RefitTargets[static_cast<std::size_t>(k)];
    if (t < 0) {
      s->SetVisible(false);
      continue;
    }
    ShowHalfIcon(s, 5 + k, t);
    // Slot 0 gives (0 + 3) / 4 + 4 = 4, and slots 1 to 4 all give 5.
    DrawImageFile(pic, kRefitArrows[k].X, kRefitArrows[k].Y, "Dlg_Arr" + IntToStr((k + 3) / 4 + 4) + ".png");
  }
  PredecessorIcon->SetVisible(false);
  if (e.Predecessor >= 0) {
    ShowHalfIcon(PredecessorIcon, 10, e.Predecessor);
    DrawImageFile(pic, 16, 16, "Dlg_Arr0.png");
  }
  if (Screen) Screen->Dirty = 1;
}

// Everything that can fail is checked before the first change, so a refused start leaves arms,
// laboratory and camp untouched.
void TDevelopDlgMode::StartClick() {
  if (State == 99 || !Camp) return;
  const int a = StartButton ? StartButton->Tag : -1;
  if (a < 0 || a >= ArmsCount) return;
  const TArea* area = Camp->Mode ? Camp->Mode->AreaAt(LabArea) : nullptr;
  TInst* lab = area && LabSlot >= 0 && LabSlot < kSlotCount ? area->Slots[LabSlot] : nullptr;
  if (!lab) {
    // nothing is paid for a development that has nowhere to run
    DebugLog("Develop: no laboratory at " + IntToStr(LabArea) + ":" + IntToStr(LabSlot));
    return;
  }
  PlaySE(102);
  ArmsRow& arms = ArmsData[a];
  arms.DevState = kDevRunning;
  arms.DevTurnsLeft = arms.DevTurns;
  arms.LabArea = LabArea;
  arms.LabSlot = LabSlot;
  // The link runs both ways: the arms row holds the laboratory's place, and the job number holds
  // the arms index as an offset from kJobDevelop.
  lab->Info.Job = kJobDevelop + a;
  // Takes the same two amounts that ShowDetail compared with the camp's stocks before enabling the
  // button.
  Camp->Row->Money -= arms.PriceMoney;
  Camp->Row->Devel -= arms.DevCost;
  if (auto* slg = dynamic_cast<TSLGMode*>(ParentMode)) slg->DrawStatusBar();
  HandBack();
}

void TSLGMode::OpenDevelopDlg() {
  if (!SelInst || !PlayerCamp) {
    DebugLog("OpenDevelopDlg: no laboratory selected");
    return;
  }
  if (Form && Form->HintSprite) Form->HintSprite->SetVisible(false);
  PlaySE(102);
  auto* dlg = new TDevelopDlgMode(this);
  dlg->ResultBase = slgres::kDevelop;
  dlg->SubCode = 0;
  dlg->Camp = PlayerCamp;
  dlg->LabArea = SelInst->AreaIndex;
  dlg->LabSlot = SelInst->SlotIndex;
  ShowUnder(dlg);
  ModeState = -1;
}
