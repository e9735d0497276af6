// The opening scene of the sample game as the player sees it (the
// background, its caption and the speaker's standing picture), and the
// system flags written by a main script, which outlive the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleGame.h"
#include "framework/ConfigFile.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"

namespace fs = std::filesystem;

TEST(SceneOpening, ScreenshotOfTheGermanOpening) {
  SampleGame g;
  g.NewGame(1);
  auto standingIn = [&] {
    TAdvMode* a = g.Slg() ? g.Slg()->AdvChild : nullptr;
    if (!a || g.Current() != a || !a->StandingSprites[0]) return false;
    TModeSprite* s = a->StandingSprites[0];
    return AdvScene.Standing[0] == 1000 && s->Visible && !s->Fading && !s->Moving && s->X == 0;
  };
  ASSERT_TRUE(g.RunUntil(standingIn));
  g.Frame();
  TAdvMode* adv = g.Slg()->AdvChild;
  EXPECT_EQ(AdvScene.Background, 1);
  EXPECT_TRUE(adv->BackgroundSprite->Visible);
  const TABitmap& screen = g.h->form->Screen.Buffer;
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "scene_opening.png", screen));
  // the officer's field-grey tunic in the middle, the caption's white at the top left
  uint8_t r, gr, b;
  screen.GetPixelRGB(470, 440, r, gr, b);
  EXPECT_NEAR(r, 92, 16);
  EXPECT_NEAR(gr, 100, 16);
  EXPECT_NEAR(b, 84, 16);
  int white = 0;
  for (int y = 40; y < 64; ++y)
    for (int x = 40; x < 300; ++x) {
      screen.GetPixelRGB(x, y, r, gr, b);
      white += r > 240 && gr > 240 && b > 240 ? 1 : 0;
    }
  EXPECT_GT(white, 100);
}

TEST(SceneOpening, SystemFlagsWrittenByTheMainScriptStayInTheConfiguration) {
  SampleGame g;
  fs::create_directories("text");
  std::ofstream("text/mainscr.txt", std::ios::binary)
      << "SET #40 = 77\nSETSYSFLAG 2 #40\nGETSYSFLAG #41 2\nSETSYSFLAG 12 5\nRETURN2TITLE\n";
  ConfigData.SysFlags[2] = 0;
  const TConfigData before = ConfigData;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->AdvChild && GameVars[41] == 77; }));
  EXPECT_EQ(ConfigData.SysFlags[2], 77);
  TConfigData expected = before;
  expected.SysFlags[2] = 77;
  EXPECT_EQ(std::memcmp(&expected, &ConfigData, sizeof ConfigData), 0);  // flag 12 is refused
  ConfigData.SysFlags[2] = 0;
}
