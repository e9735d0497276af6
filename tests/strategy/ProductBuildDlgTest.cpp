// The production and construction dialogs on the sample scenario, opened as
// the installation panel opens them and driven by injected mouse input.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "SampleStrategy.h"
#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/Sjis.h"
#include "strategy/ProductBuildDlg.h"

namespace {

class ProductBuildDlg : public ::testing::Test {
 protected:
  BasicSampleStrategy<SeForm> g;
  TSLGMode* s = nullptr;
  TArea* berlin = nullptr;

  void SetUp() override {
    ASSERT_TRUE(g.FirstTurn());
    s = g.Slg();
    berlin = s->AreaByName(u8"ベルリン"_sj);
    ASSERT_NE(berlin, nullptr);
    ASSERT_EQ(berlin->Owner, PlayerCamp);
    // an empty capital, so the counts below are the test's own
    for (int k = 0; k < kSlotCount; ++k)
      if (berlin->SlotUsed(k))
        while (!berlin->Slots[k]->Butai.Empty()) s->RemoveButai(berlin->Slots[k]->Butai[0]);
    PlayerCamp->Row->Money = PlayerCamp->Row->Indus = 100000;
  }
  // Berlin's slot holding the type (Shift-JIS); -1 when none.
  int SlotOf(TArea* area, const char* utf8Type) const {
    for (int k = 0; k < kSlotCount; ++k)
      if (area->SlotType(k) == Utf8ToSjis(utf8Type)) return k;
    return -1;
  }
  template <class D>
  D* Open(TArea* area, int slot) {
    s->SelectInst(area->Index, slot);
    g.h->form->se.clear();
    if (std::is_same_v<D, TProductDlgMode>)
      s->OpenProductDlg();
    else
      s->OpenBuildDlg();
    g.h->Frames(1);
    return dynamic_cast<D*>(g.Current());
  }
  void ClickAt(int x, int y, TMouseButton b = mbLeft) {
    g.h->Mouse(TInputEvent::MouseMove, x, y);
    g.h->Frames(1);
    g.h->Mouse(TInputEvent::MouseDown, x, y, b);
    g.h->Mouse(TInputEvent::MouseUp, x, y, b);
    g.h->Frames(1);
  }
  void Click(const TModeSprite* sp) { ClickAt(sp->X + 20, sp->Y + 8); }
  void ClickTwiceInOneFrame(const TModeSprite* sp) {
    g.h->Mouse(TInputEvent::MouseMove, sp->X + 20, sp->Y + 8);
    g.h->Frames(1);
    for (int i = 0; i < 2; ++i) {
      g.h->Mouse(TInputEvent::MouseDown, sp->X + 20, sp->Y + 8);
      g.h->Mouse(TInputEvent::MouseUp, sp->X + 20, sp->Y + 8);
    }
    g.h->Frames(1);
  }
  void RightClick() { ClickAt(780, 20, mbRight); }
  TButtonSprite* RowOf(TProductDlgMode* d, int arms) {
    for (TButtonSprite* r : d->Rows)
      if (r->Tag == arms) return r;
    return nullptr;
  }
  // The dialog on Berlin's slot, with the arms started by two clicks on its row.
  TProductDlgMode* OpenAndStart(int slot, int arms) {
    auto* d = Open<TProductDlgMode>(berlin, slot);
    TButtonSprite* row = d ? RowOf(d, arms) : nullptr;
    if (!row) return nullptr;
    Click(row);
    Click(row);
    return d;
  }
  int Arms(const char* utf8) const { return ArmsIndexByName(Utf8ToSjis(utf8)); }
  TButai* Station(TInst* inst, const char* utf8Arms) { return s->NewButai(inst, Arms(utf8Arms)); }
  // Reddish digits drawn in a band of a picture.
  static int RedPixels(const TABitmap& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h && y < b.Height(); ++y)
      for (int x = x0; x < x0 + w && x < b.Width(); ++x) {
        uint32_t p = b.Row32(y)[x];
        int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, bl = p & 0xFF;
        n += r > 160 && gr < 120 && bl < 120;
      }
    return n;
  }
};

