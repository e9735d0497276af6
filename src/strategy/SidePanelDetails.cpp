// The details of the selection: an installation in the area panel with its
// command buttons, a troop in the detail panel with the refit button.
#include <cstdio>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ModeSprite.h"
#include "framework/SysMes.h"
#include "platform/Sjis.h"
#include "strategy/SLGMode.h"
#include "strategy/SidePanels.h"

namespace {
// Shows the details of one selected thing, an installation or a troop, and offers the commands it
// allows. Both methods look the object up by index and leave the selection as it was if there is
// none; otherwise they store it in DetailObject and in SelInst or SelButai. The command buttons
// are blanked and those whose conditions hold are switched on again, so an offer from the previous
// selection cannot linger. The panel picture is reloaded before drawing, because texts are painted
// straight into it.
const ArmsRow* ArmsAt(int32_t index) { return index >= 0 && index < ArmsCount ? &ArmsData[index] : nullptr; }
// An index outside the table gives an empty name instead of reading past its end.
std::string_view InstTypeName(int32_t index) {
  return index >= 0 && index < InstTypeCount ? InstData[index].TypeName.View() : std::string_view();
}
}  // namespace

void TSLGMode::DisplayInstDetail(int areaIndex, int slot) {
  char text[160];
  std::snprintf(text, sizeof text, "DisplayInstDetail %d %d", areaIndex, slot);
  DebugLog(text);
  TArea* area = AreaAt(areaIndex);
  TInst* inst = area && slot >= 0 && slot < kSlotCount ? area->Slots[slot] : nullptr;
  if (!inst) {
    DebugLog("Inst is nil");
    return;
  }
  DetailObject = inst;
  SelInst = inst;
  // Must come before the offers below, because it blanks both buttons and sets ProduceOpensDevelop
  // back to 0.
  ResetCommandButtons();

  const InstRow& info = inst->Info;
  const bool building = info.BuildTurnsLeft > 0;
  // The test of PlayerCamp itself keeps an area without an owner from matching while there is no
  // player camp.
  if (area->Owner == PlayerCamp && PlayerCamp && PhaseState == phase::kPrepare && !area->HasEnemyOf(PlayerCamp) &&
      !building) {
    const std::string_view upgrade = info.Upgrade[0].View();
    if (!upgrade.empty() && upgrade != kNoInstType && info.Job == 0)
      SetToolButton(BuildButton, "Btn_tl_Blt.jpg", u8"建設　　　　　　　　建物をアップグレード"_sj, true);
    if (info.DomainBits != 0 && info.HP > 0)
      SetToolButton(ProduceButton, "Btn_tl_Prod.jpg", u8"生産　　　　　　　　部隊を生産します"_sj, true);
    // Development shares the button with production. When both apply, this later offer replaces
    // the first, and ProduceOpensDevelop tells the click handler which dialog to open.
    if (info.DevelYield != 0 && info.Job == 0 && info.HP > 0 && info.Category == kInstCategoryLab) {
      SetToolButton(ProduceButton, "Btn_tl_Devl.jpg", u8"開発　　　　　　　　新兵器を開発します"_sj, true);
      ProduceOpensDevelop = 1;
    }
  }

  if (!AreaPanel) return;
  ReloadSprite(AreaPanel, "Pnl_Area.jpg", -1, -1, -1, 255, false, true);
  if (!AreaPanel->Image) return;
  TABitmap& pic = *AreaPanel->Image;
  // a sea zone's linked port names the land area it stands in
  DrawAreaHeading(*area, 3);
  const TFont font = PanelFont(12);
  DrawTextSolid(pic, 82, 16, font, UnescapeCsvText((inst->Area ? inst->Area : area)->Name()));
  if (!building) {
    std::snprintf(text, sizeof text, "%3d/%3d", info.HP, info.MaxHP);
    DrawTextSolid(pic, 136, 48, font, text);
  }
  const std::string_view type = inst->TypeName();
  // Either sign is enough: turns still to go, or the type name that stands for building.
  const bool underway = building || type == u8"建設中"_sj;
  std::string line;
  if (underway) {
    // the vacant plot being built on shows what it becomes
    line = UnescapeCsvText(type) + u8"（"_sj + UnescapeCsvText(InstTypeName(info.BuildTarget)) + u8"）"_sj;
    DrawTextSolid(pic, 82, 29, font, line);
    std::snprintf(text, sizeof text, "%s%d%s", u8"残"_sj.c_str(), info.BuildTurnsLeft, u8"ターン"_sj.c_str());
    DrawTextSolid(pic, 125, 49, PanelFont(11), text);
    return;
  }
  if (type == kVacantType()) {
    DrawTextSolid(pic, 82, 29, font, UnescapeCsvText(type));
    return;
  }
  line = UnescapeCsvText(info.InstName.View());
  // Job serves in two ways. The production bit is tested first; otherwise a value from kJobDevelop
  // upwards carries the index of the arms being developed, so kJobDevelop + 5 means entry 5. An
  // index outside the table adds nothing to the line.
  if (info.Job & kJobProduce) {
    std::snprintf(text, sizeof text, "%s%d/%d)", u8" 生産中("_sj.c_str(), inst->Butai.Count(), info.Capacity);
    line += text;
  } else if (info.Job >= kJobDevelop) {
    if (const ArmsRow* arms = ArmsAt(info.Job - kJobDevelop)) {
      // This text closes the bracket opened on the next line: with 3 turns left, the short name is
      // followed by ")3" and the word for turns.
      std::snprintf(text, sizeof text, ")%d%s", arms->DevTurnsLeft, u8"ﾀｰﾝ"_sj.c_str());
      line += " (" + UnescapeCsvText(arms->ShortName.View()) + text;
    }
  }
  DrawTextSolid(pic, 82, 29, font, line);
}

