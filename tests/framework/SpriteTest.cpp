#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/ImageList.h"
#include "framework/Mode.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/SpriteHint.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "platform/Tick.h"
#include "platform/Window.h"

namespace {

// Effects on: a form made by an earlier test may have applied a configuration
// with them off.
struct Stage {
  uint8_t effectsOn = (SkipEffects = 0);
  TTestClock clock{0xFFFFFF00u};  // close to the 32-bit wrap on purpose
  TModeForm form{nullptr};
  TMode* mode = new TMode(form.RootMode);
  TABitmap pic{10, 10};
  TModeSprite* s = mode->NewSprite(&pic, 0, 0, 0, 255, false, true);
  void Step(uint32_t ms) {
    clock.Advance(ms);
    s->Update();
  }
};

}  // namespace

TEST(Tweens, FadeAndMoveEndOnTimeAcrossTheTickWrap) {
  Stage st;
  int moveEnds = 0;
  st.s->OnMoveEnd = [&](TObject*) { ++moveEnds; };
  st.s->FadeTo(0, 200, 400);
  st.s->MoveTo(100, -40, 400);
  st.Step(200);
  EXPECT_EQ(st.s->Opacity, 100);
  EXPECT_EQ(st.s->X, 50);
  EXPECT_EQ(st.s->Y, -20);
  EXPECT_EQ(st.s->SrcY, 20);
  EXPECT_EQ(st.s->DrawH, 0);
  EXPECT_EQ(st.form.Screen.Animating, 1);
  st.Step(200);  // exactly the duration: not yet past
  EXPECT_TRUE(st.s->Fading);
  st.Step(1);
  EXPECT_FALSE(st.s->Fading);
  EXPECT_FALSE(st.s->Moving);
  EXPECT_EQ(st.s->Opacity, 200);
  EXPECT_EQ(st.s->X, 100);
  EXPECT_EQ(moveEnds, 1);
  EXPECT_EQ(st.form.Screen.Animating, 0);
}

TEST(Tweens, ZeroMillisecondTweensEndAtOnce) {
  Stage st;
  TABitmap next(10, 10);
  int ends = 0;
  st.s->OnCrossFadeEnd = [&](TObject*) { ++ends; };
  st.s->CrossFadeBitmap = &next;
  st.s->FadeTo(255, 0, 0);
  st.s->StartCrossFade(0, 255, 0);
  st.Step(0);
  EXPECT_EQ(st.s->Opacity, 0);
  EXPECT_FALSE(st.s->Fading);
  EXPECT_EQ(ends, 1);
  // a move of 0 ms counts as 1 ms (and, sharing the clock, restarts any other tween)
  st.s->MoveTo(7, 7, 0);
  st.Step(0);
  EXPECT_TRUE(st.s->Moving);
  st.Step(2);
  EXPECT_EQ(st.s->X, 7);
}

TEST(Tweens, CrossFadeAndRuleEndFiftyMillisecondsLate) {
  Stage st;
  TABitmap next(10, 10);
  TBitmap rule;
  rule.SetPixelFormat(TPixelFormat::pf8bit);
  rule.Resize(800, 600);
  st.s->CrossFadeBitmap = &next;
  st.s->RuleImage = &rule;
  int fades = 0, rules = 0;
  st.s->OnCrossFadeEnd = [&](TObject*) { ++fades; };
  st.s->OnTransitionEnd = [&](TObject*) { ++rules; };
  st.s->StartCrossFade(0, 255, 100);
  st.s->StartRuleTransition(0, 255, 100);
  st.Step(150);
  EXPECT_EQ(fades + rules, 0);
  EXPECT_EQ(st.s->Level, 255);
  st.Step(1);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(rules, 1);
  EXPECT_EQ(st.s->Image, &next);
}

