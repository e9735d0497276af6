// The player's preparation phase on the sample scenario: a troop produced in
// Berlin and an airfield built in Austria through the dialogs, as the
// installation panel's buttons open them, and the turns that follow report them.
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleGame.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "strategy/ProductBuildDlg.h"

namespace {

void ClickAt(SampleGame& g, int x, int y, TMouseButton b = mbLeft) {
  g.h->Mouse(TInputEvent::MouseMove, x, y);
  g.h->Frames(1);
  g.h->Mouse(TInputEvent::MouseDown, x, y, b);
  g.h->Mouse(TInputEvent::MouseUp, x, y, b);
  g.h->Frames(1);
}
void Click(SampleGame& g, const TModeSprite* s) { ClickAt(g, s->X + 20, s->Y + 8); }

int SlotOf(const TArea* area, const char* utf8Type) {
  for (int k = 0; k < kSlotCount; ++k)
    if (area->SlotType(k) == Utf8ToSjis(utf8Type)) return k;
  return -1;
}

// The report of the turn, as the report dialog shows it.
bool ReachReport(SampleGame& g, int turn) {
  return g.RunUntil([&] {
    auto* r = dynamic_cast<TInfoDlgMode*>(g.Current());
    return r && r->State == 2 && GameVars[1001] == turn;
  });
}

TEST(ProductBuildGame, ProductionAndConstructionReachTheRecordsAndTheReports) {
  namespace fs = std::filesystem;
  SampleGame g;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Idle(); }));
  for (TInputEvent e; g.h->window.TakeInput(e);) {
  }
  TSLGMode* s = g.Slg();
  const int turn = GameVars[1001];

  // production: the first arms of Berlin's factory, clicked twice
  TArea* berlin = s->AreaByName(u8"ベルリン"_sj);
  ASSERT_NE(berlin, nullptr);
  const int factory = SlotOf(berlin, "工場");
  ASSERT_GE(factory, 0);
  TInst* works = berlin->Slots[factory];
  s->SelectInst(berlin->Index, factory);
  s->OpenProductDlg();
  g.h->Frames(1);
  auto* p = dynamic_cast<TProductDlgMode*>(g.Current());
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->Slots, 1);
  const int arms = p->Rows[0]->Tag;
  ASSERT_GE(arms, 0);
  const int32_t money = PlayerCamp->Row->Money;
  Click(g, p->Rows[0]);
  Click(g, p->Rows[0]);
  ASSERT_EQ(works->CountProducing(), 1);
  if (p->Candidates.size() > 1) Click(g, p->Rows[1]);  // the sheet of another arms beside the busy slot
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "dialog_product.png", g.h->form->Screen.Buffer));
  ClickAt(g, 780, 20, mbRight);
  g.h->Frames(2);
  ASSERT_EQ(g.Current(), s);
  EXPECT_EQ(s->ModeState, 99);
  TButai* troop = nullptr;
  for (TButai* b : works->Butai)
    if (b->Rec.Status == kStatusProducing) troop = b;
  ASSERT_NE(troop, nullptr);
  EXPECT_EQ(troop->Arms, &ArmsData[arms]);
  EXPECT_EQ(troop->Camp, PlayerCamp);
  EXPECT_EQ(PlayerCamp->Row->Money, money - ArmsData[arms].PriceMoney);

  // construction: an airfield on Austria's vacant plot
  TArea* austria = s->AreaByName(u8"オーストリア"_sj);
  ASSERT_NE(austria, nullptr);
  const int vacant = SlotOf(austria, "空き地");
  ASSERT_GE(vacant, 0);
  TInst* plot = austria->Slots[vacant];
  const int airfield = InstTypeIndexByName(Utf8ToSjis("飛行場"));
  s->SelectInst(austria->Index, vacant);
  s->OpenBuildDlg();
  g.h->Frames(1);
  auto* b = dynamic_cast<TBuildDlgMode*>(g.Current());
  ASSERT_NE(b, nullptr);
  TButtonSprite* option = nullptr;
  for (TButtonSprite* o : b->OptionButtons)
    if (plot->Info.Upgrade[o->Tag].View() == InstData[airfield].TypeName.View()) option = o;
  ASSERT_NE(option, nullptr);
  Click(g, option);
  ASSERT_TRUE(b->StartButton->Enabled);
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "dialog_build.png", g.h->form->Screen.Buffer));
  Click(g, b->StartButton);
  g.h->Frames(1);
  ASSERT_EQ(g.Current(), s);
  EXPECT_EQ(s->ModeState, 99);
  EXPECT_EQ(plot->Info.BuildTarget, airfield);
  EXPECT_EQ(plot->Info.BuildTurnsLeft, 2);

  // the next turn: the troop is ready, the airfield half built
  ASSERT_TRUE(ReachReport(g, turn + 1));
  ASSERT_GE(MessageList.Count(), 5);
  EXPECT_EQ(MessageList[3], "     0");
  EXPECT_EQ(MessageList[4], "     1");
  EXPECT_EQ(troop->Rec.Status, kStatusIdle);
  EXPECT_EQ(plot->Info.BuildTurnsLeft, 1);
  // the one after: the airfield stands and the turn's messages say so
  ASSERT_TRUE(ReachReport(g, turn + 2));
  EXPECT_EQ(MessageList[3], "     1");
  EXPECT_EQ(plot->TypeName(), InstData[airfield].TypeName.View());
  bool told = false;
  for (const std::string& line : s->TurnMessages.Strings)
    told |= line == Utf8ToSjis("オーストリアに飛行場が完成しました");
  EXPECT_TRUE(told);
}

}  // namespace