void TSLGMode::DisplayButaiDetail(int row) {
  DebugLog("DisplayButaiDetail " + std::to_string(row));
  TInst* main = SelArea ? SelArea->Slots[0] : nullptr;
  // The row is a position in the troop list of slot 0, as SelectInst numbered its tags. Sorting
  // that list again changes which troop a row means.
  TButai* t = main && row >= 0 && row < main->Butai.Count() ? main->Butai[row] : nullptr;
  if (!t || !t->Arms) {
    DebugLog("DisplayButaiDetail: no troop at that row");
    return;
  }
  DetailObject = t;
  SelButai = t;
  if (DetailPanel) {
    ReloadSprite(DetailPanel, "Pnl_Detail.jpg", -1, -1, -1, 255, false, true);
    if (TABitmap* pic = DetailPanel->Image) {
      const TFont font = PanelFont(12);
      std::string name = UnescapeCsvText(t->Arms->Name.View());
      // A transport also shows in brackets the arms its SavedArms index names; an index outside
      // the table is left out.
      if (t->Class() == kClassTransport)
        if (const ArmsRow* saved = ArmsAt(t->Rec.SavedArms))
          name += "(" + UnescapeCsvText(saved->ShortName.View()) + ")";
      DrawTextSolid(*pic, 5, 4, font, name);
      const ArmsRow& a = *t->Arms;
      struct TValue {
        const std::string& label;
        int x, y;
        int32_t value;
      };
      // label positions on the screen
      const TValue values[8] = {{u8"対空"_sj, 550, 515, a.AttackAir},  {u8"対陸"_sj, 607, 515, a.AttackLand},
                                {u8"施設"_sj, 664, 515, a.AttackInst}, {u8"対艦"_sj, 720, 515, a.AttackShip},
                                {u8"対潜"_sj, 550, 533, a.AttackSub},  {u8"防御"_sj, 607, 533, a.Defence},
                                {u8"回避"_sj, 664, 533, a.Evasion},    {u8"移動"_sj, 720, 533, a.MoveRange}};
      const TABitmap* digits = DigitStrip12 >= 0 ? Images.GetImage(DigitStrip12) : nullptr;
      char field[16];
      for (const TValue& v : values) {
        // Turns screen positions into positions inside the panel: with the panel at x 540, the
        // label at 550 is drawn at 10.
        const int x = v.x - DetailPanel->X, y = v.y - DetailPanel->Y;
        DrawTextSolid(*pic, x, y, font, v.label);
        std::snprintf(field, sizeof field, "%3d", v.value);
        // The digits start 23 pixels right of the label. The field is padded to three characters,
        // so shorter numbers line up on the right. Without a digit strip the labels stand alone.
        if (digits) DrawDigits(*pic, x + 23, y, *digits, field);
      }
    }
  }
  ResetCommandButtons();
  // Off first, then on again if the checks below pass: a single idle troop of the player, in his
  // own area with no enemy there, during the preparation phase, whose arms have a refit target.
  if (RefitButton) RefitButton->SetEnabled(false);
  const std::string_view refit = t->Arms->RefitTarget[0].View();
  if (RefitButton && t->Rec.Status == kStatusIdle && !refit.empty() && refit != kNoneName && PlayerCamp && t->Area &&
      t->Area->Owner == PlayerCamp && t->Camp == PlayerCamp && PhaseState == phase::kPrepare && SelCount == 1 &&
      !t->Area->HasEnemyOf(PlayerCamp))
    SetToolButton(RefitButton, "Btn_tl_Cust.jpg", u8"改造　　　　　　　　部隊を改造します"_sj, true);
}
