// The developer window's commands on the sample game, driven without widgets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/DebugLog.h"
#include "frontend/DebugWin.h"
#include "game/SampleGame.h"
#include "platform/NumRules.h"
#include "rules/battle/BattleRules.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/DataRanges.h"
#include "rules/tables/Tables.h"
#include "strategy/CombatDlg.h"
#include "strategy/PlayerBattle.h"
#include "strategy/SLGMode.h"

namespace {

// The sample game in the player's first command phase, waiting for input.
struct DebugGame : SampleGame {
  // The window starts without a form because the constructor body below supplies it. As a member
  // it is built after the SampleGame base and destroyed before it, so the form outlives the
  // window.
  TDebugWin w{nullptr};
  DebugGame() {
    w.Owner = h->form.get();
    NewGame(1);
    // The result is kept in ok because a constructor cannot use ASSERT_TRUE, which returns from
    // its function. Each test that makes a DebugGame asserts ok before it touches the map.
    ok = RunUntil([&] { return Idle() && Slg()->PhaseState == 2; });
  }
  bool ok = false;
  // Dereferences without a check, so it is valid only while the strategy mode exists, which ok
  // vouches for at the start.
  TSLGMode& slg() { return *Slg(); }
  // The player's capital, selected with its first installation.
  TArea* SelectCapital() {
    // With no capital, both selections become null and null is returned, so callers assert the
    // result before using its slots.
    TArea* a = slg().PlayerCapital();
    slg().SelArea = a;
    slg().SelInst = a ? a->Slots[0] : nullptr;
    return a;
  }
};

// The class alone is not enough: the row's PlaneArms must also name an existing arms row, or there
// would be no plane troop to create. Gives -1 when no row meets both conditions.
int FirstCarrierRow() {
  for (int i = 0; i < ArmsCount; ++i)
    if (ArmsData[i].Class == kClassCarrier && ArmsIndexByName(ArmsData[i].PlaneArms.View()) >= 0) return i;
  return -1;
}

}  // namespace

TEST(DebugWin, UnifyGivesTheLandAreasToThePlayerAndLeavesNoTroop) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  ASSERT_FALSE(g.slg().ButaiList.Empty());
  std::vector<TCamp*> seas;
  // Areas 0 to kSeaZoneCount - 1 are the sea zones. Their owners are noted before the command so
  // that the comparison afterwards can show they were left alone.
  for (int i = 0; i < kSeaZoneCount; ++i) seas.push_back(g.slg().AreaAt(i)->Owner);
  g.w.UnifyClick();
  EXPECT_TRUE(g.slg().ButaiList.Empty());
  for (int i = 0; i < kSeaZoneCount; ++i) EXPECT_EQ(g.slg().AreaAt(i)->Owner, seas[std::size_t(i)]) << i;
  for (int i = kSeaZoneCount; i < AreaCount; ++i) EXPECT_EQ(g.slg().AreaAt(i)->Owner, PlayerCamp) << i;
  // Troops are listed twice, in the mode's ButaiList and in each installation's own list, so both
  // must be empty.
  for (TInst* inst : g.slg().InstList) EXPECT_TRUE(inst->Butai.Empty());
  // the game goes on over the emptied map
  EXPECT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 4; }));
}

