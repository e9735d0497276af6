// The backlog: its size limit, and paging back and forth through it while a
// message waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgFixture.h"
#include "platform/Input.h"

namespace {

// Pages are drawn at once.
struct BacklogTest : MsgFixture {
  void SetUp() override {
    MsgFixture::SetUp();
    ConfigData.TextSpeed = 2;
  }
};

}  // namespace

// Past 2000 items the oldest entry goes first: 251 entries at most, each with
// the scene it was shown over.
TEST_F(BacklogTest, TheOldestEntryIsDroppedPast251) {
  Write("mainscr.txt", "RETURN2TITLE\n");
  Make();
  AdvScene.Background = 12;
  AdvScene.Standing[0] = 1001;
  AdvScene.Standing[1] = 2002;
  AdvScene.SetStandingXY(0, -200, 5);
  AdvScene.SetStandingXY(1, 200, -7);
  AdvScene.Bgm = 4;
  for (int i = 0; i < 251; ++i) {
    adv->EnterBacklog("line " + std::to_string(i));
    adv->BacklogCursor = adv->BacklogSize;
  }
  EXPECT_EQ(adv->BacklogSize, 2008);
  EXPECT_EQ(adv->BacklogLines[0], "line 0");
  EXPECT_EQ(std::vector<int32_t>(adv->BacklogItems.begin(), adv->BacklogItems.begin() + 8),
            (std::vector<int32_t>{12, 1001, 2002, -200, 5, 200, -7, 4}));
  adv->EnterBacklog("line 251");
  EXPECT_EQ(adv->BacklogSize, 2008);
  EXPECT_EQ(adv->BacklogItems.size(), 2008u);
  EXPECT_EQ(adv->BacklogLines.Count(), 251);
  EXPECT_EQ(adv->BacklogLines[0], "line 1");
  EXPECT_EQ(adv->BacklogLines[250], "line 251");
  EXPECT_EQ(adv->BacklogCursor, 2000);  // moved with the entries
  adv->ClearBacklog();
  EXPECT_EQ(adv->BacklogSize + adv->BacklogCursor + adv->BacklogLines.Count(), 0);
  EXPECT_TRUE(adv->BacklogItems.empty());
  delete adv;
}

// A game loaded into a running scene mode reads back none of the abandoned
// game's pages.
TEST_F(BacklogTest, ALoadedGameStartsWithAnEmptyBacklog) {
  Write("mainscr.txt", "RETURN2TITLE\n");
  Make();
  for (int i = 0; i < 3; ++i) adv->EnterBacklog("old " + std::to_string(i));
  adv->BacklogCursor = 8;
  LoadedFromSave = 1;
  adv->Reactivated();
  EXPECT_EQ(adv->BacklogSize + adv->BacklogCursor + adv->BacklogLines.Count(), 0);
  EXPECT_TRUE(adv->BacklogItems.empty());
  LoadedFromSave = 0;
  delete adv;
}

// At the third message: back twice (the message before, then the first),
// forward once, then a right click leaves the backlog early and the script
// goes on after the current message.
TEST_F(BacklogTest, ThePlayerPagesBackAndForwardAndLeavesWithARightClick) {
  Write("mainsrf.txt", "1\t\t\t\tone\n2\t\t\t\ttwo\n3\t\t\t\tthree\n-1\t\t\t\t\n");
  Write("mainscr.txt", "DISPLAYMSGG 1\nDISPLAYMSGG 2\nDISPLAYMSGG 3\nSET #1 = 1\nRETURN2TITLE\n");
  Make();
  auto untilWaiting = [&](int id) {
    for (int i = 0; i < 50 && !(Step() == 998 && GameState.SerifIndex == id - 1); ++i) Frames(1);
  };
  for (int id : {1, 2}) {
    untilWaiting(id);
    adv->ScreenClick();
  }
  untilWaiting(3);
  ASSERT_EQ(adv->BacklogSize, 24);
  EXPECT_EQ(adv->BacklogCursor, 16);  // the page on screen is counted once it turns
  adv->BacklogBack();
  Frames(2);  // the request, then the entry
  EXPECT_EQ(BacklogMode, 1);
  EXPECT_EQ(Step(), 998);
  EXPECT_EQ(adv->BacklogCursor, 8);
  adv->BacklogBack();
  Frames(2);
  EXPECT_EQ(adv->BacklogCursor, 0);
  adv->ScreenClick();  // forward
  Frames(2);
  EXPECT_EQ(adv->BacklogCursor, 8);
  EXPECT_EQ(BacklogMode, 1);
  EXPECT_EQ(Step(), 998);
  adv->ScreenRightClick();
  EXPECT_EQ(BacklogMode, 0);
  EXPECT_EQ(adv->BacklogCursor, 24);
  Frames(3);
  EXPECT_EQ(GameVars[1], 1);
  EXPECT_EQ(adv->BacklogSize, 24);  // looking back adds nothing
}

