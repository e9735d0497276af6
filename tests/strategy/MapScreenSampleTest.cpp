// The map screen of a new game on the sample scenario, as the player first sees it.
#include <gtest/gtest.h>

#include "SampleStrategy.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"

TEST(MapScreenSample, FirstTurnShowsTheOwnersMapAndTheFramedPanels) {
  SampleStrategy g;
  ASSERT_TRUE(g.FirstTurn());
  TSLGMode* s = g.Slg();
  ASSERT_NE(PlayerCamp, nullptr);
  const TArea* capital = s->PlayerCapital();
  ASSERT_NE(capital, nullptr);
  // every panel of the column and the bar has its picture
  for (TModeSprite* p : {s->TopPanel, s->AreaPanel, s->InstPanel, s->ButaiPanel, s->DetailPanel, s->BarPanel}) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Visible);
    ASSERT_NE(p->Image, nullptr);
    EXPECT_EQ(p->Image->Width(), p == s->BarPanel ? 800 : 256);
  }
  EXPECT_TRUE(s->PhaseButton->Enabled);
  EXPECT_EQ(s->PhaseButton->Image, s->PhaseButton->NormalImage);
  EXPECT_FALSE(s->OverlaySprite->Visible);
  EXPECT_FALSE(s->ChartPanel->Visible);
  for (TButtonSprite* b : s->InstButtons) EXPECT_EQ(b->Image->Width(), 40);
  // the capital in its owner's colour: the camp colour's bits are ORed into the drawn map
  const TABitmap& map = *s->MapSprite->Image;
  const uint32_t pixel = map.Row32(capital->Row->LabelY + 2)[capital->Row->LabelX + 2] & 0xFFFFFF;
  const uint32_t colour = PixelOf(PlayerCamp->Row->Color);
  EXPECT_EQ(pixel & colour, colour);
  // the click map names the capital under its label, wherever the map is scrolled
  EXPECT_EQ(s->AreaAtScreen(s->MapScrollX + capital->Row->LabelX, s->MapScrollY + capital->Row->LabelY),
            capital->Index);
  EXPECT_EQ(s->AreaAtScreen(-5000, -5000), -1);
  EXPECT_EQ(s->OverlaySprite->X, s->MapSprite->X);
  EXPECT_EQ(s->OverlaySprite->Y, s->MapSprite->Y);
  g.h->Frames(2);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "map_screen_turn1.png", g.h->form->Screen.Buffer));
}

// The computer's thinking display in place of the map, and the reach overlay over it.
// Painted area after area, changing only what changes, the thinking display
// shows what painting it afresh shows.
TEST(MapScreenSample, TheThinkingDisplayRepaintedShowsWhatAFreshPaintShows) {
  SampleStrategy g;
  ASSERT_TRUE(g.FirstTurn());
  TSLGMode* s = g.Slg();
  const TABitmap& mini = *s->MiniMapSprite->Image;
  TABitmap repainted;
  for (int i = 20; i < AreaCount; i += 3) {
    SCOPED_TRACE(i);
    if (i % 2) s->Areas[static_cast<std::size_t>(i)]->Owner = s->Camps[3 + i % 3].get();
    s->ShowThinkingArea(i);
    repainted.Assign(mini);
    s->ForgetShownMap();
    s->ShowThinkingArea(i);
    ASSERT_EQ(repainted.Height(), mini.Height());
    EXPECT_TRUE(std::equal(mini.Bits(), mini.Bits() + mini.Stride() * mini.Height(), repainted.Bits()));
  }
}

TEST(MapScreenSample, ThinkingMiniMapAndReachOverlay) {
  SampleStrategy g;
  ASSERT_TRUE(g.FirstTurn());
  TSLGMode* s = g.Slg();
  const TArea* capital = s->PlayerCapital();
  s->MapSprite->SetVisible(false);
  s->ShowThinkingArea(capital->Index);
  EXPECT_TRUE(s->MiniMapSprite->Visible);
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "map_thinking.png", g.h->form->Screen.Buffer));
  s->MiniMapSprite->SetVisible(false);
  s->MapSprite->SetVisible(true);
  SelMoveRange = 300;
  SelDomainMask = 1;
  s->ShowReachableAreas(capital->Index);
  EXPECT_TRUE(s->OverlaySprite->Visible);
  const TABitmap& overlay = *s->OverlaySprite->Image;
  long white = 0;
  for (int y = 0; y < overlay.Height(); ++y)
    for (int x = 0; x < overlay.Width(); ++x) white += (overlay.Row32(y)[x] & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 1000) << "the areas in reach are filled white";
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "map_reach.png", g.h->form->Screen.Buffer));
}
