// The production dialog: an installation's slots, the arms it can produce
// and the sheet of the arms clicked; it stays open for any number of starts.
#include <algorithm>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "strategy/ArmsSheet.h"
#include "strategy/ProductBuildDlg.h"

namespace {

constexpr const char* kSheetPicture = "DlPnl_Butai.png";
constexpr const char* kRowPicture = "DlPnl_ArmsItem.png";
constexpr int kRowCount = 12;

// The button's four pictures cut afresh from a strip.
void LoadFourCells(TButtonSprite& b, const TABitmap& src) {
  // The cells are overwritten in place, left to right as normal, hover, pressed and disabled, so
  // pointers held elsewhere stay valid. A missing cell is skipped.
  TABitmap* cells[4] = {b.NormalImage, b.HoverImage, b.PressedImage, b.DisabledImage};
  for (int n = 0; n < 4; ++n)
    if (cells[n]) CopyCell(src, 4, 1, n, *cells[n]);
  b.SetImage(b.Image);
}

// Reads the file on each call; DrawList uses the other overload with RowStrip, so a scroll does
// not load the picture twelve times.
void LoadFourCells(TButtonSprite& b, std::string_view name) {
  TStgBitmap src;
  src.LoadFromStg(name);
  LoadFourCells(b, src);
}

}  // namespace

TProductDlgMode::TProductDlgMode(TMode* AOwner) : TMapToolDialog(AOwner) { Name = "ProductDlgMode"; }

// Fills Candidates in the order of the owner's product list. It runs once while the dialog is
// built, so the row numbers of the scroll bar keep their meaning until it closes. Without an owner
// the list stays empty.
void TProductDlgMode::BuildList() {
  Candidates.clear();
  const TCamp* owner = Inst && Inst->Area ? Inst->Area->Owner : nullptr;
  if (!owner) return;
  // what the area's owner produces, whoever pays
  for (const TName32& entry : owner->Row->Product) {
    if (entry.View() == kNoneName) continue;
    const int a = ArmsIndexByName(entry.View());
    if (a < 0) continue;
    const ArmsRow& arms = ArmsData[a];
    // One shared domain bit is enough for an installation that serves several domains.
    if (arms.DevState == kDevDone && (Inst->Info.DomainBits & DomainBit(arms.Domain))) Candidates.push_back(a);
  }
}

// Slots is the total this installation may use, not what is left: CanStart compares it with the
// troops in production. Its own troops are already in the area's count, so n is added back. Area
// capacity 10, 8 troops, 3 of them here, gives 10 - 8 + 3 = 5; an installation capacity of 4 then
// limits it to 4.
void TProductDlgMode::CountSlots() {
  Slots = 0;
  if (!Inst || !Inst->Area) return;
  TArea& area = *Inst->Area;
  // the counters as the area holds its troops now, not as the last phase left them
  area.UpdateSummary();
  int n = 0;
  for (const TButai* b : Inst->Butai) n += b->Class() != kClassCarrier ? 1 : 0;
  int capacity = area.LandCapacity, troops = area.TroopCount[kDomainLand];
  // Only the exact values 2 and 4 choose port or air figures; any mixture of bits is measured
  // against the land capacity.
  if (Inst->Info.DomainBits == 2) {
    capacity = area.PortCapacity;
    troops = area.TroopCount[kDomainSea];
  } else if (Inst->Info.DomainBits == 4) {
    capacity = area.AirCapacity;
    troops = area.TroopCount[kDomainAir];
  }
  // Worked in 64 bits so that odd saved figures cannot overflow. An overfull area goes below zero
  // and is cut to 0: 5 - 9 + 2 = -2 gives no slot.
  const int64_t slots = std::max<int64_t>(0, std::min<int64_t>(Inst->Info.Capacity, int64_t(capacity) - troops + n));
  // a saved record may hold any capacity; the type table holds no more than this
  if (slots > kMaxInstCapacity) DebugLog("Err:Too many slots @ ProductDlg " + IntToStr(slots));
  Slots = static_cast<int>(std::min<int64_t>(slots, kMaxInstCapacity));
}

// A carried plane is left out, so a carrier started together with its plane takes one slot.
// DrawSlotIcons skips the same troops, which keeps icons and count in step.
int TProductDlgMode::CountInProduction() const {
  int n = 0;
  if (Inst)
    for (const TButai* b : Inst->Butai) n += b->Rec.Status == kStatusProducing && b->Class() != kClassCarriedPlane;
  return n;
}

// The range test also turns away -1, the tag of an empty row. A price equal to the funds can be
// paid.
bool TProductDlgMode::CanPay(int Arms) const {
  if (!PlayerCamp || Arms < 0 || Arms >= ArmsCount) return false;
  const ArmsRow& a = ArmsData[Arms];
  return a.PriceMoney <= PlayerCamp->Row->Money && a.PriceIndus <= PlayerCamp->Row->Indus;
}

