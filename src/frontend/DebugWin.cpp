/*
 * Carries out a debug window's actions on the running game: the frame timer, sprites, game
 * variables, and the areas, installations and troops of the strategy map. An action on a mode asks
 * the owner for the current one each time and checks its name before casting, so it changes
 * nothing in the game while another mode runs. Numbers taken from the window's fields are
 * range-checked before they index a table. Actions that alter the map end in MapChanged, which
 * renews the selection and marks the screen for redrawing.
 */
#include "frontend/DebugWin.h"

#include <algorithm>

#include "adventure/AdvMode.h"
#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/battle/BattleRules.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/DataRanges.h"
#include "rules/tables/Tables.h"
#include "strategy/CombatDlg.h"
#include "strategy/SLGMode.h"

// An empty std::function throws when called, so whoever uses this must first see that it has been
// set.
std::function<std::unique_ptr<TDebugWinView>(TDebugWin&)> DebugWinViewFactory;

namespace {

// Both ends are included, so UnifyClick goes through 69 area numbers.
constexpr int kFirstUnifiedArea = 20, kLastUnifiedArea = 88;
// Whole pages only, rounded down, so a page that passes the range check always has all of its 100
// variables.
constexpr int kFlagPages = kGameVarCount / 100;

bool InRange(int32_t v, int count) { return v >= 0 && v < count; }

// Deletes the troops of a list from the last; a carrier takes its planes with it.
void DeleteAllFromLast(TSLGMode& slg, const TButaiList& list) {
  slg.WalkTroopsFromLast(list, [](TButai* b) { b->Delete(); });
}

}  // namespace

TMode* TDebugWin::CurrentMode() const { return Owner ? Owner->Current : nullptr; }

TSLGMode* TDebugWin::Slg() const {
  TMode* m = CurrentMode();
  // The name stands in for a type check: the cast is right only as long as no mode of another
  // class bears this name. A result that is not null also proves that Owner is set.
  return m && m->Name == "SlgMode" ? static_cast<TSLGMode*>(m) : nullptr;
}

void TDebugWin::ScreenChanged() {
  if (Owner) Owner->Screen.Dirty = 1;
}

// Must come after the change, since it selects from the state it finds: the same installation
// again, or slot 0 when only an area is selected. Without a strategy mode or a selected area it
// just marks the screen.
void TDebugWin::MapChanged() {
  // the panels show the selection's troops and installations afresh, so none keeps a freed troop
  if (TSLGMode* slg = Slg(); slg && slg->SelArea)
    slg->SelectInst(slg->SelArea->Index, slg->SelInst ? slg->SelInst->SlotIndex : 0);
  ScreenChanged();
}

// Top controls.

void TDebugWin::StopClick() {
  if (Owner) Owner->FrameTimerEnabled = Owner->FrameTimerEnabled ? 0 : 1;
}

// With no owner the game counts as not stopped.
bool TDebugWin::Stopped() const { return Owner && !Owner->FrameTimerEnabled; }

void TDebugWin::LogClearClick() { ClearDebugLog(); }

void TDebugWin::FormClick(int mainLeft, int mainTop, int screenLeft, int screenRight) {
  // in 64 bits: a screen far out or unknown (the extremes) must not wrap
  int64_t left = std::min(int64_t{mainLeft} + kDockOffset, int64_t{screenRight} - kWidth);
  // The left limit is applied last and so wins. If the window were 400 wide on a screen from 0 to
  // 300, the line above would give at most -100 and this one 0, letting the right side run off
  // instead of the left.
  left = std::max(left, int64_t{screenLeft});
  Left = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  Top = mainTop;
}

// Reads the global switch back, as it may have changed since the window was last shown.
void TDebugWin::FormShow() { HideMessages = DebugHideMessages != 0; }

// "sprite" tab.

TModeSprite* TDebugWin::Picked() const {
  // the sprite is looked up again each time: the mode that held it may be gone
  TMode* m = CurrentMode();
  // pickedMode_ is only compared, not followed. Once another mode is current the pick counts as
  // gone, and the setters then change just the window's own fields.
  return m && m == pickedMode_ ? m->GetSprite(pickedIndex_) : nullptr;
}