// Cross-fades and wipes run 50 ms past their duration; the level stays between
// its two ends, and inside 0..255, all the way.
TEST(Tweens, LevelsStayBetweenTheirEndsPastTheDuration) {
  struct Case { int from, to; } cases[] = {{255, 0}, {200, 40}, {0, 200}, {0, 300}, {-40, 100}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    int lo = std::clamp(std::min(c.from, c.to), 0, 255), hi = std::clamp(std::max(c.from, c.to), 0, 255);
    for (bool wipe : {false, true}) {
      Stage st;
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) st.pic.Row32(y)[x] = 0x64646464u;  // 100 in each byte
      TABitmap next(10, 10);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) next.Row32(y)[x] = 0xC8C8C8C8u;  // 200
      TBitmap rule;
      rule.SetPixelFormat(TPixelFormat::pf8bit);
      rule.Resize(800, 600);
      st.s->CrossFadeBitmap = &next;
      st.s->RuleImage = &rule;
      if (wipe) st.s->StartRuleTransition(c.from, c.to, 100);
      else st.s->StartCrossFade(c.from, c.to, 100);
      for (uint32_t step : {0u, 50u, 50u, 10u, 20u, 19u}) {  // up to 149 ms: still running
        st.Step(step);
        ASSERT_TRUE(st.s->CrossFading || st.s->RuleTransition);
        ASSERT_GE(st.s->Level, lo);
        ASSERT_LE(st.s->Level, hi);
        for (int k = 0; k < 4; ++k) {
          uint8_t b = st.s->Image->ScanLine(9)[4 * 9 + k];
          ASSERT_TRUE(b >= 100 && b <= 200) << "byte " << k << " is " << int(b);
        }
      }
      EXPECT_EQ(st.s->Level, std::clamp(c.to, 0, 255));
    }
  }
}

// A move painted again long after it should have ended: its last intermediate
// position is the end point, not an extrapolation that wraps around the
// coordinate range (here to just below the largest x).
TEST(Tweens, LongGapBetweenPaintsEndsTheMoveOnItsEndPoint) {
  Stage st;
  st.s->MoveTo(1000, 0, 1);
  st.Step(152471339);  // about 42 hours
  EXPECT_FALSE(st.s->Moving);
  EXPECT_EQ(st.s->X, 1000);
}

TEST(Tweens, SkipEffectsEndsAllButTheBlink) {
  Stage st;
  SkipEffects = 1;
  TABitmap next(10, 10);
  st.s->CrossFadeBitmap = &next;
  int blinkEnds = 0;
  st.s->OnBlinkEnd = [&](TObject*) { ++blinkEnds; };
  st.s->FadeTo(0, 99, 5000);
  st.s->MoveTo(30, 40, 5000);
  st.s->StartBlink(100, 1000);
  st.Step(1);
  EXPECT_EQ(st.s->Opacity, 99);
  EXPECT_EQ(st.s->X, 30);
  EXPECT_TRUE(st.s->Blinking);
  SkipEffects = 0;
  // without a pressed picture the blink hides and shows the sprite in turns
  int hidden = 0;
  for (int i = 0; i < 20; ++i) {
    st.Step(60);
    hidden += !st.s->Visible;
  }
  EXPECT_GT(hidden, 0);
  EXPECT_EQ(blinkEnds, 1);
  EXPECT_TRUE(st.s->Visible);
}

TEST(Tweens, BlinkWithPressedPictureNeverHides) {
  Stage st;
  TABitmap pressed(10, 10);
  st.s->PressedImage = &pressed;
  st.s->StartBlink(50, 300);
  EXPECT_EQ(st.form.Screen.Animating, 1);
  int flashes = 0;
  for (int i = 0; i < 10; ++i) {
    st.Step(40);
    EXPECT_TRUE(st.s->Visible);
    flashes += st.s->Image == &pressed;
  }
  EXPECT_GT(flashes, 0);
  EXPECT_EQ(st.s->Image, &st.pic);
}

TEST(Sprites, PartlyOffScreenDrawRectangle) {
  Stage st;
  TABitmap wide(100, 10);
  st.s->SetImage(&wide);
  st.s->SetX(-30);
  EXPECT_EQ(st.s->DrawX, 0);
  EXPECT_EQ(st.s->SrcX, 30);
  EXPECT_EQ(st.s->DrawW, 70);
  st.s->SetX(780);
  EXPECT_EQ(st.s->DrawW, 20);
  EXPECT_EQ(st.s->SrcX, 0);
}

