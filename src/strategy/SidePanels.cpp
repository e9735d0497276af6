// The side panels beside the map: selecting an area slot rebuilds the
// installation buttons, the troop tags, the troop tools and the area panel.
#include "strategy/SidePanels.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/Globals.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/Canvas.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/ButaiTag.h"
#include "strategy/SLGMode.h"

namespace {
// The four cells of a picture into a button's own four pictures.
void LoadButtonCells(TButtonSprite* b, std::string_view picture) {
  // The sheet lives only for this call, so its cells are copied into bitmaps the button already
  // has; the button's pointers stay as they are.
  TStgBitmap sheet;
  sheet.LoadFromStg(picture);
  // The order must match the cells in the sheet, from left to right: normal, hover, pressed,
  // disabled.
  TABitmap* cells[4] = {b->NormalImage, b->HoverImage, b->PressedImage, b->DisabledImage};
  for (int c = 0; c < 4; ++c)
    if (cells[c]) CopyCell(sheet, 4, 1, c, *cells[c]);
}

// Blends a mark into the first count state pictures. States may share one bitmap, so a cell is
// skipped when the same pointer came earlier; otherwise a translucent mark would be blended twice
// and look stronger. If hover is the normal picture, c = 1 is skipped.
void OverlayCells(TButtonSprite* b, const TABitmap& over, int x, int y, int count) {
  TABitmap* cells[4] = {b->NormalImage, b->HoverImage, b->PressedImage, b->DisabledImage};
  for (int c = 0; c < count; ++c)
    if (cells[c] && std::find(cells, cells + c, cells[c]) == cells + c)
      DrawAlpha(over, x, y, over.Width(), over.Height(), 0, 0, *cells[c]);
}
}  // namespace

void DrawSpriteCell(TABitmap& target, int x, int y, std::string_view picture, int cols, int rows, int cell) {
  TStgBitmap sheet;
  sheet.LoadFromStg(picture);
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  // Whole-number division drops leftover pixels: a sheet 130 wide in 4 columns has cells of 32. A
  // sheet smaller than its grid gives 0 and nothing is drawn.
  const int w = sheet.Width() / cols, h = sheet.Height() / rows;
  if (w <= 0 || h <= 0 || cell < 0 || cell >= cols * rows) return;
  // Cells count row by row: with 4 columns, cell 5 is column 1 of row 1.
  DrawAlpha(sheet, x, y, w, h, (cell % cols) * w, (cell / cols) * h, target);
}

TFont PanelFont(int height, TColor colour) {
  TFont font;
  font.Name = UiFontName;
  font.Height = height;
  font.Color = colour;
  return font;
}

// Sorts the installation's own list in place, so row numbers taken before the call may afterwards
// mean other troops. The list must hold no null entries.
void SortPanelButai(const TSLGState& state, TButaiList& list) {
  for (TButai* b : list) {
    int64_t group = 805306367;
    if (b->Camp == PlayerCamp)
      group = 0;
    else if (state.IsAllied(b->Camp, PlayerCamp))
      group = 536870911;
    const int64_t camp = b->Camp ? b->Camp->Index : 0, cls = b->Arms ? b->Arms->Class : 0;
    // The weights act as digits, the list index lowest and the group highest. An ally of camp 3,
    // class 2, index 7 gets 7 + 131070 + 3145725 + 536870911 = 540147713. The order by class needs
    // indices below 65535, and the order by camp needs classes below 16.
    const int64_t key = b->ListIndex + 65535 * cls + 1048575 * camp + group;
    // The sum is made in 64 bits and clamped, so a large key cannot wrap to a negative one and
    // jump to the front.
    b->Initiative = static_cast<int32_t>(std::clamp<int64_t>(key, INT32_MIN, INT32_MAX));
  }
  std::stable_sort(list.Items.begin(), list.Items.end(),
                   [](const TButai* a, const TButai* b) { return a->Initiative < b->Initiative; });
}