// Slots: the installation's capacity, less the room of its kind that the rest
// of the area takes; its own carriers take room without being counted back.
TEST_F(ProductBuildDlg, SlotsFollowTheCapacityLeftInTheArea) {
  const int port = SlotOf(berlin, "港"), factory = SlotOf(berlin, "工場"), airfield = SlotOf(berlin, "飛行場");
  ASSERT_GE(port, 0);
  ASSERT_GE(factory, 0);
  ASSERT_GE(airfield, 0);
  TInst* city = berlin->Slots[0];
  struct Case {
    int slot;
    int capacity;
    const char* elsewhere;  // arms stationed in slot 0
    int elsewhereCount;
    const char* here;  // arms stationed in the installation itself
    int hereCount;
    int slots;
  } cases[] = {
      {port, 4, nullptr, 0, nullptr, 0, 4},       {port, 4, "Z1型駆逐艦", 3, nullptr, 0, 1},
      {port, 4, "Z1型駆逐艦", 6, nullptr, 0, 0},  // never below none
      {port, 4, nullptr, 0, "Z1型駆逐艦", 2, 4},  {port, 4, nullptr, 0, "グラーフ・ツェッペリン", 1, 3},
      {factory, 2, "歩兵師団", 5, nullptr, 0, 2},  // land room has no end
      {airfield, 4, "Bf109E", 2, nullptr, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " elsewhere " << c.elsewhereCount << " here "
                                    << c.hereCount);
    TInst* inst = berlin->Slots[c.slot];
    inst->Info.Capacity = c.capacity;
    std::vector<TButai*> made;
    for (int i = 0; i < c.elsewhereCount; ++i) made.push_back(Station(city, c.elsewhere));
    for (int i = 0; i < c.hereCount; ++i) made.push_back(Station(inst, c.here));
    for (TButai* b : made) ASSERT_NE(b, nullptr);
    auto* d = Open<TProductDlgMode>(berlin, c.slot);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Slots, c.slots);
    EXPECT_EQ(d->SlotIcons.size(), static_cast<std::size_t>(c.slots));
    RightClick();
    ASSERT_EQ(g.Current(), s);
    for (TButai* b : made) s->RemoveButai(b);
  }
}

// Every slot busy: no arms can be started, however rich the camp.
TEST_F(ProductBuildDlg, FullSlotsKeepStartDisabled) {
  const int factory = SlotOf(berlin, "工場");
  TInst* inst = berlin->Slots[factory];
  inst->Info.Capacity = 2;
  for (int i = 0; i < 2; ++i) Station(inst, "歩兵師団")->Rec.Status = kStatusProducing;
  auto* d = Open<TProductDlgMode>(berlin, factory);
  ASSERT_NE(d, nullptr);
  ASSERT_FALSE(d->Candidates.empty());
  for (TButtonSprite* row : d->Rows) {
    if (row->Tag == -1) continue;
    Click(row);
    EXPECT_EQ(d->ShownArms, row->Tag);
    EXPECT_FALSE(d->StartButton->Enabled);
  }
  // both slots show a troop in production
  TStgBitmap empty;
  LoadCellInto("Ic_ANull.png", empty, 4, 1, 0);
  for (TButtonSprite* icon : d->SlotIcons) EXPECT_NE(icon->NormalImage->Row32(20)[20], empty.Row32(20)[20]);
}

