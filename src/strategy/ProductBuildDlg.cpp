// What the production and construction dialogs share, and their openers on
// the installation panel.
#include "strategy/ProductBuildDlg.h"

#include "framework/DrawHelpers.h"
#include "framework/ImageList.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "strategy/SLGMode.h"

void TMapToolDialog::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (State == 1) {
    BuildDialog();
    State = 2;
  } else if (State == 99) {
    Closing();
    Free();
  }
}

void TMapToolDialog::SpriteRightClick(TModeSprite*) {
  if (State == 2) State = 99;
}

void TMapToolDialog::DrawStatusBar() {
  if (auto* slg = dynamic_cast<TSLGMode*>(ParentMode)) slg->DrawStatusBar();
}

void TMapToolDialog::LoadDigitStrips() {
  Digits.LoadFromStg("Mj14.png");
  RedDigits.LoadFromStg("Mj14r.png");
}

void TMapToolDialog::DrawInstIcon(TABitmap& Dest, int X, int Y) const {
  if (!Inst) return;
  TStgBitmap icon;
  LoadCellInto("ic_B" + std::string(Inst->TypeName()) + ".png", icon, 4, 1, 0);
  DrawBitmapAt(Dest, X, Y, icon);
}

namespace {

// The openers of the installation panel's buttons: the hint goes, the click
// sounds, and the dialog opens over the map for the selected installation.
template <class D>
void OpenForSelInst(TSLGMode& mode, int32_t resultBase) {
  if (mode.Form && mode.Form->HintSprite) mode.Form->HintSprite->SetVisible(false);
  mode.PlaySE(102);
  auto* dlg = new D(&mode);
  dlg->ResultBase = resultBase;
  dlg->SubCode = 0;
  dlg->Inst = mode.SelInst;
  mode.ShowUnder(dlg);
  mode.ModeState = -1;
}

}  // namespace

void TSLGMode::OpenProductDlg() { OpenForSelInst<TProductDlgMode>(*this, slgres::kProduct); }

void TSLGMode::OpenBuildDlg() { OpenForSelInst<TBuildDlgMode>(*this, slgres::kBuild); }