void SetToolButton(TButtonSprite* button, std::string_view picture, std::string_view hint, bool enabled) {
  if (!button) return;
  LoadButtonCells(button, picture);
  // An empty hint removes the one left from the button's previous use.
  button->Hint = hint;
  button->SetEnabled(enabled);
}

void TSLGMode::WirePanelButtons() {
  if (BuildButton) BuildButton->OnClick = [this](TObject*) { OpenBuildDlg(); };
  // the second command button opens what the installation detail offered on it
  if (ProduceButton)
    ProduceButton->OnClick = [this](TObject*) {
      // The flag is read at the click, not when the handler is set, so one wiring serves whichever
      // dialog is on offer at that moment.
      if (ProduceOpensDevelop)
        OpenDevelopDlg();
      else
        OpenProductDlg();
    };
  if (RefitButton) RefitButton->OnClick = [this](TObject*) { OpenCustomDlg(); };
  if (SelectAllButton) SelectAllButton->OnClick = [this](TObject*) { SelectAllToggle(); };
  if (SupplyButton) SupplyButton->OnClick = [this](TObject*) { SupplySelected(); };
}

void TSLGMode::ResetCommandButtons() {
  for (TButtonSprite* b : {BuildButton, ProduceButton}) SetToolButton(b, "Btn_tl000.jpg", {}, false);
  // The flag goes back together with the picture, so an offer from an earlier installation does
  // not carry over to the next one.
  ProduceOpensDevelop = 0;
}