// A second click on the row shown starts it, a third shows it again; another
// row in between only changes the sheet. The carrier takes its planes along,
// both in production, and only the carrier takes a slot.
TEST_F(ProductBuildDlg, RowClicksStartAndACarrierTakesItsPlanes) {
  const int port = SlotOf(berlin, "港");
  const int carrier = Arms("グラーフ・ツェッペリン"), destroyer = Arms("Z1型駆逐艦");
  ArmsData[carrier].DevState = kDevDone;
  auto* d = Open<TProductDlgMode>(berlin, port);
  ASSERT_NE(d, nullptr);
  TButtonSprite *carrierRow = RowOf(d, carrier), *destroyerRow = RowOf(d, destroyer);
  ASSERT_NE(carrierRow, nullptr);
  ASSERT_NE(destroyerRow, nullptr);
  const int troops = s->ButaiList.Count();
  const int32_t money = PlayerCamp->Row->Money, indus = PlayerCamp->Row->Indus;
  Click(carrierRow);
  Click(destroyerRow);
  Click(carrierRow);
  EXPECT_EQ(s->ButaiList.Count(), troops) << "no row was clicked twice running";
  EXPECT_EQ(d->ShownArms, carrier);
  EXPECT_TRUE(d->StartButton->Enabled);
  Click(carrierRow);
  ASSERT_EQ(s->ButaiList.Count(), troops + 2);
  TButai* ship = s->ButaiList[troops];
  TButai* planes = s->ButaiList[troops + 1];
  EXPECT_EQ(ship->Arms, &ArmsData[carrier]);
  EXPECT_EQ(ship->Rec.Status, kStatusProducing);
  EXPECT_EQ(ship->Rec.TurnsLeft, ArmsData[carrier].ProdTurns);
  EXPECT_EQ(ship->Plane, planes);
  EXPECT_EQ(planes->Carrier, ship);
  EXPECT_EQ(planes->Class(), kClassCarriedPlane);
  EXPECT_EQ(planes->Arms, &ArmsData[Arms("Bf109T")]);
  EXPECT_EQ(planes->Rec.Status, kStatusProducing);
  EXPECT_EQ(ship->Inst, berlin->Slots[port]);
  EXPECT_EQ(berlin->Slots[port]->Info.Job, kJobProduce);
  EXPECT_EQ(PlayerCamp->Row->Money, money - ArmsData[carrier].PriceMoney);
  EXPECT_EQ(PlayerCamp->Row->Indus, indus - ArmsData[carrier].PriceIndus);
  EXPECT_EQ(d->CountInProduction(), 1);
  EXPECT_EQ(d->ShownArms, -1);
  TStgBitmap empty;
  LoadCellInto("Ic_ANull.png", empty, 4, 1, 0);
  ASSERT_GE(d->SlotIcons.size(), 2u);
  EXPECT_NE(d->SlotIcons[0]->NormalImage->Row32(20)[20], empty.Row32(20)[20]);
  EXPECT_EQ(d->SlotIcons[1]->NormalImage->Row32(20)[20], empty.Row32(20)[20]);
  // the third click only shows the sheet
  Click(carrierRow);
  EXPECT_EQ(s->ButaiList.Count(), troops + 2);
  EXPECT_EQ(d->ShownArms, carrier);
  // the opener, five clicks on rows and one start
  EXPECT_EQ(g.h->form->se, std::vector<int>(7, 102));
}

// The start button's last arms cannot be started once the money is gone: a
// start that leaves too little disables it, and a press of it then does nothing.
TEST_F(ProductBuildDlg, StartStopsWhenTheMoneyRunsOut) {
  const int factory = SlotOf(berlin, "工場");
  berlin->Slots[factory]->Info.Capacity = 2;
  const int inf = Arms("歩兵師団");
  PlayerCamp->Row->Money = ArmsData[inf].PriceMoney + 10;
  auto* d = OpenAndStart(factory, inf);
  ASSERT_NE(d, nullptr);
  const int troops = s->ButaiList.Count();
  EXPECT_EQ(PlayerCamp->Row->Money, 10);
  EXPECT_FALSE(d->StartButton->Enabled);
  d->StartClick();
  EXPECT_EQ(s->ButaiList.Count(), troops);
  EXPECT_EQ(PlayerCamp->Row->Money, 10);
}

