/*
 * Builds a mode from pictures drawn in memory, runs it frame by frame in a form harness and checks
 * pixels of the picture that the window shows. The mode's constructor adds the background, the
 * buttons and the fading sprite; the frames then advance the fade. The finished screen is also
 * written as a PNG into the build folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FormHarness.h"
#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Globals.h"
#include "framework/Mode.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"

namespace {

// A small screen: a blue background, two buttons with a caption, a sprite fading in.
struct DemoMode : TMode {
  TABitmap *bg, *fade;
  TModeSprite* fader = nullptr;
  explicit DemoMode(TMode* owner) : TMode(owner) {
    Name = "DemoMode";
    auto b = std::make_unique<TABitmap>(800, 600);
    // The gradient adds at most 0x1F to the blue byte 0x60, giving 0x7F, so it never carries into
    // green.
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) b->Row32(y)[x] = 0x00203060u + ((y / 4) & 0x1F);
    // Images takes over the bitmap on the next line; the raw pointer stays usable because the
    // object itself does not move.
    bg = b.get();
    Images.Append(std::move(b));
    NewSprite(bg, 0, 0, 0, 255, false, true);
    for (int i = 0; i < 2; ++i) {
      auto pic = std::make_unique<TABitmap>(160, 40);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) pic->Row32(y)[x] = (x < 2 || y < 2 || x > 157 || y > 37) ? 0x00FFFFFFu : 0x00406080u;
      TFont f;
      f.Name = u8"ＭＳ ゴシック"_sj;
      f.Height = -20;
      f.Color = clWhite;
      DrawTextAA(*pic, 12, 10, f, i == 0 ? u8"新しいゲーム"_sj : u8"終了"_sj);
      auto* btn = new TButtonSprite;
      AddSpriteBmp(btn, pic.get(), 600, 354 + 40 * i, 1, 255, false, true);
      Images.Append(std::move(pic));
    }
    auto f = std::make_unique<TABitmap>(200, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) f->Row32(y)[x] = 0x00FF8000u;
    fade = f.get();
    Images.Append(std::move(f));
    fader = NewSprite(fade, 100, 100, 2, 0, false, true);
    fader->FadeTo(0, 255, 500);
  }
};

}  // namespace

TEST(Screenshot, HeadlessModeWithButtonsAndAFade) {
  FormHarness h;
  h.form->RootMode->State = 1000;  // keep the top-level flow out of the way
  // With effects skipped the fade would end at once, and the check for a half-way opacity would
  // fail.
  SkipEffects = 0;
  auto* m = new DemoMode(h.form->RootMode);
  h.Frames(2);
  EXPECT_LT(m->fader->Opacity, 255);
  EXPECT_EQ(h.form->Screen.Animating, 1);
  h.Frames(40);
  EXPECT_EQ(m->fader->Opacity, 255);
  const TBitmap& shown = h.window.Shown();
  // Pixel (150, 150) lies inside the sprite at 100..299. Byte 2 is red: 0xFF in the orange, but
  // 0x20 in the background.
  EXPECT_EQ(shown.ScanLine(150)[4 * 150 + 2], 0xFF);  // the faded sprite, now opaque orange
  // Pixel (601, 355) is (1, 1) within the first button at (600, 354), inside its two-pixel frame.
  EXPECT_EQ(shown.ScanLine(355)[4 * 601 + 0], 0xFF);  // a button's white frame
  auto out = std::filesystem::path(TAVRIN_BINARY_DIR) / "mode_demo.png";
  EXPECT_TRUE(WritePng(out, h.form->Screen.Buffer));
}