void TDebugWin::PickSprite(int32_t index) {
  TMode* m = CurrentMode();
  TModeSprite* s = m ? m->GetSprite(index) : nullptr;
  // A number with no sprite leaves the earlier pick and its values in place.
  if (!s) return;
  SpriteIndex = pickedIndex_ = index;
  pickedMode_ = m;
  SetDebugLabel("Label5", s->Image ? IntToStr(s->Image->Width()) + "x" + IntToStr(s->Image->Height()) : "0x0");
  // Copied straight into the fields rather than through the setters, which would write the values
  // back to the sprite.
  SpriteX = s->X;
  SpriteY = s->Y;
  SpriteZ = s->Z;
  SpriteVisible = s->Visible != 0;
}

void TDebugWin::SetSpriteValue(int32_t& field, int32_t v, void (TModeSprite::*set)(int32_t)) {
  // The field takes the value even when no sprite is picked. SetSpriteX(50) stores 50 in SpriteX
  // and then calls SetX(50) on the pick, if there is one.
  field = v;
  if (TModeSprite* s = Picked()) (s->*set)(v);
}

void TDebugWin::SetSpriteX(int32_t v) { SetSpriteValue(SpriteX, v, &TModeSprite::SetX); }
void TDebugWin::SetSpriteY(int32_t v) { SetSpriteValue(SpriteY, v, &TModeSprite::SetY); }
void TDebugWin::SetSpriteZ(int32_t v) { SetSpriteValue(SpriteZ, v, &TModeSprite::SetZ); }

void TDebugWin::SetSpriteVisible(bool v) {
  SpriteVisible = v;
  if (TModeSprite* s = Picked()) s->SetVisible(v);
  ScreenChanged();
}

namespace {
TModeSprite* AdvBackground(TMode* m) {
  // Gives null outside the adventure mode, so both callers need a single test.
  return m && m->Name == "AdvMode" ? static_cast<TAdvMode*>(m)->BackgroundSprite : nullptr;
}
}  // namespace

void TDebugWin::BgHideClick() {
  if (TModeSprite* bg = AdvBackground(CurrentMode())) bg->SetVisible(false);
}

void TDebugWin::BgStateClick() {
  if (TModeSprite* bg = AdvBackground(CurrentMode())) SetDebugLabel("Label2", bg->Visible ? "BG:True" : "BG:false");
}

void TDebugWin::SavePictureClick() {
  TMode* m = CurrentMode();
  TABitmap* pic = m ? m->Images.GetImage(0) : nullptr;
  if (!pic) return;
  // A bare file name, so the picture lands in the current directory and replaces an earlier one.
  if (!WriteBytes("tet2.bmp", EncodeBmp(*pic))) DebugLog("Err:Cannot Write tet2.bmp");
}

void TDebugWin::Arms200Click() { SetDebugLabel("Label2", IntToStr(ArmsData[200].Domain)); }

// "flag" tab.

void TDebugWin::FillFlagGrid(int32_t page) {
  if (!InRange(page, kFlagPages)) return;
  FlagPage = page;
  // Page 3 shows variables 300 to 399. The grid holds text copied at this moment, so whoever
  // changes a variable has to fill it again.
  for (int i = 0; i < 100; ++i) grid_[i] = IntToStr(GameVars[page * 100 + i]);
}

void TDebugWin::FlagSetClick() {
  if (!InRange(FlagIndex, kGameVarCount)) return;
  GameVars[FlagIndex] = FlagValue;
  // Refills the page on show, which need not hold the variable just set: with page 0 open, a
  // change to variable 250 is stored but not seen.
  FillFlagGrid(FlagPage);
}

void TDebugWin::DaySetClick() {
  // The day lives in game variable 2, so the change shows on page 0 only.
  GameVars[2] = DayValue;
  FillFlagGrid(FlagPage);
}

// "ＥＴＣ" tab.

void TDebugWin::SetHideMessages(bool v) {
  // The window's field and the global switch are set together; FormShow relies on the global one.
  HideMessages = v;
  DebugHideMessages = v ? 1 : 0;
}

void TDebugWin::SurrenderClick() {
  TSLGMode* slg = Slg();
  // The area comes from the window's own number, not from the map's selection as in
  // AreaBreakClick.
  TArea* area = slg ? slg->AreaAt(SurrenderArea) : nullptr;
  if (!area) return;
  for (TInst* inst : area->Slots)
    if (inst) inst->Info.HP = 0;
  MapChanged();
}

