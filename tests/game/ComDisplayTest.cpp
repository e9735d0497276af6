// The computer camps' thinking display on the sample game: the map gives way
// to the thinking picture, repainted onto the window area by area, unless
// Caps Lock is on; the map is back when they are done.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SampleGame.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"

namespace {
std::vector<uint8_t> Pixels(const TBitmap& b) {
  return {b.Bits(), b.Bits() + b.Stride() * static_cast<std::size_t>(b.Height())};
}
}  // namespace

TEST(ComDisplay, TheComputerPhaseRepaintsItsWorkUnlessCapsLockIsOn) {
  SampleGame g({"-auto"});
  g.NewGame(1);
  {
    CapsLockOn caps;
    // the computer phase is next, its message not yet handled
    ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 22 && g.Current() == g.Slg(); }));
  }
  TSLGMode* s = g.Slg();
  g.Frame();
  const TBitmap& shown = g.h->window.Shown();
  std::vector<uint8_t> before = Pixels(shown);
  {
    CapsLockOn caps;  // the player lets the computer hurry: nothing is painted
    s->ComProduction();
    EXPECT_EQ(Pixels(shown), before);
    s->ComThink();
    EXPECT_EQ(Pixels(shown), before);
  }
  SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() & ~KMOD_CAPS));
  s->ComProduction();
  // the last area's repaint is on the window: the mini-map in place of the map
  EXPECT_NE(Pixels(shown), before);
  EXPECT_FALSE(s->MiniMapSprite->Visible);
  EXPECT_TRUE(s->MapSprite->Visible);  // and the map back for the next frame
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "com_thinking.png", shown));
  const std::vector<uint8_t> thinking = Pixels(shown);
  g.Frame();
  EXPECT_NE(Pixels(shown), thinking);  // the map again
}