TEST(DebugWin, CreatingACarrierCreatesItsPlaneTroopAndTheCampRowGivesBothItsCamp) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  int carrier = FirstCarrierRow();
  ASSERT_GE(carrier, 0);
  TArea* area = g.SelectCapital();
  ASSERT_NE(area, nullptr);
  g.w.ArmsNo = carrier;
  // New troops are appended, so the old count is also the index of the first new one: the carrier
  // lands at before and its planes at before + 1.
  int before = g.slg().ButaiList.Count();
  g.w.ArmsCreateClick();
  // This must stop the test on failure, because the next two lines index the list up to before +
  // 1.
  ASSERT_EQ(g.slg().ButaiList.Count(), before + 2);
  TButai* ship = g.slg().ButaiList[before];
  TButai* plane = g.slg().ButaiList[before + 1];
  EXPECT_EQ(ship->Rec.ArmsIndex, carrier);
  EXPECT_EQ(ship->Rec.Strength, ArmsData[carrier].FullStrength);
  EXPECT_EQ(ship->Inst, area->Slots[0]);
  EXPECT_EQ(ship->Plane, plane);
  EXPECT_EQ(plane->Carrier, ship);
  EXPECT_EQ(plane->Arms->Name.View(), ArmsData[carrier].PlaneArms.View());
  EXPECT_EQ(ship->Camp, area->Owner);

  // the camp row's "Crt": the same, then camp c for the carrier and its planes
  g.w.CampNo = 5;
  // ArmsNo still holds the carrier row, so this adds another pair at before + 2 and before + 3.
  g.w.CampCreateClick();
  ASSERT_EQ(g.slg().ButaiList.Count(), before + 4);
  EXPECT_EQ(g.slg().ButaiList[before + 2]->Camp->Index, 5);
  EXPECT_EQ(g.slg().ButaiList[before + 3]->Camp->Index, 5);
  // an arms row that is not a carrier makes one troop; one past the table none
  g.w.ArmsNo = 1;
  g.w.ArmsCreateClick();
  EXPECT_EQ(g.slg().ButaiList.Count(), before + 5);
  // Valid rows end at ArmsCount - 1, so this is the first number past the table and the count must
  // stay at before + 5.
  g.w.ArmsNo = ArmsCount;
  g.w.ArmsCreateClick();
  EXPECT_EQ(g.slg().ButaiList.Count(), before + 5);
  // the area's wipe deletes every troop of its first installation, carriers with their planes
  g.w.AreaWipeClick();
  EXPECT_TRUE(area->Slots[0]->Butai.Empty());
  // The wipe has deleted the troop, so ship serves only as a value to search for and must not be
  // dereferenced here.
  EXPECT_EQ(g.slg().ButaiList.IndexOf(ship), -1);
}

TEST(DebugWin, LabelsShowTheModeAndItsStateAndThePhase) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  g.Frame();
  EXPECT_EQ(DebugLabelText("Label9"), "SlgMode:" + IntToStr(g.slg().State));
  EXPECT_EQ(DebugLabelText("Label1"), "slgPhase:2");
  EXPECT_EQ(DebugLabelText("Label19"), IntToStr(g.slg().EngagementState));
  EXPECT_NE(DebugLabelText("Label17").find("FPS"), std::string::npos);
  // the sprite tab's picks show in the labels too
  g.w.PickSprite(0);
  TModeSprite* s = g.slg().GetSprite(0);
  ASSERT_NE(s, nullptr);
  // No frame runs between the pick and the next check, so PickSprite itself has to refresh the
  // label.
  EXPECT_EQ(g.w.Picked(), s);
  EXPECT_EQ(DebugLabelText("Label5"), IntToStr(s->Image->Width()) + "x" + IntToStr(s->Image->Height()));
  g.w.PickSprite(100000);  // no such sprite: the pick stays
  EXPECT_EQ(g.w.Picked(), s);
  g.w.SetSpriteX(s->X + 3);
  // The window's own SpriteX field must follow the sprite it moved.
  EXPECT_EQ(g.w.SpriteX, s->X);
  g.w.Arms200Click();
  EXPECT_EQ(DebugLabelText("Label2"), IntToStr(ArmsData[200].Domain));
}

