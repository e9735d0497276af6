// The construction dialog: the upgrade types of an installation as options,
// a sheet comparing the one chosen with the installation as it stands, and
// the start of the construction.
#include <cstdio>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ModeSprite.h"
#include "rules/objects/SLGState.h"
#include "strategy/ProductBuildDlg.h"

namespace {
constexpr const char* kSheetPicture = "Dlg_InstDetail.jpg";
}  // namespace

TBuildDlgMode::TBuildDlgMode(TMode* AOwner) : TMapToolDialog(AOwner) { Name = "ConfirmDlg"; }

// Inst has to be set before this runs: without it the dialog comes up with no options and a start
// button that stays disabled.
void TBuildDlgMode::BuildDialog() {
  AddDimmer();
  Picture = AddPicture("Dlg_Built.jpg", 0, 120, 100, true);
  DX = Picture->X;
  DY = Picture->Y;
  Sheet = AddPicture(kSheetPicture, DX + 320, DY, 100, true);
  StartButton =
      AddButton("Btn_BldStart.jpg", DX + 362, DY + 210, Sheet->Z + 1, false, [this](TObject*) { StartClick(); });
  StartButton->SetEnabled(false);
  LoadDigitStrips();
  if (!Inst) return;
  DrawInstIcon(*Picture->Image, 10, 10);
  const TFont font = DialogFont(20, clWhite);
  DrawEffectText(1, clBlack, *Picture->Image, 62, 20, font, Inst->TypeName());
  // n counts the options laid out and k the upgrade slots, so a skipped slot leaves no gap on the
  // screen.
  int n = 0;
  for (int k = 0; k < kUpgradeCount; ++k) {
    const std::string_view upgrade = Inst->Info.Upgrade[k].View();
    if (upgrade.empty()) continue;
    // a name the type table does not hold cannot be built
    if (InstTypeIndexByName(upgrade) < 0) {
      DebugLog("Err:Not Match Type @ BuildDlg " + std::string(upgrade));
      continue;
    }
    const int t = n == 0 ? 0 : 1;
    // Shared by the icon and its label. It reads nothing but the Tag, so both must carry the same
    // slot number.
    auto choose = [this](TObject* option) { OptionClick(static_cast<TModeSprite*>(option)); };
    // The icons stand 59 apart: offsets 73, 132, 191.
    TButtonSprite* button = AddButton("Ic_B" + std::string(upgrade) + ".png", DX + 57, DY + 73 + (46 * t + 13) * n,
                                      Picture->Z + 2, true, choose);
    button->Tag = k;
    char name[32];
    std::snprintf(name, sizeof name, "Dlg_Custom%02d.jpg", t + 1);
    // From the second option on, the label picture starts 32 higher, at 95 rather than 127, and
    // its text is drawn 34 lower inside it, so the name still lies beside its icon.
    TModeSprite* label = AddPicture(name, DX + 22 - t, DY + 68 + (46 * t + 13) * n - 32 * t, Picture->Z + 1, false);
    DrawEffectText(1, clBlack, *label->Image, 87 + t, 12 + 34 * t, font, upgrade);
    label->Tag = k;
    label->OnClick = choose;
    OptionButtons.push_back(button);
    OptionLabels.push_back(label);
    ++n;
  }
  LayEachLabelOverTheNext(OptionLabels);
}

void TBuildDlgMode::OptionClick(TModeSprite* Option) {
  if (!Option || State != 2) return;
  PlaySE(102);
  ShowOption(Option->Tag);
}

// Redraws the sheet for upgrade slot K and decides whether construction can start. An unknown type
// returns before anything changes, so the previous option stays shown.
void TBuildDlgMode::ShowOption(int K) {
  if (!Inst || K < 0 || K >= kUpgradeCount || !Sheet) return;
  const std::string_view upgrade = Inst->Info.Upgrade[K].View();
  const int t = InstTypeIndexByName(upgrade);
  if (t < 0) return;
  // StartClick builds this type, so it has to change together with the sheet.
  ShownType = t;
  const InstRow& type = InstData[t];
  const InstRow& now = Inst->Info;
  // Loaded afresh for each option, or the new figures would be drawn over the last ones.
  ReloadSprite(Sheet, kSheetPicture, -1, -1, -1, Sheet->Opacity, Sheet->Transparent, Sheet->Visible);
  TABitmap& sheet = *Sheet->Image;
  const TFont font = DialogFont(20, clWhite);
  DrawEffectText(1, clBlack, sheet, 16, 10, font, upgrade);
  DrawStatChange(sheet, font, 84, 40, type.MoneyYield, now.MoneyYield, Digits);
  DrawStatChange(sheet, font, 84, 58, type.IndusYield, now.IndusYield, Digits);
  DrawStatChange(sheet, font, 84, 76, type.DevelYield, now.DevelYield, Digits);
  DrawStatChange(sheet, font, 84, 94, type.Defence, now.Defence, Digits);
  DrawStatChange(sheet, font, 84, 112, type.Capacity, now.Capacity, Digits);
  const int32_t money = PlayerCamp ? PlayerCamp->Row->Money : 0;
  const int32_t indus = PlayerCamp ? PlayerCamp->Row->Indus : 0;
  // Holding exactly the price is enough: 500 against 500 pays and keeps the normal digits, 501
  // turns red. Without a player camp neither cost counts as paid, even a cost of 0, so the button
  // stays disabled.
  const bool paysMoney = PlayerCamp && type.BuildMoney <= money;
  const bool paysIndus = PlayerCamp && type.BuildIndus <= indus;
  DrawNumber(sheet, 168, 154, "%6d", type.BuildMoney, type.BuildMoney > money ? RedDigits : Digits);
  DrawNumber(sheet, 168, 172, "%6d", type.BuildIndus, type.BuildIndus > indus ? RedDigits : Digits);
  DrawNumber(sheet, 168, 190, "%6d", type.BuildTurns, Digits);
  // Disabled first, so that an affordable option chosen earlier does not leave the button on for a
  // dearer one.
  StartButton->SetEnabled(false);
  if (paysMoney && paysIndus) {
    StartButton->SetEnabled(true);
    StartButton->Tag = t;
  }
}

// Compares no costs itself: that was settled when ShowOption enabled the button. ShownType is
// below 0 until an option has been shown.
void TBuildDlgMode::StartClick() {
  if (State != 2 || !Inst || ShownType < 0) return;
  PlaySE(102);
  Inst->StartBuild(ShownType);
  DrawStatusBar();
  HandBack();
}
