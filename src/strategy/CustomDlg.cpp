/*
 * Lets the player choose a refit for one troop. BuildDialog makes a picture and a label for each
 * refit target that names a known arms row; clicking either one shows that target's values and
 * costs on the sheet and enables the start button if the refit can begin. Starting it applies the
 * refit to the troop and hands the chosen position back. That position in the troop's target list
 * travels through the sprites' Tag from the option to the start button and on to Customize.
 */
#include "strategy/CustomDlg.h"

#include <array>
#include <cstdio>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ImageList.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/Sjis.h"
#include "strategy/ArmsSheet.h"
#include "strategy/SLGMode.h"

// The troop's own class is tested first, so a refit within the class gets the label for a higher
// model instead of the class label. Classes 0 to 6 have fixed labels, later ones are built from
// the class name, and a class outside both lists gets the bare word for refit.
std::string CustomizeLabel(int32_t targetClass, int32_t troopClass) {
  static const std::array<std::string, 7> labels = {u8"戦闘機に改造"_sj, u8"攻撃機に改造"_sj,   u8"爆撃機に改造"_sj,
                                                    u8"戦車に改造"_sj,   u8"駆逐戦車に改造"_sj, u8"対空兵器に改造"_sj,
                                                    u8"砲兵器に改造"_sj};
  if (targetClass == troopClass) return u8"上位機体に改造"_sj;
  if (targetClass >= 0 && targetClass < static_cast<int32_t>(labels.size()))
    return labels[static_cast<std::size_t>(targetClass)];
  // the other classes by their name, without its padding
  const auto& names = ArmsClassNames();
  if (targetClass < 0 || targetClass >= static_cast<int32_t>(names.size())) return u8"改造"_sj;
  std::string name = names[static_cast<std::size_t>(targetClass)];
  const std::string pad = u8"　"_sj;
  // The padding is a full-width space of more than one byte, so it is compared and cut as a whole,
  // not byte by byte.
  while (name.size() >= pad.size() && name.compare(name.size() - pad.size(), pad.size(), pad) == 0)
    name.resize(name.size() - pad.size());
  return name + u8"に改造"_sj;
}

// Needs a target whose DevState is 1 and both costs within reach; lacking either funds or industry
// is enough to refuse.
bool RefitCanStart(const ArmsRow& target, const TRefitCost& cost, int32_t funds, int32_t industry) {
  return target.DevState == 1 && RefitAffordable(cost.Funds, funds) && RefitAffordable(cost.Indus, industry);
}

namespace {

// The arms row refit target name k of `arms` names, -1 for "-1", a name of no
// row or a position outside the five.
int TargetRow(const ArmsRow& arms, int k) {
  if (k < 0 || k >= kRefitCount) return -1;
  const std::string_view name = arms.RefitTarget[k].View();
  if (name == "-1") return -1;
  return ArmsIndexByName(name);
}

std::string PictureName(std::string_view prefix, const ArmsRow& arms, std::string_view ext) {
  std::string s(prefix);
  s += arms.PictureKey.View();
  s += ext;
  return s;
}

}  // namespace

TCustomDlgMode::TCustomDlgMode(TMode* AOwner) : TSLGDialog(AOwner) { Name = "ConfirmDlg"; }

void TCustomDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (State == 1) {
    BuildDialog();
    State = 2;
  } else if (State == 99) {
    Free();
  }
}

// Closes without handing back a choice; the next timer call frees the dialog.
void TCustomDlgMode::SpriteRightClick(TModeSprite*) { State = 99; }