bool TProductDlgMode::CanStart(int Arms) const { return CanPay(Arms) && CountInProduction() < Slots; }

// The order matters: Slots sets the number of icons and Candidates the length of the scroll bar,
// so both are worked out first, and RowStrip must be loaded before DrawList copies from it.
void TProductDlgMode::BuildDialog() {
  BuildList();
  CountSlots();
  AddDimmer();
  Picture = AddPicture("Dlg_Product.jpg", 8, 164, 100, false);
  DX = Picture->X;
  DY = Picture->Y;
  Sheet = AddPicture(kSheetPicture, DX + 8, DY + 64, 101, false);
  DrawInstIcon(*Picture->Image, 4, 8);
  TFont font;
  font.Height = 18;
  if (Inst && Inst->Area) {
    DrawTextSolid(*Picture->Image, 52, 8, font, Inst->Area->Name());
    DrawTextSolid(*Picture->Image, 52, 28, font, Inst->TypeName());
  }
  // The icons lie over the top of the sheet, hence depth 102 against its 101. Each is 48 further
  // right: icon 2 stands at DX + 104.
  for (int k = 0; k < Slots; ++k) {
    TButtonSprite* icon = AddFourCellButton(*this, "Ic_ANull.png", DX + 8 + 48 * k, DY + 64, 102, false);
    icon->Tag = k;
    SlotIcons.push_back(icon);
  }
  DrawSlotIcons();
  StartButton = AddButton("Btn_PrdStart.jpg", DX + 79, DY + 289, 101, false, [this](TObject*) { StartClick(); });
  StartButton->SetEnabled(false);
  for (int i = 0; i < kRowCount; ++i) {
    Rows[i] = AddButton(kRowPicture, DX + 314, DY + 80 + 18 * i, 101, true,
                        [this](TObject* row) { ItemClick(static_cast<TButtonSprite*>(row)); });
    Rows[i]->Tag = -1;
  }
  Scroll.Create(*this, DX + 504, DY + 68, DX + 504, DY + 280, "ScBtn_LinePrd.png", 101);
  Scroll.Count = static_cast<int>(Candidates.size());
  Scroll.Visible = kRowCount;
  Scroll.OnRowsChanged = [this] { DrawList(); };
  LoadDigitStrips();
  RowStrip.LoadFromStg(kRowPicture);
  DrawList();
}

// Row i shows candidate Scroll.First + i, so with First 5 the fourth row shows candidate 8. Rows
// past the end keep the blank picture and tag -1, which ItemClick ignores.
void TProductDlgMode::DrawList() {
  TFont font;
  font.Height = 16;
  for (int i = 0; i < kRowCount; ++i) {
    TButtonSprite* row = Rows[i];
    if (!row) continue;
    LoadFourCells(*row, RowStrip);
    row->Tag = -1;
    const int e = Scroll.First + i;
    if (e >= static_cast<int>(Candidates.size())) continue;
    const ArmsRow& arms = ArmsData[Candidates[static_cast<std::size_t>(e)]];
    const std::string text = std::string(ArmsClassName(arms.Class)) + " " + UnescapeCsvText(arms.Name.View());
    TABitmap* pictures[4] = {row->Image, row->NormalImage, row->PressedImage, row->HoverImage};
    // Image can be the same bitmap as one of the cells. Looking among the earlier entries gives
    // each bitmap the text once.
    for (int k = 0; k < 4; ++k)
      if (pictures[k] && std::find(pictures, pictures + k, pictures[k]) == pictures + k)
        DrawTextSolid(*pictures[k], 0, 0, font, text);
    row->Tag = Candidates[static_cast<std::size_t>(e)];
  }
  if (Screen) Screen->Dirty = 1;
}

// Fills the icons from the left with the troops in production, without gaps, and blanks the rest.
// k advances only for a troop that is shown, so an icon's place is not the troop's index in Butai.
void TProductDlgMode::DrawSlotIcons() {
  std::size_t k = 0;
  TStgBitmap busy;
  if (Inst && !SlotIcons.empty()) busy.LoadFromStg("Lb_Product.png");
  if (Inst)
    for (const TButai* b : Inst->Butai) {
      if (k >= SlotIcons.size()) break;
      if (b->Rec.Status != kStatusProducing || b->Class() == kClassCarriedPlane) continue;
      TButtonSprite& icon = *SlotIcons[k++];
      LoadFourCells(icon, "Ic_A" + std::string(b->Arms->PictureKey.View()) + ".png");
      for (TABitmap* cell : {icon.NormalImage, icon.HoverImage, icon.PressedImage, icon.DisabledImage})
        if (cell) DrawBitmapAt(*cell, 0, 0, busy);
    }
  for (; k < SlotIcons.size(); ++k) LoadFourCells(*SlotIcons[k], "Ic_ANull.png");
  if (Screen) Screen->Dirty = 1;
}