// The list comes from the camp that owns the area, the bill goes to the player.
TEST_F(ProductBuildDlg, ListOfTheAreaOwnerPricesOfThePlayer) {
  TArea* paris = s->AreaByName(u8"パリ"_sj);
  ASSERT_NE(paris, nullptr);
  ASSERT_NE(paris->Owner, PlayerCamp);
  auto* d = Open<TProductDlgMode>(paris, 0);
  ASSERT_NE(d, nullptr);
  ASSERT_FALSE(d->Candidates.empty());
  for (int a : d->Candidates) EXPECT_EQ(ArmsData[a].CampName.View(), paris->Owner->Name());
  const int32_t theirs = paris->Owner->Row->Money, ours = PlayerCamp->Row->Money;
  const int a = d->Rows[0]->Tag;
  if (d->Slots > d->CountInProduction()) {
    Click(d->Rows[0]);
    Click(d->Rows[0]);
    EXPECT_EQ(paris->Owner->Row->Money, theirs);
    EXPECT_EQ(PlayerCamp->Row->Money, ours - ArmsData[a].PriceMoney);
  }
}

// A laboratory produces nothing: an empty list, whose scroll controls only
// sound and whose knob never moves (no division by the empty range).
TEST_F(ProductBuildDlg, AnEmptyListScrollsNowhere) {
  const int lab = SlotOf(berlin, "研究所");
  ASSERT_GE(lab, 0);
  auto* d = Open<TProductDlgMode>(berlin, lab);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Candidates.empty());
  const int knobY = d->Scroll.Knob->Y;
  Click(d->Scroll.UpButton);
  Click(d->Scroll.DownButton);
  // a drag of the knob on the empty list
  const int x = d->Scroll.Knob->X + 10, y = d->Scroll.Knob->Y + 5;
  g.h->Mouse(TInputEvent::MouseMove, x, y);
  g.h->Frames(1);
  g.h->Mouse(TInputEvent::MouseDown, x, y);
  g.h->Mouse(TInputEvent::MouseMove, x, y + 80);
  g.h->Mouse(TInputEvent::MouseUp, x, y + 80);
  g.h->Frames(1);
  EXPECT_EQ(d->Scroll.First, 0);
  EXPECT_EQ(d->Scroll.Knob->Y, knobY);
  EXPECT_EQ(g.h->form->se, (std::vector<int>{102, 102, 102})) << "the opener and the two buttons";
  for (TButtonSprite* row : d->Rows) EXPECT_EQ(row->Tag, -1);
}

// A list longer than its twelve rows scrolls by one entry a step.
TEST_F(ProductBuildDlg, ALongListScrolls) {
  auto* d = Open<TProductDlgMode>(berlin, SlotOf(berlin, "工場"));
  ASSERT_NE(d, nullptr);
  ASSERT_GT(d->Candidates.size(), 12u);
  Click(d->Scroll.DownButton);
  EXPECT_EQ(d->Scroll.First, 1);
  EXPECT_GT(d->Scroll.Knob->Y, d->Scroll.Top());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d->Rows[i]->Tag, d->Candidates[static_cast<std::size_t>(i + 1)]);
  Click(d->Scroll.UpButton);
  EXPECT_EQ(d->Rows[0]->Tag, d->Candidates[0]);
  EXPECT_EQ(d->Scroll.Knob->Y, d->Scroll.Top());
}

// Opened with no installation selected, both dialogs show nothing to start
// and still close as they should.
TEST_F(ProductBuildDlg, NoInstallationSelected) {
  s->SelArea = nullptr;
  s->SelInst = nullptr;
  s->OpenProductDlg();
  g.h->Frames(1);
  auto* p = dynamic_cast<TProductDlgMode*>(g.Current());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Candidates.empty());
  EXPECT_EQ(p->Slots, 0);
  RightClick();
  EXPECT_EQ(s->Result, 0x60000);
  s->OpenBuildDlg();
  g.h->Frames(1);
  auto* b = dynamic_cast<TBuildDlgMode*>(g.Current());
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->OptionButtons.empty());
  RightClick();
  EXPECT_EQ(g.Current(), s);
}