void TCustomDlgMode::BuildDialog() {
  AddDimmer();
  Picture = AddPicture("Dlg_Custom00.jpg", 0, 80, 100, true);
  DX = Picture->X;
  DY = Picture->Y;
  Sheet = AddPicture("Dlg_ArmsDetailC.jpg", DX + 320, DY, 100, true);
  StartButton = AddButton("Btn_CusStart.jpg", Sheet->X + 42, Sheet->Y + 379, Sheet->Z + 1, false,
                          [this](TObject*) { StartClick(); });
  // Nothing is chosen yet; ShowOption enables it.
  StartButton->SetEnabled(false);
  WhiteDigits = Images.GetImage(Images.AddImage("Mj14.png"));
  RedDigits = Images.GetImage(Images.AddImage("Mj14r.png"));
  // Without a troop the dialog stays open with no options and a disabled start button.
  if (!Troop || !Troop->Arms || !Picture->Image) {
    DebugLog("Err:No Troop @ CustomDlg");
    return;
  }
  const ArmsRow& own = *Troop->Arms;
  TStgBitmap icon;
  LoadCellInto(PictureName("ic_A", own, ".png"), icon, 4, 1, 0);
  DrawBitmapAt(*Picture->Image, 10, 10, icon);

  TStgBitmap undeveloped;
  undeveloped.LoadFromStg("Lb_unDevelop.png");
  TFont font;
  // the next option's label covers the first one from its row 27 on: the text keeps above it
  font.Height = 16;
  font.Color = clWhite;
  // Counts the options actually made, while k is the place in the target list. If target 0 is
  // "-1", target 1 takes the top position.
  int n = 0;
  for (int k = 0; k < kRefitCount; ++k) {
    if (own.RefitTarget[k].View() == "-1") continue;
    const int row = TargetRow(own, k);
    if (row < 0) {
      // a name of no arms row makes no option
      DebugLog("Err:Not Match Name @ CustomDlg " + std::string(own.RefitTarget[k].View()));
      continue;
    }
    const ArmsRow& target = ArmsData[static_cast<std::size_t>(row)];
    // The first option has its own label picture and offsets. The option pictures come at 73, 132
    // and 191 below DY, the labels at 68, 95 and 154; the second label thus begins 27 rows into
    // the first.
    const int t = n == 0 ? 0 : 1;
    auto click = [this](TObject* s) { OptionClick(static_cast<TModeSprite*>(s)); };
    TButtonSprite* b = AddFourCellButton(*this, PictureName("Ic_A", target, ".png"), DX + 57,
                                         DY + 73 + (46 * t + 13) * n, Picture->Z + 2, false);
    if (target.DevState != 1)
      for (TABitmap* cell : {b->NormalImage, b->HoverImage, b->PressedImage, b->DisabledImage})
        if (cell) DrawBitmapAt(*cell, 0, 0, undeveloped);
    // The list position, not n, because ShowOption and Customize look the target up by it.
    b->Tag = k;
    b->OnClick = click;
    OptionButtons[k] = b;
    char name[24];
    std::snprintf(name, sizeof name, "Dlg_Custom%02d.jpg", t + 1);
    TModeSprite* label = AddPicture(name, DX + 22 - t, DY + 68 + (46 * t + 13) * n - 32 * t, Picture->Z + 1, false);
    label->Tag = k;
    label->OnClick = click;
    if (label->Image)
      DrawTextFx(1, 87 + t, 12 + 34 * t, CustomizeLabel(target.Class, own.Class), font, clBlack, *label->Image);
    OptionLabels[k] = label;
    ++n;
  }
  LayEachLabelOverTheNext(OptionLabels);
}

void TCustomDlgMode::OptionClick(TModeSprite* Option) {
  if (!Option) return;
  PlaySE(102);
  ShowOption(Option->Tag);
}

// Redraws the sheet for target k. A position that names no arms row leaves the sheet and the start
// button as they were.
void TCustomDlgMode::ShowOption(int k) {
  if (!Troop || !Troop->Arms || !Sheet) return;
  const int row = TargetRow(*Troop->Arms, k);
  if (row < 0) return;
  const ArmsRow& own = *Troop->Arms;
  const ArmsRow& target = ArmsData[static_cast<std::size_t>(row)];
  ShownTarget = row;
  // Loads a fresh sheet so that the values of the option shown before don't remain underneath.
  ReloadSprite(Sheet, "Dlg_ArmsDetailC.jpg", Sheet->X, Sheet->Y, -1, 255, true, true);
  if (!Sheet->Image) return;
  TABitmap& sheet = *Sheet->Image;
  DrawArmsIllustration(sheet, target, 51, 38);
  TFont font;
  font.Color = clWhite;
  font.Height = 20;
  DrawTextFx(1, 16, 9, UnescapeCsvText(own.RefitTarget[k].View()), font, clBlack, sheet);
  font.Height = 14;
  if (WhiteDigits) DrawArmsValueColumn(sheet, font, target, &own, *WhiteDigits, 0, 88, 171, 18);
  const TRefitCost cost = RefitCost(own, target);
  const CampRow* camp = PlayerCamp ? PlayerCamp->Row : nullptr;
  // Without a player camp both stocks count as 0.
  const int32_t funds = camp ? camp->Money : 0, industry = camp ? camp->Indus : 0;
  auto field = [&](int fy, int32_t v, bool red) {
    if (const TABitmap* strip = red ? RedDigits : WhiteDigits) DrawNumber(sheet, 134, fy, "%6d", v, *strip);
  };
  // A cost the camp can't pay is drawn in the red digits, each cost judged on its own.
  field(320, cost.Funds, !RefitAffordable(cost.Funds, funds));
  field(338, cost.Indus, !RefitAffordable(cost.Indus, industry));
  field(356, 1, false);  // a refit always takes one turn
  const bool can = RefitCanStart(target, cost, funds, industry);
  StartButton->SetEnabled(can);
  // The Tag may keep an earlier choice when this one can't start, but the button is then disabled
  // and StartClick does nothing.
  if (can) StartButton->Tag = k;
}

void TCustomDlgMode::StartClick() {
  // A right click may already have set state 99 while the dialog still waits to be freed, so a
  // start is refused then.
  if (State == 99 || !Troop || !StartButton || !StartButton->Enabled) return;
  PlaySE(102);
  const int k = StartButton->Tag;
  Troop->Customize(k);
  // Redrawn after Customize, and only when the dialog was opened from the strategy mode.
  if (auto* slg = dynamic_cast<TSLGMode*>(ParentMode)) slg->DrawStatusBar();
  HandBack(k);
}

void TSLGMode::OpenCustomDlg() {
  if (!SelButai) return;
  if (Form && Form->HintSprite) Form->HintSprite->SetVisible(false);
  PlaySE(102);
  auto* dlg = new TCustomDlgMode(this);
  dlg->ResultBase = slgres::kRefit;
  dlg->SubCode = 0;
  // Set before the dialog is shown, because BuildDialog reads the troop on the first timer call.
  dlg->Troop = SelButai;
  ShowUnder(dlg);
  ModeState = -1;
}
