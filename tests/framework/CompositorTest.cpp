// What a paint composes and hands to the window: nothing when the window
// shows the picture already, everything when the window system asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/Compositor.h"
#include "framework/Mode.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/Window.h"

namespace {
void Fill(TABitmap& b, uint32_t px) { std::fill_n(b.Row32(0), static_cast<std::size_t>(b.Width()) * b.Height(), px); }

// A screen over a mode with a full-screen picture and a small sprite on it;
// the window is not opened, only its picture is kept.
struct Screen {
  TModeForm form{nullptr};
  TPlatformWindow window;
  TABitmap back{800, 600}, dot{10, 10};
  TMode* mode = new TMode(form.RootMode);
  TModeSprite* backSprite;
  TModeSprite* dotSprite;
  Screen() {
    Fill(back, 0x00204060u);
    Fill(dot, 0x00FF0000u);
    backSprite = mode->NewSprite(&back, 0, 0, 0, 255, true, true);
    dotSprite = mode->NewSprite(&dot, 100, 100, 1, 255, false, true);
  }
  TABmpSprite& scr() { return form.Screen; }
  // Composed and presented by one paint.
  std::pair<uint64_t, uint64_t> Paint() {
    const uint64_t c = scr().ComposedFrames, p = scr().PresentedFrames;
    scr().Paint(&window);
    return {scr().ComposedFrames - c, scr().PresentedFrames - p};
  }
};
using Counts = std::pair<uint64_t, uint64_t>;
}  // namespace

TEST(Compositor, APictureTheWindowShowsIsNeitherComposedNorPresentedAgain) {
  Screen s;
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  EXPECT_EQ(s.Paint(), Counts(0, 0));  // nothing marked
  // marked, but every pixel as shown: composed to find out, not presented
  s.scr().Dirty = 1;
  EXPECT_EQ(s.Paint(), Counts(1, 0));
  s.dotSprite->SetVisible(false);
  s.dotSprite->SetVisible(true);
  EXPECT_EQ(s.Paint(), Counts(1, 0));
  s.dotSprite->SetX(200);
  s.dotSprite->SetVisible(true);
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  EXPECT_EQ(s.window.Shown().ScanLine(100)[4 * 200 + 2], 0xFF);
  // the window system asks: composed and presented however unchanged
  s.scr().Repaint();
  EXPECT_EQ(s.Paint(), Counts(1, 1));
}

TEST(Compositor, HandingTheScreenOverAndBackMarksNothingWhenThePictureStays) {
  Screen s;
  s.Paint();
  // a child whose one picture is a copy of the screen, as a scene over the map
  TABitmap copy;
  s.scr().CopyTo(copy);
  auto* child = new TMode(s.mode);
  TModeSprite* bottom = child->NewSprite(&copy, 0, 0, -1, 255, false, true);
  TModeSprite* hidden = child->NewSprite(&s.dot, 0, 0, 1, 255, false, false);
  EXPECT_EQ(s.Paint(), Counts(0, 0));
  // the child changes its hidden sprite as it hands back: nothing of it is shown
  child->Suspend();
  hidden->SetVisible(false);
  child->MarkChanged();
  EXPECT_EQ(s.Paint(), Counts(0, 0));
  child->Resume();
  EXPECT_EQ(s.Paint(), Counts(0, 0));  // its changes were to what it shows not
  // a change made to the parent meanwhile is composed once it is back
  s.dotSprite->SetX(300);
  s.dotSprite->SetVisible(true);
  EXPECT_EQ(s.Paint(), Counts(0, 0));  // the child's picture hides it
  child->Suspend();
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  EXPECT_EQ(s.window.Shown().ScanLine(100)[4 * 300 + 2], 0xFF);
  // the child's picture now differs from the window's: composed when it changes
  child->Resume();
  bottom->SetVisible(true);
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  // handed back unmarked, the parent's own picture is shown again
  child->Suspend();
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  EXPECT_EQ(s.window.Shown().ScanLine(100)[4 * 300 + 2], 0xFF);
}

// The clear is left out under an opaque picture over the whole screen: the
// composed pixels are those of a compose that clears first.
TEST(Compositor, TheClearIsLeftOutOnlyWhereNothingOfItShows) {
  struct Case {
    const char* what;
    int x, w, opacity;
    bool keyed, alpha, visible, covers;
  } cases[] = {
      {"opaque over the screen", 0, 800, 255, false, false, true, true},
      {"wider, shifted left", -5, 810, 255, false, false, true, true},
      {"key-transparent", 0, 800, 255, true, false, true, false},
      {"blended", 0, 800, 200, false, false, true, false},
      {"per-pixel alpha", 0, 800, 255, false, true, true, false},
      {"one column short", 1, 800, 255, false, false, true, false},
      {"hidden", 0, 800, 255, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TModeForm form(nullptr);
    TStgBitmap pic;
    pic.SetSize(c.w, 600);
    Fill(pic, 0x80336699u);
    pic.Row32(0)[10] = 0x0000FF00u;  // a key-colour pixel
    pic.HasAlpha = c.alpha;
    TABitmap dot(4, 4);
    Fill(dot, 0x00FFFFFFu);
    auto* mode = new TMode(form.RootMode);
    TModeSprite* s = mode->NewSprite(&pic, c.x, 0, 0, c.opacity, c.keyed, c.visible);
    mode->NewSprite(&dot, 8, 0, 1, 255, false, true);
    EXPECT_EQ(s->Covers(800, 600), c.covers);
    TABitmap expected(800, 600);
    Fill(expected, 0);
    mode->DrawSprites(expected);
    Fill(form.Screen.Buffer, 0xDEADBEEFu);
    form.Screen.Compose();
    EXPECT_TRUE(std::equal(expected.Bits(), expected.Bits() + 4 * 800 * 600, form.Screen.Buffer.Bits()));
  }
}

// A sprite's picture loaded anew in place with another size keeps its old
// rectangle until it is placed again: what the window shows is still what a
// compose that clears first draws, and nothing is read past the picture.
TEST(Compositor, APictureThatShrankUnderItsSpriteIsComposedAsDrawn) {
  struct Case {
    const char* what;
    bool keyedTop;
  } cases[] = {{"the full-screen picture shrinks", false}, {"a key-colour sprite over it shrinks", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    s.backSprite->Transparent = 0;
    s.dotSprite->Visible = 0;
    TABitmap key(40, 40);
    Fill(key, 0x0000FF00u);
    s.mode->NewSprite(&key, 50, 50, 2, 255, true, true);
    s.Paint();
    if (c.keyedTop) key.SetSize(2, 2);
    else s.back.SetSize(400, 300);
    s.mode->MarkChanged();
    s.Paint();
    TABitmap expected(800, 600);
    Fill(expected, 0);
    s.mode->DrawSprites(expected);
    EXPECT_TRUE(std::equal(expected.Bits(), expected.Bits() + 4 * 800 * 600, s.window.Shown().Bits()));
  }
}