// The production dialog hands back 0x60000 on a right click; the construction
// dialog closes on one without a result, and hands back 0x50000 only from its
// start button. Space does nothing in either.
TEST_F(ProductBuildDlg, ResultCodesAndRightClicks) {
  auto* p = Open<TProductDlgMode>(berlin, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name, "ProductDlgMode");
  EXPECT_EQ(s->ModeState, -1);
  g.h->Key(vk::Space);
  g.h->Frames(2);
  ASSERT_EQ(g.Current(), p);
  ClickAt(p->Rows[0]->X + 20, p->Rows[0]->Y + 8, mbRight);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->Result, 0x60000);
  g.h->Frames(1);
  EXPECT_EQ(s->ModeState, 99);

  TArea* austria = s->AreaByName(u8"オーストリア"_sj);
  const int vacant = SlotOf(austria, "空き地");
  auto* b = Open<TBuildDlgMode>(austria, vacant);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name, "ConfirmDlg");
  g.h->Key(vk::Space);
  g.h->Frames(2);
  ASSERT_EQ(g.Current(), b);
  RightClick();
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->Result, -1);
  g.h->Frames(1);
  EXPECT_EQ(s->ModeState, -1);

  b = Open<TBuildDlgMode>(austria, vacant);
  ASSERT_FALSE(b->OptionButtons.empty());
  Click(b->OptionButtons[0]);
  Click(b->StartButton);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->Result, 0x50000);
  g.h->Frames(1);
  EXPECT_EQ(s->ModeState, 99);
}

// Costs equal to what the camp holds are white and allow the start; a dearer
// option shown next disables it again, and the start builds the one shown.
TEST_F(ProductBuildDlg, ConstructionAtEqualCostAndAfterADearerOption) {
  TArea* austria = s->AreaByName(u8"オーストリア"_sj);
  ASSERT_NE(austria, nullptr);
  const int vacant = SlotOf(austria, "空き地");
  ASSERT_GE(vacant, 0);
  TInst* inst = austria->Slots[vacant];
  const int airfield = InstTypeIndexByName(Utf8ToSjis("飛行場")), factory = InstTypeIndexByName(Utf8ToSjis("工場"));
  PlayerCamp->Row->Money = InstData[airfield].BuildMoney;
  PlayerCamp->Row->Indus = InstData[airfield].BuildIndus;
  ASSERT_GT(InstData[factory].BuildMoney, InstData[airfield].BuildMoney);
  auto* d = Open<TBuildDlgMode>(austria, vacant);
  ASSERT_NE(d, nullptr);
  auto option = [&](int type) -> TButtonSprite* {
    for (TButtonSprite* o : d->OptionButtons)
      if (inst->Info.Upgrade[o->Tag].View() == InstData[type].TypeName.View()) return o;
    return nullptr;
  };
  ASSERT_NE(option(airfield), nullptr);
  ASSERT_NE(option(factory), nullptr);
  EXPECT_FALSE(d->StartButton->Enabled);
  Click(option(airfield));
  EXPECT_EQ(d->ShownType, airfield);
  EXPECT_TRUE(d->StartButton->Enabled);
  EXPECT_EQ(RedPixels(*d->Sheet->Image, 168, 154, 64, 32), 0);
  Click(option(factory));
  EXPECT_FALSE(d->StartButton->Enabled);
  EXPECT_GT(RedPixels(*d->Sheet->Image, 168, 154, 64, 14), 0);
  // the label of an option shows it as well as its icon
  const auto at = std::find(d->OptionButtons.begin(), d->OptionButtons.end(), option(airfield));
  // (on its plate, the part the label above leaves in view)
  const TModeSprite* label = d->OptionLabels[static_cast<std::size_t>(at - d->OptionButtons.begin())];
  ClickAt(label->X + 200, label->Y + label->Image->Height() - 36);
  EXPECT_EQ(d->ShownType, airfield);
  ASSERT_TRUE(d->StartButton->Enabled);
  Click(d->StartButton);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(inst->Info.BuildTarget, airfield);
  EXPECT_EQ(inst->Info.BuildTurnsLeft, InstData[airfield].BuildTurns);
  EXPECT_EQ(PlayerCamp->Row->Money, 0);
  EXPECT_EQ(PlayerCamp->Row->Indus, 0);
}

