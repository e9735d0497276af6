#include <gtest/gtest.h>

#include <algorithm>

#include "FrontHarness.h"
#include "framework/ButtonSprite.h"
#include "framework/ConfigFile.h"
#include "framework/StgLoaders.h"
#include "frontend/SaveLoad.h"
#include "frontend/Title.h"
#include "platform/ImageWrite.h"
#include "rules/records/ScriptRecords.h"

namespace {

TTitleMode* OpenTitle(FrontGame& g) {
  EXPECT_TRUE(g.Until(
      [&] { return g.Current()->Name == "TitleMode" && g.Current()->State != 1 && g.Current()->State != 13; }, 20));
  return static_cast<TTitleMode*>(g.Current());
}

// The title with its menu, the logos skipped.
TTitleMode* TitleMenu(FrontGame& g) {
  TTitleMode* t = OpenTitle(g);
  g.h->Key(vk::Escape);
  EXPECT_TRUE(g.Until([&] { return t->State == 2; }, 20));
  return t;
}

bool SamePicture(const TABitmap& a, const std::string& name) {
  TStgBitmap b;
  b.LoadFromStg(name);
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if ((a.Row32(y)[x] & 0xFFFFFFu) != (b.Row32(y)[x] & 0xFFFFFFu)) return false;
  return true;
}

}  // namespace

// The first visit on a test clock: fade-in, holds, three cross-fades of 26
// steps each at least 50 ms apart, then the menu with music 1.
TEST(Title, LogoSequenceOnTheTickClock) {
  FrontGame g;
  g.EffectsOn();
  TTitleMode* t = OpenTitle(g);
  ASSERT_EQ(t->State, 3);
  const uint32_t built = t->Background->TweenStart;
  // the hold starts, and every blend step, by logo
  struct Fade {
    uint32_t holdStart = 0;
    std::vector<uint32_t> steps;
    int lastWeight = 0;
  };
  std::vector<Fade> fades;
  int lastState = t->State, lastWeight = 0;
  ASSERT_TRUE(g.Until(
      [&] {
        const uint32_t now = g.h->clock.Now() - built;
        if (t->State == 11 && lastState != 11) fades.push_back({now, {}, 0});
        if (t->Weight > lastWeight && !fades.empty()) {
          fades.back().steps.push_back(now);
          fades.back().lastWeight = t->Weight;
        }
        lastState = t->State;
        lastWeight = t->Weight;
        return t->State == 2;
      },
      3000, 10));
  ASSERT_EQ(fades.size(), 3u);
  // the first logo holds once it has faded in over 1000 ms
  EXPECT_GE(fades[0].holdStart, 1000u);
  EXPECT_LT(fades[0].holdStart, 1030u);
  for (std::size_t logo = 0; logo < 3; ++logo) {
    const Fade& f = fades[logo];
    ASSERT_EQ(f.steps.size(), 26u) << "logo " << logo;
    EXPECT_EQ(f.lastWeight, 104);
    for (std::size_t i = 1; i < f.steps.size(); ++i) EXPECT_GT(f.steps[i] - f.steps[i - 1], 50u);
    const uint32_t hold = LogoTable[logo].HoldMs;
    EXPECT_GT(f.steps.front() - f.holdStart, hold) << "logo " << logo;
    EXPECT_LT(f.steps.front() - f.holdStart, hold + 80) << "logo " << logo;
  }
  EXPECT_EQ(g.form().TitleShown, 1);
  EXPECT_EQ(g.form().bgm.back(), 1);
  // the cross-fades' rounding leaves no trace of the last logo on the title
  EXPECT_TRUE(SamePicture(*t->Background->Image, "title.jpg"));
  g.Frames(40);  // the menu fades in over 500 ms
  for (TButtonSprite* b : t->Buttons) EXPECT_EQ(b->Opacity, 255);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "title_after_logos.png", g.form().Screen.Buffer));
}