void TProductDlgMode::ShowDetail(int Arms) {
  if (Arms < 0 || Arms >= ArmsCount || !Sheet) return;
  ShownArms = Arms;
  const ArmsRow& a = ArmsData[Arms];
  // The picture is loaded again to wipe the figures of the arms shown before; the new ones are
  // drawn straight onto it.
  ReloadSprite(Sheet, kSheetPicture, -1, -1, -1, Sheet->Opacity, Sheet->Transparent, Sheet->Visible);
  TABitmap& sheet = *Sheet->Image;
  DrawArmsIllustration(sheet, a, 0, 45);
  TFont font;
  font.Height = 16;
  DrawTextSolid(sheet, 136, 45, font, UnescapeCsvText(a.Name.View()));
  DrawTextSolid(sheet, 136, 67, font, ArmsClassName(a.Class));
  // Without a player camp the funds count as 0, so any price above 0 is drawn red.
  const int32_t money = PlayerCamp ? PlayerCamp->Row->Money : 0;
  const int32_t indus = PlayerCamp ? PlayerCamp->Row->Indus : 0;
  const struct {
    int32_t value;
    const char* format;
    int x, y;
    bool red;
  } values[] = {
      {a.AttackAir, "%3d", 168, 92, false},
      {a.AttackLand, "%3d", 244, 92, false},
      {a.AttackInst, "%3d", 168, 111, false},
      {a.AttackShip, "%3d", 244, 111, false},
      {a.AttackSub, "%3d", 168, 130, false},
      {a.Defence, "%3d", 168, 149, false},
      {a.Evasion, "%3d", 244, 149, false},
      {a.MoveRange, "%3d", 168, 168, false},
      {a.PriceMoney, "%6d", 56, 180, a.PriceMoney > money},
      {a.PriceIndus, "%6d", 56, 200, a.PriceIndus > indus},
      {a.ProdTurns, "%3d", 200, 200, false},
  };
  for (const auto& v : values) DrawNumber(sheet, v.x, v.y, v.format, v.value, v.red ? RedDigits : Digits);
  // The tag changes only when the arms can be started, so while the button is disabled it may
  // still name earlier arms.
  StartButton->SetEnabled(false);
  if (CanStart(Arms)) {
    StartButton->SetEnabled(true);
    StartButton->Tag = Arms;
  }
}

void TProductDlgMode::ItemClick(TButtonSprite* Row) {
  if (!Row || Row->Tag == -1 || State != 2) return;
  // The former choice is kept because ShowDetail overwrites ShownArms. Clicking row tag 7
  // repeatedly: the first click shows it, the second finds p = 7 and starts it, and the reset to
  // -1 makes the third show it again.
  const int p = ShownArms, arms = Row->Tag;
  PlaySE(102);
  DebugLog(IntToStr(arms));
  ShowDetail(arms);
  // the second click on the row shown starts it; a third only shows it again
  if (arms == p && StartButton->Enabled) {
    StartClick();
    ShownArms = -1;
  }
}

void TProductDlgMode::StartClick() {
  const int a = StartButton ? StartButton->Tag : -1;
  // the button may still hold an arms that the last start made unaffordable
  if (State != 2 || !Inst || !CanStart(a)) return;
  DebugLog(u8"生産："_sj + IntToStr(a));
  PlaySE(102);
  // The troop is created before anything is paid, so a failure here costs nothing.
  TButai* troop = Inst->Mode->NewButai(Inst, a);
  if (!troop) return;
  const ArmsRow& arms = ArmsData[a];
  Inst->Info.Job = kJobProduce;
  PlayerCamp->Row->Money -= arms.PriceMoney;
  PlayerCamp->Row->Indus -= arms.PriceIndus;
  DrawStatusBar();
  troop->Rec.TurnsLeft = arms.ProdTurns;
  troop->Rec.Status = kStatusProducing;
  if (arms.Class == kClassCarrier)
    if (TButai* plane = Inst->Mode->NewCarriedButai(troop, ArmsIndexByName(arms.PlaneArms.View())))
      plane->Rec.Status = kStatusProducing;
  DrawSlotIcons();
  // room for another troop, and money for another of the same
  StartButton->SetEnabled(Inst->Butai.Count() < Slots && CanPay(a));
  // Draws the prices again against the reduced funds, and decides the start button afresh through
  // CanStart.
  if (ShownArms >= 0) ShowDetail(ShownArms);
}

// Runs in state 99 just before the dialog is freed, so a right click also reports kProduct and the
// strategy mode returns to rest.
void TProductDlgMode::Closing() { HandBack(); }

void TProductDlgMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  TMapToolDialog::MouseMove(Sender, Shift, X, Y);
  Scroll.MouseMove(Y);
}

void TProductDlgMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The bar lets go before the base class handles the release.
  Scroll.MouseUp();
  TMapToolDialog::MouseUp(Sender, Button, Shift, X, Y);
}
