// The opening of a new game as the player reads it: Space through the first
// messages, then the line with ruby typed into the message window, caught
// half-typed and complete.
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleGame.h"
#include "adventure/AdvMode.h"
#include "adventure/MsgRender.h"
#include "framework/ConfigFile.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "rules/records/ScriptRecords.h"

namespace fs = std::filesystem;

TEST(MsgScene, TheOpeningTypesALineWithRubyIntoTheMessageWindow) {
  SampleGame g;
  ConfigData.TextSpeed = 1;
  ConfigData.Effects = 1;
  g.NewGame(1);
  TAdvMode* adv = nullptr;
  bool halfShot = false, done = false;
  const fs::path dir(TAVRIN_BINARY_DIR);
  for (int i = 0; i < 20000 && !done; ++i) {
    g.h->clock.Advance(16);
    const bool framed = g.h->form->ProcessOne() == TMainForm::TPass::Frame;
    adv = g.Slg() ? g.Slg()->AdvChild : nullptr;
    if (!framed || !adv || g.Current() != adv || !adv->MessageShown()) continue;
    const TYcriptOperation* op = adv->Engine->CurrentOp;
    if (op->Line.Token(1) != "1003") {
      if (g.h->window.PostedCount() == 0) g.h->Key(vk::Space);
      continue;
    }
    if (!halfShot && MsgCursor.CharIndex >= 40) {
      g.h->Frames(1);
      EXPECT_TRUE(WritePng(dir / "message_typing.png", g.h->form->Screen.Buffer));
      halfShot = true;
    }
    done = op->StepNo == 998;
  }
  ASSERT_TRUE(done);
  EXPECT_TRUE(halfShot);
  g.h->Frames(2);
  const TABitmap& screen = g.h->form->Screen.Buffer;
  EXPECT_TRUE(WritePng(dir / "message_ruby.png", screen));
  // white text on the frame, both lines, and the ruby above the second
  auto whiteIn = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 38; x < 660; ++x) n += (screen.Row32(y)[x] & 0xFFFFFF) == 0xFFFFFF;
    return n;
  };
  const int top = adv->FrameSprite->Y;
  EXPECT_GT(whiteIn(top + 18, top + 42), 200);
  EXPECT_GT(whiteIn(top + 50, top + 74), 200);
  EXPECT_GT(whiteIn(top + 44, top + 52), 10);
  EXPECT_EQ(adv->BacklogLines.Count(), 4);  // two narration pages, the first line and this one

  // back one page: the line before in the backlog's colour, which stands out
  // from the window as the white text does
  adv->BacklogBack();
  for (int i = 0; i < 20 && !BacklogMode; ++i) g.h->Frames(1);
  ASSERT_EQ(BacklogMode, 1);
  g.h->Frames(2);
  EXPECT_TRUE(WritePng(dir / "message_backlog.png", screen));
  const auto luma = [](uint32_t c) { return int((77 * ((c >> 16) & 0xFF) + 150 * ((c >> 8) & 0xFF) + 29 * (c & 0xFF)) >> 8); };
  const uint32_t want = (kBacklogTextColor & 0xFF) << 16 | (kBacklogTextColor & 0xFF00) | (kBacklogTextColor >> 16 & 0xFF);
  int lit = 0;
  for (int y = top + 18; y < top + 74; ++y)
    for (int x = 38; x < 660; ++x) lit += (screen.Row32(y)[x] & 0xFFFFFF) == want;
  EXPECT_GT(lit, 200);
  const int field = luma(screen.Row32(top + 100)[400]);
  EXPECT_GT(luma(want) - field, 90) << "the backlog's text on the window";
}