TEST(DebugWin, CommandsByTable) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  TArea* area = g.SelectCapital();
  ASSERT_NE(area, nullptr);
  TInst* inst = area->Slots[0];
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<bool()> holds;
  };
  // The cases below run in order on this one game, and the act and holds functions capture these
  // locals by reference. Starting values are therefore taken here, before any case changes them.
  const int32_t money = PlayerCamp->Row->Money, indus = PlayerCamp->Row->Indus;
  // These are copies, since the type change rewrites the record they come from.
  const std::string ownName = inst->Info.InstName.Str(), owner = inst->Info.OwnerName.Str();
  const std::string oldType(inst->TypeName());
  const int32_t areaIndex = inst->Info.AreaIndex, slot = inst->Info.SlotIndex;
  const int vacant = InstTypeIndexByName(kVacantType());
  TInst* other = nullptr;
  // There is no break, so the last installation outside the capital wins. Those without an area
  // are skipped.
  for (TInst* i : g.slg().InstList)
    if (i->Area && i->Area != area) other = i;
  ASSERT_NE(other, nullptr);
  // Order matters, as later cases rely on state left by earlier ones, such as flag page 12 still
  // being shown. The docking cases at the end expect Left to be the game's x plus 806 (30 gives
  // 836, 100 gives 906), pulled back to the screen's right edge minus kWidth, but never below its
  // left edge: a game at 900 on a screen from 0 to 200 gives 0.
  std::vector<Case> cases = {
      {"the flag page 10's last cell is variable 1099",
       [&] {
         // A page holds 100 variables in ten rows of ten, so page 10, column 9, row 9 is 10 * 100
         // + 9 * 10 + 9 = 1099.
         GameVars[1099] = 77;
         g.w.FillFlagGrid(10);
       },
       [&] { return g.w.FlagCell(9, 9) == "77"; }},
      {"page 12 holds 1200 to 1299, row by row",
       [&] {
         // Only the first cell of each row is set. FlagCell takes the column first, so variable
         // 1290, which gets 509, is read as FlagCell(0, 9).
         for (int r = 0; r < 10; ++r) GameVars[1200 + r * 10] = 500 + r;
         g.w.FillFlagGrid(12);
       },
       [&] { return g.w.FlagCell(0, 0) == "500" && g.w.FlagCell(0, 9) == "509" && g.w.FlagPage == 12; }},
      {"page 13 is past the variables and changes nothing", [&] { g.w.FillFlagGrid(13); },
       [&] { return g.w.FlagPage == 12 && g.w.FlagCell(0, 9) == "509"; }},
      {"FlagSet past the variables changes nothing",
       [&] {
         g.w.FlagIndex = kGameVarCount;
         g.w.FlagValue = 5;
         g.w.FlagSetClick();
         // Variable 1205 is column 5 of row 0 on page 12, which is still shown. The cell must
         // change without another FillFlagGrid.
         g.w.FlagIndex = 1205;
         g.w.FlagValue = 42;
         g.w.FlagSetClick();
       },
       [&] { return GameVars[1205] == 42 && g.w.FlagCell(5, 0) == "42"; }},
      {"Day Set writes variable 2",
       [&] {
         g.w.DayValue = 17;
         g.w.DaySetClick();
       },
       [&] { return GameVars[2] == 17; }},
      {"$ adds 10000 funds and industry", [&] { g.w.MoneyClick(); },
       [&] { return PlayerCamp->Row->Money == money + 10000 && PlayerCamp->Row->Indus == indus + 10000; }},
      {"$ stops at the stocks' ceiling",
       [&] {
         // One stock starts just under the ceiling and the other on it; adding 10000 would pass it
         // in both, so both must end exactly at kStock.Hi.
         PlayerCamp->Row->Money = kStock.Hi - 1;
         PlayerCamp->Row->Indus = kStock.Hi;
         g.w.MoneyClick();
       },
       [&] { return PlayerCamp->Row->Money == kStock.Hi && PlayerCamp->Row->Indus == kStock.Hi; }},
      {"$ adds to a debt",
       [&] {
         // The sum is -50000 + 10000 = -40000: a debt shrinks by the amount and is not lifted to
         // zero.
         PlayerCamp->Row->Money = PlayerCamp->Row->Indus = -50000;
         g.w.MoneyClick();
       },
       [&] { return PlayerCamp->Row->Money == -40000 && PlayerCamp->Row->Indus == -40000; }},
      {"破 on the area leaves its installations without hit points", [&] { g.w.AreaBreakClick(); },
       [&] {
         // A slot may hold no installation, so null entries are skipped.
         for (TInst* i : area->Slots)
           if (i && i->Info.HP != 0) return false;
         return true;
       }},
      {"変更 takes the type's fields but keeps the record's name, place and owner",
       [&] {
         g.w.InstTypeNo = vacant;
         g.w.InstChangeClick();
       },
       [&] {
         // The name has two outcomes. An installation named after its old type takes the new
         // type's name, while one with a name of its own keeps it.
         return inst->TypeName() == kVacantType() && inst->Info.AreaIndex == areaIndex &&
                inst->Info.SlotIndex == slot && inst->Info.OwnerName.Str() == owner &&
                (ownName == oldType ? inst->Info.InstName.View() == kVacantType()
                                    : inst->Info.InstName.Str() == ownName);
       }},
      {"サレンダ empties the hit points of area n",
       [&] {
         // An area other than the capital is needed, because an earlier case already emptied the
         // capital's hit points.
         g.w.SurrenderArea = other->Area->Index;
         g.w.SurrenderClick();
       },
       [&] { return other->Info.HP == 0; }},
      {"Load fr Obj reads the selected area", [&] { g.w.LoadFromObjClick(); },
       [&] { return g.w.AreaNo == area->Index; }},
      {"変 hands the selected area to camp c",
       [&] {
         g.w.CampNo = 5;
         g.w.AreaChangeOwnerClick();
       },
       [&] { return area->Owner && area->Owner->Index == 5; }},
      {"MSG非表示モード and the enemy wipe box set the globals",
       [&] {
         g.w.SetHideMessages(true);
         g.w.SetEnemyWipe(true);
       },
       [&] { return DebugHideMessages == 1 && DebugEnemyWipe == 1; }},
      {"numbers outside their tables show no name",
       [&] {
         // Each number is just outside its table: the counts are one past the last entry and -1 is
         // one before the first.
         g.w.AreaNo = AreaCount;
         g.w.ArmsNo = -1;
         g.w.CampNo = CampCount;
         g.w.ButaiNo = g.slg().ButaiList.Count();
         g.w.InstTypeNo = InstTypeCount;
       },
       [&] {
         return g.w.AreaName().empty() && g.w.ArmsName().empty() && g.w.CampName().empty() &&
                g.w.ButaiArmsName().empty() && g.w.InstTypeName().empty();
       }},
      {"a click on the window docks it beside the game", [&] { g.w.FormClick(30, 40); },
       [&] { return g.w.Left == 836 && g.w.Top == 40; }},
      {"on a 1024-pixel screen it ends at the screen's edge", [&] { g.w.FormClick(0, 40, 0, 1024); },
       [&] { return g.w.Left == 1024 - TDebugWin::kWidth && g.w.Top == 40; }},
      {"with the game far right it goes no further left than the screen", [&] { g.w.FormClick(900, 0, 0, 200); },
       [&] { return g.w.Left == 0; }},
      {"a wide screen leaves it beside the game", [&] { g.w.FormClick(100, 0, 0, 1920); },
       [&] { return g.w.Left == 906; }},
      {"on a screen left of the first it stays on that screen", [&] { g.w.FormClick(-1024, 0, -1024, 0); },
       [&] { return g.w.Left == -TDebugWin::kWidth; }},
      {"on a second screen right of the first it ends at its edge", [&] { g.w.FormClick(1920, 0, 1920, 2944); },
       [&] { return g.w.Left == 2944 - TDebugWin::kWidth; }},
      {"positions at the extremes do not wrap", [&] { g.w.FormClick(INT32_MAX, 0, INT32_MIN, INT32_MIN); },
       [&] { return g.w.Left == INT32_MIN; }},
  };
  for (const Case& c : cases) {
    // A failed expectation does not end the loop, so the remaining cases still run, on whatever
    // state the failed one left.
    c.act();
    EXPECT_TRUE(c.holds()) << c.name;
  }
  // These two are globals, so they are put back for the tests that run later in the same process.
  g.w.SetHideMessages(false);
  g.w.SetEnemyWipe(false);
}