TEST(Sprites, HintBoxSplitsAtCharacterBoundaries) {
  // 19 ASCII bytes then a double-byte character: the first line stops before it
  std::string text = std::string(19, 'a') + "\x83\x5C" + "bc";
  auto [l1, l2] = SplitHintLines(text);
  EXPECT_EQ(l1, std::string(19, 'a'));
  EXPECT_EQ(l2, "\x83\x5C" "bc");
  auto [s1, s2] = SplitHintLines("");
  EXPECT_TRUE(s1.empty() && s2.empty());
}

// The hint's font is ten pixels to the em, the size the form's font draws at
// height 10: five full-width characters fill 50 pixels, so kanji keep their
// strokes. A line that would not fit the box is drawn smaller, whole: a
// line-up tag's widest hint (three-digit values) keeps its last value.
TEST(Sprites, HintBoxTextIsTenPixelsToTheEmAndFits) {
  struct {
    const char* text;
    int rightFrom, rightTo;  // the first line's last inked column
  } cases[] = {
      {"産産産産産　　　　　兵器を生産する", 49, 52},
      {"戦闘機　 防 12 避 45 30/ 20/ 10/  5/  0", 80, 93},
      {"戦闘機　 防 12 避 45120/100/ 80/ 40/ 30", 70, 93},
      {"駆逐戦車 防100 避100100/100/100/100/100", 70, 93},
  };
  TABitmap box(96, 24);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RenderHintBox(box, Utf8ToSjis(c.text));
    int right[2] = {0, 0};  // each line's last inked column
    for (int y = 1; y < 23; ++y)
      for (int x = 1; x < 95; ++x)
        if ((box.Row32(y)[x] & 0xFFFFFF) != 0xFFFFFFu) right[y >= 12] = std::max(right[y >= 12], x);
    EXPECT_GE(right[0], c.rightFrom);
    EXPECT_LE(right[0], c.rightTo);
    EXPECT_LE(right[1], 93) << "the second line runs into the frame";
    if (c.rightFrom == 49) EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "hint_box.png", box));
  }
}

TEST(Sprites, HintBoxStaysOnScreen) {
  TModeForm form(nullptr);
  TABitmap hintPic(96, 24), pic(10, 10);
  form.HintSprite = form.RootMode->NewSprite(&hintPic, 0, 0, 1000, 255, true, false);
  TMode* m = new TMode(form.RootMode);
  auto* s = m->NewSprite(&pic, 780, 100, 0, 255, false, true);
  s->Hint = "hint";
  form.HandleMouseMove(&form, 0, 785, 105);
  form.UpdateHover();
  EXPECT_TRUE(form.HintSprite->Visible);
  EXPECT_EQ(form.HintSprite->X, 704);
  EXPECT_EQ(form.HintSprite->Y, 110);
  EXPECT_EQ(hintPic.Row32(0)[0] & 0xFFFFFF, 0u);      // frame
  EXPECT_EQ(hintPic.Row32(20)[90] & 0xFFFFFF, 0xFFFFFFu);  // white inside
  int inked = 0;
  for (int y = 2; y < 12; ++y)
    for (int x = 2; x < 30; ++x) inked += (hintPic.Row32(y)[x] & 0xFFFFFF) != 0xFFFFFFu;
  EXPECT_GT(inked, 0);  // the text
  form.HandleMouseMove(&form, 0, 300, 300);
  form.UpdateHover();
  EXPECT_FALSE(form.HintSprite->Visible);
}