void TDebugWin::SaveClick() {
  if (TSLGMode* slg = Slg()) slg->OpenSave();
}

void TDebugWin::LoadClick() {
  if (TSLGMode* slg = Slg()) slg->OpenLoad();
}

// "Comm" tab.

std::string TDebugWin::InstTypeName() const {
  // A number outside the table gives an empty name; the names of areas, arms and camps below
  // follow the same rule.
  return InRange(InstTypeNo, InstTypeCount) ? InstData[InstTypeNo].TypeName.Str() : std::string();
}

std::string TDebugWin::AreaName() const {
  return InRange(AreaNo, AreaCount) ? AreaData[AreaNo].Name.Str() : std::string();
}

std::string TDebugWin::ButaiArmsName() const {
  TSLGMode* slg = Slg();
  // Checked against the list's present length, as troops may have been deleted since the number
  // was set.
  if (!slg || !InRange(ButaiNo, slg->ButaiList.Count())) return {};
  const TButai* b = slg->ButaiList[ButaiNo];
  return b->Arms ? b->Arms->Name.Str() : std::string();
}

std::string TDebugWin::ArmsName() const {
  return InRange(ArmsNo, ArmsCount) ? ArmsData[ArmsNo].Name.Str() : std::string();
}

std::string TDebugWin::CampName() const {
  return InRange(CampNo, CampCount) ? CampData[CampNo].Name.Str() : std::string();
}

namespace {
TCamp* CampAt(TSLGMode* slg, int32_t c) {
  // The bound is the number of places for camps, and a place may be empty, so a number in range
  // can still give null.
  return slg && InRange(c, kCampCapacity) ? slg->Camps[static_cast<std::size_t>(c)].get() : nullptr;
}
}  // namespace

void TDebugWin::InstBreakClick() {
  TSLGMode* slg = Slg();
  if (slg && slg->SelInst) slg->SelInst->Info.HP = 0;
  MapChanged();
}

void TDebugWin::InstChangeClick() {
  TSLGMode* slg = Slg();
  // All conditions are tested before the installation is touched, so a wrong type number changes
  // nothing.
  if (!slg || !slg->SelInst || !InRange(InstTypeNo, InstTypeCount)) return;
  // the record takes the type's fields; its own name, place and owner stay
  slg->SelInst->BecomeType(InstTypeNo);
  if (slg->SelInst->Area) slg->SelInst->Area->SyncInstNames();
  MapChanged();
}

void TDebugWin::AreaBreakClick() {
  TSLGMode* slg = Slg();
  if (!slg || !slg->SelArea) return;
  for (TInst* inst : slg->SelArea->Slots)
    if (inst) inst->Info.HP = 0;
  MapChanged();
}

void TDebugWin::AreaChangeOwnerClick() {
  TSLGMode* slg = Slg();
  TCamp* camp = CampAt(slg, CampNo);
  if (slg && slg->SelArea && camp) slg->ChangeAreaOwner(slg->SelArea, camp);
  MapChanged();
}

void TDebugWin::AreaWipeClick() {
  TSLGMode* slg = Slg();
  TInst* inst = slg && slg->SelArea ? slg->SelArea->Slots[0] : nullptr;
  // Only the troops listed at slot 0 are deleted; the area's other slots are left alone.
  if (inst) DeleteAllFromLast(*slg, inst->Butai);
  MapChanged();
}

void TDebugWin::ButaiDeleteClick() {
  TSLGMode* slg = Slg();
  if (slg && slg->SelButai) slg->SelButai->Delete();
  MapChanged();
}

void TDebugWin::ButaiChangeCampClick() {
  TSLGMode* slg = Slg();
  TCamp* camp = CampAt(slg, CampNo);
  if (slg && slg->SelButai && camp) slg->SelButai->SetCamp(camp);
  MapChanged();
}