// Paging forward past the newest entry is the present again: the message on
// screen counts as read.
TEST_F(BacklogTest, PagingPastTheNewestEntryFinishesTheMessage) {
  Write("mainsrf.txt", "1\t\t\t\tone\n2\t\t\t\ttwo\n-1\t\t\t\t\n");
  Write("mainscr.txt", "DISPLAYMSGG 1\nDISPLAYMSGG 2\nSET #1 = 1\nRETURN2TITLE\n");
  Make();
  for (int i = 0; i < 50 && !(Step() == 998 && GameState.SerifIndex == 1); ++i) {
    Frames(1);
    if (Step() == 998 && GameState.SerifIndex == 0) adv->ScreenClick();
  }
  adv->BacklogBack();
  Frames(2);
  EXPECT_EQ(adv->BacklogCursor, 0);
  EXPECT_EQ(BacklogMode, 1);
  adv->BacklogBack();  // nothing before the first
  EXPECT_EQ(adv->BacklogCursor, 0);
  EXPECT_EQ(adv->BacklogRequest, 0);
  for (int k = 0; k < 2; ++k) {
    adv->ScreenClick();
    Frames(2);
  }
  EXPECT_EQ(BacklogMode, 0);
  EXPECT_EQ(adv->BacklogCursor, adv->BacklogSize);
  Frames(2);
  EXPECT_EQ(GameVars[1], 1);
}

// The backlog button pressed over a plain message opens the backlog at the
// next serif page, which then waits for the player; Escape while looking back
// leaves the backlog, so the next plain message is typed as a message again.
TEST_F(BacklogTest, ALookBackOutsideASerifPageIsServedOrLeftCleanly) {
  Write("mainsrf.txt", "1\t\t\t\tone\n2\t\t\t\ttwo\n-1\t\t\t\t\n");
  Write("mainscr.txt", "DISPLAYMSGG 1\nDISPLAYMSG plain\nDISPLAYMSGG 2\nDISPLAYMSG after\nSET #1 = 1\nRETURN2TITLE\n");
  Make();
  auto untilWaitingOn = [&](const char* command) {
    for (int i = 0; i < 50 && !(Step() == 998 && Op()->Line.Token(0) == command); ++i) Frames(1);
  };
  untilWaitingOn("DISPLAYMSGG");
  adv->ScreenClick();
  untilWaitingOn("DISPLAYMSG");
  adv->BacklogBack();
  adv->ScreenClick();
  Frames(10);
  EXPECT_EQ(Op()->Line.Token(0), "DISPLAYMSGG");
  EXPECT_EQ(Step(), 998);
  EXPECT_EQ(BacklogMode, 1);
  EXPECT_EQ(adv->BacklogCursor, 0);
  uint16_t esc = vk::Escape;
  adv->KeyDown(nullptr, esc, {});
  untilWaitingOn("DISPLAYMSG");
  EXPECT_EQ(BacklogMode, 0);
  EXPECT_EQ(adv->BacklogCursor, adv->BacklogSize);
}