TEST(DebugWin, StopHaltsTheFrameTimerAndASecondPressResumes) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  g.w.StopClick();
  EXPECT_TRUE(g.w.Stopped());
  for (int i = 0; i < 20; ++i) {
    // Time moves only by hand here. One step of 16 ms is enough for a frame to fall due, as the
    // end of this test shows, so twenty steps without one mean the timer is halted.
    g.h->clock.Advance(16);
    EXPECT_NE(g.h->form->ProcessOne(), TMainForm::TPass::Frame);
  }
  g.w.StopClick();
  EXPECT_FALSE(g.w.Stopped());
  g.h->clock.Advance(16);
  EXPECT_EQ(g.h->form->ProcessOne(), TMainForm::TPass::Frame);
}

TEST(DebugWin, StrategyCommandsDoNothingOutsideTheStrategyMode) {
  // A plain SampleGame is used because DebugGame would start a new game and so bring up the
  // strategy mode.
  SampleGame g;  // on the title
  TDebugWin w(g.h->form.get());
  g.h->Frames(3);
  ASSERT_EQ(w.Slg(), nullptr);
  w.UnifyClick();
  w.ArmsCreateClick();
  w.MoneyClick();
  w.WipeClick();
  w.SurrenderClick();
  w.PickSprite(100000);  // no such sprite: nothing picked
  EXPECT_EQ(w.Picked(), nullptr);
  // Nothing is picked at this point, so the setter has no sprite to move and must simply return.
  w.SetSpriteX(5);
  SUCCEED();
}