void TDebugWin::CreateTroop(int campIndex) {
  TSLGMode* slg = Slg();
  TInst* inst = slg && slg->SelArea ? slg->SelArea->Slots[0] : nullptr;
  if (!inst || !InRange(ArmsNo, ArmsCount)) return;
  // A negative index means no camp was asked for, and the troop keeps the one NewButai gave it. An
  // index that names no camp ends the call here, before anything is created.
  TCamp* camp = campIndex < 0 ? nullptr : CampAt(slg, campIndex);
  if (campIndex >= 0 && !camp) return;
  TButai* b = slg->NewButai(inst, ArmsNo);
  if (!b) return;
  const ArmsRow& arms = ArmsData[ArmsNo];
  TButai* plane = nullptr;
  // The carrier's table row names its plane, and the name is turned into an index for the new
  // troop. The plane may come back null, so it is tested again before its camp is set.
  if (arms.Class == kClassCarrier) plane = slg->NewCarriedButai(b, slg->ArmsIndexByName(arms.PlaneArms.View()));
  if (camp) {
    b->SetCamp(camp);
    // a carrier's planes fly for the carrier's camp
    if (plane) plane->SetCamp(camp);
  }
  MapChanged();
}

void TDebugWin::ArmsCreateClick() { CreateTroop(-1); }

void TDebugWin::CampCreateClick() { CreateTroop(CampNo); }

void TDebugWin::ArmsDevelopClick() {
  // The state is written into the arms table itself, not into a troop, so no map refresh follows.
  if (Slg() && InRange(ArmsNo, ArmsCount)) ArmsData[ArmsNo].DevState = kDevDone;
}

void TDebugWin::LoadFromObjClick() {
  TSLGMode* slg = Slg();
  if (!slg) return;
  // A selected troop takes precedence: the area number is filled in only when no troop is
  // selected.
  if (slg->SelButai)
    ButaiNo = slg->SelButai->ListIndex;
  else if (slg->SelArea)
    AreaNo = slg->SelArea->Index;
}

void TDebugWin::AssaultClick() {
  TSLGMode* slg = Slg();
  TCamp* camp = CampAt(slg, CampNo);
  // The selected area and the one numbered AreaNo both enter the command, which is given three
  // times, once each for land, sea and air.
  if (!slg || !slg->SelArea || !camp || !InRange(AreaNo, AreaCount)) return;
  for (const std::string* d : {&u8"陸"_sj, &u8"海"_sj, &u8"空"_sj})
    slg->CommandButai(slg->SelArea->Name(), camp->Name(), *d, 100, AreaData[AreaNo].Name.View());
}

void TDebugWin::NeedArmsClick() {
  TSLGMode* slg = Slg();
  if (TCamp* camp = CampAt(slg, CampNo)) slg->ChooseProduction(camp, 7);
}

void TDebugWin::MoneyClick() {
  TSLGMode* slg = Slg();
  if (!slg || !PlayerCamp) return;
  // Owner needs no test of its own, because Slg() gives a mode only when Owner is set.
  Owner->PlaySE(111);
  CampRow& row = *PlayerCamp->Row;
  row.Money = AddWithin(row.Money, 10000, kStockInPlay);
  row.Indus = AddWithin(row.Indus, 10000, kStockInPlay);
  // Only the stocks changed, so redrawing the status bar is enough and the selection is left as it
  // is.
  slg->DrawStatusBar();
}

void TDebugWin::WipeClick() {
  TMode* m = CurrentMode();
  if (!m || m->Name != "TCombatDlgMode") return;
  // The battle may have no rules object at this point, hence the test below.
  TBattleRules* rules = static_cast<TCombatDlgMode*>(m)->Rules();
  if (!rules) return;
  // The enemies stay in the list with a strength of 0; nothing is deleted here.
  for (TButai* b : rules->EnemyEntries)
    if (b) b->Rec.Strength = 0;
}

void TDebugWin::SetEnemyWipe(bool v) {
  // Kept in step with the global switch, as in SetHideMessages.
  EnemyWipe = v;
  DebugEnemyWipe = v ? 1 : 0;
}

void TDebugWin::DistCheckClick() {
  TSLGMode* slg = Slg();
  if (slg && InRange(DistArea, AreaCount)) slg->DrawDistanceMap(DistArea);
}

void TDebugWin::UnifyClick() {
  TSLGMode* slg = Slg();
  if (!slg || !PlayerCamp) return;
  for (int i = kFirstUnifiedArea; i <= kLastUnifiedArea; ++i)
    if (TArea* area = slg->AreaAt(i)) slg->ChangeAreaOwner(area, PlayerCamp);
  // Runs over the whole troop list, so the player's own troops go as well. MapChanged comes last,
  // when both the owners and the list are final.
  DeleteAllFromLast(*slg, slg->ButaiList);
  MapChanged();
}