TEST(Compositor, GatingTable) {
  struct Case { int enabled, always, dirty, animating; bool paints; } cases[] = {
      {1, 1, 0, 0, true}, {1, 0, 1, 0, true}, {1, 0, 0, 1, true},
      {1, 0, 0, 0, false}, {0, 1, 1, 1, false}};
  for (auto c : cases) {
    TABmpSprite scr;
    scr.Enabled = c.enabled;
    scr.AlwaysRedraw = c.always;
    scr.Dirty = c.dirty;
    scr.Animating = c.animating;
    EXPECT_EQ(scr.Paint(nullptr), c.paints);
    if (c.paints) {
      EXPECT_EQ(scr.Dirty, 0);
      EXPECT_EQ(scr.Animating, c.animating);  // only tweens clear it
    }
  }
}

TEST(Compositor, FrozenShowsBackColourAndOffsetKeepsTheUncoveredStrip) {
  TModeForm form(nullptr);
  TPlatformWindow window;  // not opened: only its picture is kept
  TABitmap pic(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) pic.Row32(y)[x] = 0x00112233u;
  form.RootMode->NewSprite(&pic, 0, 0, 0, 255, false, true);
  form.Screen.Paint(&window);
  EXPECT_EQ(window.Shown().ScanLine(300)[0], 0x33);
  form.Screen.BackColour = RGB(10, 20, 30);
  form.Screen.Frozen = 1;
  form.Screen.DrawOffsetX = 4;
  form.Screen.DrawOffsetY = -3;
  form.Screen.Dirty = 1;
  form.Screen.Paint(&window);
  const uint8_t* strip = window.Shown().ScanLine(300);
  EXPECT_EQ(strip[0], 0x33);            // column 0..3 uncovered: as before
  EXPECT_EQ(strip[4 * 4 + 0], 30);      // blue of the back colour
  EXPECT_EQ(strip[4 * 4 + 2], 10);      // red
  EXPECT_EQ(window.Shown().ScanLine(599)[4 * 10], 0x33);  // the last 3 rows uncovered
  TABitmap copy;
  form.Screen.CopyTo(copy);
  EXPECT_EQ(copy.Width(), 800);
  EXPECT_EQ(copy.ScanLine(0)[2], 10);
}

TEST(ImageList, CellCuttingOfAFourByTwoSheet) {
  TABitmap sheet(8, 4);  // 4 x 2 cells of 2 x 2, each filled with its number
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) sheet.Row32(y)[x] = static_cast<uint32_t>((y / 2) * 4 + x / 2);
  TSprImageList list;
  for (int i = 0; i < 8; ++i) list.Append(std::make_unique<TABitmap>(1, 1));
  list.CutCellsInto(0, sheet, 4, 2);
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(list.GetImage(i)->Width(), 2);
    EXPECT_EQ(list.GetImage(i)->Row32(1)[1], static_cast<uint32_t>(i));
  }
  TABitmap cell;
  CopyCell(sheet, 0, 0, 0, cell);  // 0 columns and rows count as 1
  EXPECT_EQ(cell.Width(), 8);
  EXPECT_EQ(cell.Row32(3)[7], 7u);
  // a cell outside the sheet copies nothing: the target stays as it was
  for (int outside : {8, 99, -1}) {
    SCOPED_TRACE(outside);
    TABitmap kept(3, 1);
    kept.Row32(0)[2] = 0xABCDEFu;
    CopyCell(sheet, 4, 2, outside, kept);
    ASSERT_EQ(kept.Width(), 3);
    EXPECT_EQ(kept.Height(), 1);
    EXPECT_EQ(kept.Row32(0)[2], 0xABCDEFu);
  }
}

TEST(ImageList, SheetNarrowerThanItsColumnsGivesEmptyCells) {
  TABitmap sheet(3, 2);  // three pixels cut into four columns: each cell 0 wide
  TABitmap cell(2, 2);
  CopyCell(sheet, 4, 1, 1, cell);
  EXPECT_EQ(cell.Width(), 0);
  EXPECT_EQ(cell.Height(), 2);
  EXPECT_FALSE(HasPixels(cell));
  TSprImageList list;
  for (int i = 0; i < 4; ++i) list.Append(std::make_unique<TABitmap>(1, 1));
  list.CutCellsInto(0, sheet, 4, 1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(HasPixels(*list.GetImage(i)));
}