// Options are the upgrade names the type table holds; one it does not hold is
// left out, and a type without upgrades offers nothing.
TEST_F(ProductBuildDlg, UpgradesOfNoTypeAreLeftOut) {
  TArea* austria = s->AreaByName(u8"オーストリア"_sj);
  const int vacant = SlotOf(austria, "空き地");
  TInst* inst = austria->Slots[vacant];
  int upgrades = 0;
  while (upgrades < kUpgradeCount && !inst->Info.Upgrade[upgrades].View().empty()) ++upgrades;
  ASSERT_GE(upgrades, 2);
  inst->Info.Upgrade[1].Assign(Utf8ToSjis("幻の要塞"));
  auto* d = Open<TBuildDlgMode>(austria, vacant);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->OptionButtons.size(), static_cast<std::size_t>(upgrades - 1));
  for (TButtonSprite* o : d->OptionButtons) {
    EXPECT_NE(o->Tag, 1);
    Click(o);
    EXPECT_GE(d->ShownType, 0);
  }
  // the options below the gap close up
  EXPECT_EQ(d->OptionButtons[1]->Y, d->DY + 73 + 59);
  RightClick();

  d = Open<TBuildDlgMode>(berlin, 0);  // a capital is built from nothing
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->OptionButtons.empty());
  EXPECT_FALSE(d->StartButton->Enabled);
  RightClick();
  EXPECT_EQ(g.Current(), s);
}

// A carrier into the last free slot, by two clicks within one frame: its
// planes come along without a slot, and nothing more can start.
TEST_F(ProductBuildDlg, LastSlotExactFundsAndClicksInOneFrame) {
  const int port = SlotOf(berlin, "港");
  const int carrier = Arms("グラーフ・ツェッペリン");
  ArmsData[carrier].DevState = kDevDone;
  TInst* inst = berlin->Slots[port];
  inst->Info.Capacity = 2;
  Station(inst, "Z1型駆逐艦")->Rec.Status = kStatusProducing;
  PlayerCamp->Row->Money = 2 * ArmsData[carrier].PriceMoney;
  PlayerCamp->Row->Indus = 2 * ArmsData[carrier].PriceIndus;
  auto* d = Open<TProductDlgMode>(berlin, port);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Slots, 2);
  TButtonSprite* row = RowOf(d, carrier);
  ASSERT_NE(row, nullptr);
  const int troops = s->ButaiList.Count();
  // a double click: both clicks reach the row before the next frame
  ClickTwiceInOneFrame(row);
  ASSERT_EQ(s->ButaiList.Count(), troops + 2) << "the carrier and its planes";
  EXPECT_EQ(d->CountInProduction(), 2);
  EXPECT_FALSE(d->StartButton->Enabled) << "no slot is left";
  d->StartClick();
  EXPECT_EQ(s->ButaiList.Count(), troops + 2);
  EXPECT_EQ(PlayerCamp->Row->Money, ArmsData[carrier].PriceMoney);
  RightClick();
  ASSERT_EQ(g.Current(), s);
}

// Funds and industry of exactly the price: drawn white, one start, and a
// second press in the same frame pays nothing.
TEST_F(ProductBuildDlg, FundsOfExactlyThePriceStartOneTroop) {
  const int factory = SlotOf(berlin, "工場");
  berlin->Slots[factory]->Info.Capacity = 3;
  const int inf = Arms("歩兵師団");
  PlayerCamp->Row->Money = ArmsData[inf].PriceMoney;
  PlayerCamp->Row->Indus = ArmsData[inf].PriceIndus;
  auto* d = Open<TProductDlgMode>(berlin, factory);
  ASSERT_NE(d, nullptr);
  TButtonSprite* row = RowOf(d, inf);
  ASSERT_NE(row, nullptr);
  Click(row);
  EXPECT_EQ(RedPixels(*d->Sheet->Image, 56, 180, 60, 34), 0);
  ASSERT_TRUE(d->StartButton->Enabled);
  const int troops = s->ButaiList.Count();
  // the start button pressed twice in one frame pays once
  ClickTwiceInOneFrame(d->StartButton);
  EXPECT_EQ(s->ButaiList.Count(), troops + 1);
  EXPECT_EQ(PlayerCamp->Row->Money, 0);
  EXPECT_EQ(PlayerCamp->Row->Indus, 0);
  EXPECT_FALSE(d->StartButton->Enabled);
  EXPECT_GT(RedPixels(*d->Sheet->Image, 56, 180, 60, 34), 0);
}