void TSLGMode::SelectInst(int areaIndex, int slot, bool keep) {
  if (PhaseState == phase::kFaction) return;
  TArea* area = AreaAt(areaIndex);
  if (!area) {
    DebugLog("SelectInst: no area " + std::to_string(areaIndex));
    return;
  }
  // Marks are dropped only on a move to another area; choosing another installation of the same
  // area keeps the selected troops.
  if (SelArea && SelArea != area && SelArea->Slots[0])
    for (TButai* b : SelArea->Slots[0]->Butai) b->Selected = 0;
  SelArea = area;
  SelInst = slot >= 0 && slot < kSlotCount ? area->Slots[slot] : nullptr;
  // The selection has already changed at this point, but the buttons and tags are left as they
  // were.
  if (!SelInst || SelInst->TypeName() == kNoInstType) {
    DebugLog("Inst is nil");
    return;
  }

  // The owner is tested first so that an ownerless area does not match a null player camp.
  const bool ownArea = area->Owner && area->Owner == PlayerCamp;
  // the marks are read once for all the buttons that show them
  TStgBitmap built, mark, broken;
  auto overlay = [](TStgBitmap& pic, std::string_view name, TButtonSprite* button, int y, int count) {
    if (pic.Empty()) pic.LoadFromStg(name);
    OverlayCells(button, pic, 0, y, count);
  };
  for (int k = 0; k < kSlotCount; ++k) {
    TButtonSprite* button = InstButtons[k];
    if (!button) continue;
    button->Hint.clear();
    if (!area->SlotUsed(k)) {
      button->SetVisible(false);
      continue;
    }
    const TInst* inst = area->Slots[k];
    // Loading the plain picture wipes the marks of the last area, so it has to come before the
    // overlays.
    LoadButtonCells(button, "Ic_B" + std::string(inst->TypeName()) + ".png");
    if (ownArea) button->Hint = UnescapeCsvText(inst->Info.Description.View());
    if (inst->Info.BuildTurnsLeft > 0) overlay(built, "Lb_Built.png", button, 0, 4);
    if (area->LinkedPort[k]) overlay(mark, "ss_Mkr.png", button, 26, 4);
    // A count of 3 leaves the disabled picture without the mark.
    if (inst->Info.HP == 0) overlay(broken, "Ic_Break.png", button, 0, 3);
    // Area 4, slot 2 gives 0x2000 + 6 * 4 + 2 = 8218. The numbers stay distinct only while slots
    // are below the stride of 6.
    button->Tag = kInstButtonBase + kInstButtonStride * areaIndex + k;
    button->SetImage(button->Enabled ? button->NormalImage : button->DisabledImage);
    button->SetVisible(true);
  }

  for (TButtonSprite* tag : ButaiTags)
    if (tag) tag->SetVisible(false);
  TInst* main = area->Slots[0];
  // The sort must precede the tags, whose numbers are rows of the sorted list.
  if (main) SortPanelButai(*this, main->Butai);
  // With keep the range, the domain mask and the overlay survive the rebuild.
  if (!keep) {
    SelMoveRange = 9999;
    SelDomainMask = 0;
    if (OverlaySprite) OverlaySprite->SetVisible(false);
  }
  if (main) {
    int shown = 0;
    for (int r = std::max(InstListFirst, 0); r < main->Butai.Count() && shown < kTagCount; ++r) {
      TButai* b = main->Butai[r];
      // Skipped troops use up no tag but still count as rows, so a tag's position and its row can
      // differ.
      if (!b->Arms || b->Class() == kClassCarriedPlane || b->Rec.Status == kStatusProducing) continue;
      TButtonSprite* tag = ButaiTags[shown++];
      if (!tag) continue;
      // Row 17 gives 0x300 + 17 = 785, wherever the tag stands in the panel.
      tag->Tag = kTagRowBase + r;
      // The tag's bitmaps still hold the troop drawn last, so the blank pictures are put back
      // first.
      RestoreTag(tag);
      DrawButaiTags(tag, b, b->Camp == PlayerCamp ? tagflag::kStatus | tagflag::kStrength : tagflag::kStrength);
      tag->SetVisible(true);
    }
  }
  const bool scrolls = main && main->Butai.Count() > kTagCount;
  for (TButtonSprite* b : {TagListUp, TagListDown})
    if (b) b->SetEnabled(scrolls);

  // Both start blank and disabled; supply is switched on again below only if it is offered.
  for (TButtonSprite* b : {SupplyButton, RefitButton}) SetToolButton(b, "Btn_tl000.jpg", {}, false);
  if (SelectAllButton) {
    SetToolButton(SelectAllButton, "Btn_tl_Sel.jpg", u8"全選択　　　　　　　部隊を全て選びます"_sj, true);
    SelectAllButton->Tag = areaIndex;
  }
  if (SupplyButton && SupplyOffered(*area)) {
    SetToolButton(SupplyButton, "Btn_tl_Sply.jpg", u8"補充　　　　　　　　選択部隊を補充します"_sj, true);
    SupplyButton->Tag = areaIndex;
  }
  DisplayAreaInfo(areaIndex);
}

bool TSLGMode::SupplyOffered(const TArea& area) const {
  if (PhaseState != phase::kPrepare || !area.Owner || !IsAllied(area.Owner, PlayerCamp)) return false;
  // funds and industry equal to the cost are enough
  const CampRow& owner = *area.Owner->Row;
  // The funds compared are those of the area's owner, which may be an ally and not the player.
  return owner.Money >= SelSupplyFunds && owner.Indus >= SelSupplyMaterial && !area.HasEnemyOf(PlayerCamp);
}

void TSLGMode::RestoreTag(TButtonSprite* tag) {
  TABitmap* cells[4] = {tag->NormalImage, tag->HoverImage, tag->PressedImage, tag->DisabledImage};
  // A bitmap shared by several states is filled once, from the first of them, so a later state's
  // blank cannot overwrite it.
  for (int c = 0; c < 4; ++c)
    if (cells[c] && ButaiTagImages[c] && std::find(cells, cells + c, cells[c]) == cells + c)
      cells[c]->Assign(*ButaiTagImages[c]);
}