TEST(DebugWin, ThePickedSpriteIsForgottenWithItsMode) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  g.w.PickSprite(0);
  ASSERT_NE(g.w.Picked(), nullptr);
  g.slg().OpenSave();  // another mode becomes current over the map
  // The frames let the save screen become the current mode before the pick is checked.
  g.h->Frames(2);
  ASSERT_NE(g.Current(), g.Slg());
  EXPECT_EQ(g.w.Picked(), nullptr);
  g.w.SetSpriteX(3);  // touches nothing of the map's
  g.w.SetSpriteVisible(false);
}

TEST(DebugWin, WEmptiesTheBattleDialogsEnemiesWhileTheMapCommandsWait) {
  DebugGame g;
  ASSERT_TRUE(g.ok);
  TSLGMode& s = g.slg();
  TCombatInfo e;
  ASSERT_TRUE(FillPlayerBattle(s, e, 2));  // two of the six enemy entries present
  // The troop pointers are taken from the entries before the dialog opens, so the later checks
  // look at the troops themselves.
  TButai* own = e.AttackSlots[0];
  std::vector<TButai*> enemy{e.DefendSlots[0], e.DefendSlots[1]};
  s.OpenCombatDlg(&e, false);
  auto* d = dynamic_cast<TCombatDlgMode*>(g.Current());
  ASSERT_NE(d, nullptr);
  g.h->Frames(2);
  const int troops = s.ButaiList.Count();
  const int32_t ownStrength = own->Rec.Strength;
  g.w.UnifyClick();  // the map's commands wait for the map
  g.w.AreaWipeClick();
  // On the map, UnifyClick empties this list, so an unchanged count shows that the command was
  // held back.
  EXPECT_EQ(s.ButaiList.Count(), troops);
  g.w.WipeClick();
  // The enemies are reduced to strength 0 and not deleted, so their pointers can still be read.
  for (TButai* b : enemy) EXPECT_EQ(b->Rec.Strength, 0);
  EXPECT_EQ(own->Rec.Strength, ownStrength);
  // the battle plays out over the emptied entries and hands back to the map
  CapsLockOn caps;
  // The limit of 600 frames keeps a battle that never ends from hanging the test. Once the mode
  // changes, d is only compared, not dereferenced, since the dialog may be gone.
  for (int i = 0; i < 600 && g.Current() == d; ++i) g.h->Frames(1);
  EXPECT_NE(g.Current(), static_cast<TMode*>(d));
  g.h->Frames(2);
  EXPECT_EQ(g.Current(), static_cast<TMode*>(g.Slg()));
}