// A saved record may hold any capacity: the slots stop where the type table's
// capacities end, and the log says so.
TEST_F(ProductBuildDlg, AHugeCapacityIsCapped) {
  const int factory = SlotOf(berlin, "工場");
  berlin->Slots[factory]->Info.Capacity = INT32_MAX;
  ClearDebugLog();
  auto* d = Open<TProductDlgMode>(berlin, factory);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Slots, kMaxInstCapacity);
  EXPECT_EQ(d->SlotIcons.size(), static_cast<std::size_t>(kMaxInstCapacity));
  EXPECT_TRUE(DebugLogContains("Err:Too many slots"));
  RightClick();
  EXPECT_EQ(g.Current(), s);
}

// After a start by a double click no arms is shown, and the start button is
// pressed again on its own: it stays on only while the installation holds
// fewer troops than it has slots and the camp can pay for one more.
TEST_F(ProductBuildDlg, StartAfterADoubleClickCountsTroopsAndMoney) {
  const int factory = SlotOf(berlin, "工場");
  TInst* inst = berlin->Slots[factory];
  const int inf = Arms("歩兵師団");
  struct Case {
    int capacity, stationed, affordable;
    bool enabled;
  } cases[] = {
      {3, 1, 9, false},  // three troops in three slots, one of them idle
      {5, 0, 2, false},  // room left, money gone
      {5, 0, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " " << c.stationed << " " << c.affordable);
    inst->Info.Capacity = c.capacity;
    for (int i = 0; i < c.stationed; ++i) Station(inst, "歩兵師団");
    PlayerCamp->Row->Money = c.affordable * ArmsData[inf].PriceMoney;
    PlayerCamp->Row->Indus = c.affordable * ArmsData[inf].PriceIndus;
    auto* d = OpenAndStart(factory, inf);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ShownArms, -1);
    ASSERT_TRUE(d->StartButton->Enabled);
    Click(d->StartButton);
    EXPECT_EQ(d->CountInProduction(), 2);
    EXPECT_EQ(d->StartButton->Enabled, c.enabled);
    RightClick();
    ASSERT_EQ(g.Current(), s);
    while (!inst->Butai.Empty()) s->RemoveButai(inst->Butai[0]);
  }
}

// Each option label lies over the next one, whose top rows would otherwise
// hide the lower half of its plate and name.
TEST_F(ProductBuildDlg, EachOptionLabelLiesOverTheNext) {
  TArea* austria = s->AreaByName(u8"オーストリア"_sj);
  auto* d = Open<TBuildDlgMode>(austria, SlotOf(austria, "空き地"));
  ASSERT_NE(d, nullptr);
  ASSERT_GE(d->OptionLabels.size(), 3u);
  g.h->Frames(1);
  const TABitmap& screen = g.h->form->Screen.Buffer;
  for (std::size_t n = 0; n + 1 < d->OptionLabels.size(); ++n) {
    SCOPED_TRACE(n);
    const TModeSprite* label = d->OptionLabels[n];
    const TModeSprite* next = d->OptionLabels[n + 1];
    // a point of this label under the next one's top rows
    const int x = 200, y = next->Y - label->Y + 8;
    ASSERT_LT(y, label->Image->Height());
    EXPECT_EQ(screen.Row32(label->Y + y)[label->X + x] & 0xFFFFFF, label->Image->Row32(y)[x] & 0xFFFFFF);
  }
}

}  // namespace