TEST(Title, EscapeSkipsTheLogosOnlyWhileFadingOrHolding) {
  FrontGame g;
  g.EffectsOn();
  TTitleMode* t = OpenTitle(g);
  // clicks before the menu shows do nothing: the buttons have no handler yet
  EXPECT_FALSE(t->Buttons[0]->OnClick);
  ASSERT_TRUE(g.Until([&] { return t->State == 12; }, 500));
  g.h->Key(vk::Escape);
  g.Frames(1);
  EXPECT_TRUE(t->State == 12 || t->State == 13) << "a cross-fade runs on";
  ASSERT_TRUE(g.Until([&] { return t->State == 11; }, 500));
  g.h->Key(vk::Escape);
  g.Frames(3);
  EXPECT_EQ(t->State, 2);
  EXPECT_TRUE(SamePicture(*t->Background->Image, "title.jpg"));
  EXPECT_EQ(g.form().TitleShown, 1);
}

TEST(Title, MenuButtonsAndTheirResults) {
  FrontGame g;
  TTitleMode* t = TitleMenu(g);
  ASSERT_EQ(t->State, 2);
  // options, then closing them: back to the idle menu with music 1
  g.form().se.clear();
  g.Click(t->Buttons[3]);
  ASSERT_EQ(g.Current()->Name, "ConfigMode");
  EXPECT_EQ(g.form().se, std::vector<int>{102});
  EXPECT_EQ(t->State, -1);
  g.Frames(1);
  g.form().bgm.clear();
  g.RightClick();
  g.Frames(2);
  EXPECT_EQ(g.Current(), t);
  EXPECT_EQ(t->State, 2);
  // closing the options applies the configuration first, which may stop the music
  ASSERT_FALSE(g.form().bgm.empty());
  EXPECT_EQ(g.form().bgm.back(), 1);
  // the gallery stops the music; closed, the title plays it again
  g.Click(t->Buttons[2]);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "gALLERYMode" && g.Current()->State == 2; }, 10));
  EXPECT_EQ(t->State, -1);
  EXPECT_EQ(g.form().bgm.back(), 0);
  g.RightClick();
  g.Frames(2);
  EXPECT_EQ(t->State, 2);
  EXPECT_EQ(g.form().bgm.back(), 1);
  // load: the screen in its load form; closed without a choice
  SaveMode = 1;
  g.Click(t->Buttons[1]);
  ASSERT_EQ(g.Current()->Name, "SaveLoadMode");
  EXPECT_EQ(SaveMode, 0);
  g.Frames(1);
  g.RightClick();
  g.Frames(2);
  EXPECT_EQ(t->State, 2);
  // quit plays no click and hands 4 to the root
  g.form().se.clear();
  LoadedFromSave = 3;
  g.Click(t->Buttons[4]);
  EXPECT_TRUE(g.form().se.empty());
  EXPECT_EQ(LoadedFromSave, 0);
  EXPECT_EQ(g.form().RootMode->Result, 4);
  g.Frames(3);
  EXPECT_TRUE(g.form().Closed());
}

TEST(Title, NewGameAndALaterVisitWithoutLogos) {
  FrontGame g;
  TTitleMode* t = TitleMenu(g);
  ASSERT_EQ(t->State, 2);
  g.form().se.clear();
  g.Click(t->Buttons[0]);
  EXPECT_EQ(g.form().se, std::vector<int>{102});
  EXPECT_EQ(g.form().RootMode->Result, 0);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "SelHeadTutor"; }, 10));
  EXPECT_EQ(g.form().bgm.back(), 0);  // the title stopped its music
  g.Frames(1);
  g.RightClick();  // cancelled: the title again, at once with its menu
  t = OpenTitle(g);
  g.Frames(2);
  EXPECT_EQ(t->State, 2);
  EXPECT_TRUE(t->Buttons[0]->OnClick);
}