void TSLGMode::DisplayInstInfo(int areaIndex, int slot) {
  char line[64];
  std::snprintf(line, sizeof line, "DisplayInstInfo %d %d", areaIndex, slot);
  DebugLog(line);
  const TArea* area = AreaAt(areaIndex);
  if (area && slot >= 0 && slot < kSlotCount && area->SlotUsed(slot))
    DisplayInstDetail(areaIndex, slot);
  else
    DebugLog("Inst is nil");
}

void TSLGMode::DrawAreaHeading(const TArea& area, int ownerY) {
  // The caller must have checked that the panel has a picture; DisplayAreaInfo does so after
  // reloading it.
  TABitmap& pic = *AreaPanel->Image;
  const std::string owner = area.Owner ? std::string(area.Owner->Name()) : std::string();
  DrawSpriteCell(pic, 12, 12, "IC_N" + owner + ".png", 4, 1, 0);
  DrawTextSolid(pic, 82, ownerY, PanelFont(12), UnescapeCsvText(owner));
}

void TSLGMode::DisplayAreaInfo(int areaIndex) {
  TArea* area = AreaAt(areaIndex);
  if (!area || !AreaPanel) return;
  DetailObject = area;
  // Reloading clears the earlier text, since everything below is drawn into the panel's own
  // picture.
  ReloadSprite(AreaPanel, "Pnl_Area.jpg", -1, -1, -1, 255, false, true);
  ResetCommandButtons();
  if (!AreaPanel->Image) return;
  TABitmap& pic = *AreaPanel->Image;
  std::string name = UnescapeCsvText(area->Name());
  if (area->Owner && area->Owner->Row->Capital.View() == area->Name()) name += "  " + u8"[首都]"_sj;
  DrawAreaHeading(*area, 4);
  if (GameState.ColdWaveTurns > 0 && area->Row->ColdProne)
    DrawTextSolid(pic, 204, 4, PanelFont(10, RGB(64, 64, 255)), u8"*寒波*"_sj);
  DrawTextSolid(pic, 82, 17, PanelFont(12), name);
  char text[96];
  if (area->IsLand()) {
    std::snprintf(text, sizeof text, "%s%3d%%", u8"支配率"_sj.c_str(), area->ControlRatio());
    DrawTextSolid(pic, 130, 48, PanelFont(12), text);
  }

  // The summary is brought up to date before its troop counts and capacities are read below.
  area->UpdateSummary();
  if (ButaiPanel && ButaiPanel->Image) {
    TABitmap& troops = *ButaiPanel->Image;
    TCanvas canvas(troops);
    // The background colour is taken from the pixel just left of the strip, which the fill does
    // not touch, so old counts are wiped without a visible patch.
    if (troops.Width() > 9 && troops.Height() > 296 && troops.PixelFormat() == TPixelFormat::pf32bit)
      canvas.Brush.Color = troops.GetPixelColor(9, 296);
    canvas.FillRect(10, 296, 190, 308);
    canvas.Font = PanelFont(10);
    int x = 10;
    // land troops have no capacity to show
    const auto part = [&](const std::string& word, int32_t count, int32_t capacity) {
      // A negative capacity is shown as dashes. Counts have at least two digits: 3 of 10 reads
      // 03/10.
      if (capacity < 0)
        std::snprintf(text, sizeof text, "%s%.2d/-- ", word.c_str(), count);
      else
        std::snprintf(text, sizeof text, "%s%.2d/%.2d ", word.c_str(), count, capacity);
      DrawTextSolid(troops, x, 296, canvas.Font, text);
      // The next part starts where this text ends, so the canvas must hold the same font that
      // draws it.
      x += canvas.TextWidth(text);
    };
    part(u8"陸："_sj, area->TroopCount[kDomainLand], -1);
    part(u8"海："_sj, area->TroopCount[kDomainSea], area->PortCapacity);
    part(u8"空："_sj, area->TroopCount[kDomainAir], area->AirCapacity);
  }
}
