// What a paint composes and hands to the window: nothing when the window
// shows the picture already, everything when the window system asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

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

// What shows the window's picture again is neither composed nor presented:
// a dialog with nothing of its own shown yet, its closing, a sprite drawn
// anew with the same pixels.
TEST(Compositor, NothingNewOnTheWindowIsComposed) {
  Screen s;
  s.Paint();
  auto* dialog = new TMode(s.mode);
  dialog->ShowParent = 1;
  dialog->NewSprite(&s.dot, 0, 0, 0, 255, false, false);
  EXPECT_EQ(s.Paint(), Counts(0, 0));
  dialog->Free();
  EXPECT_EQ(s.Paint(), Counts(0, 0));
  dialog = new TMode(s.mode);
  dialog->ShowParent = 1;
  dialog->NewSprite(&s.dot, 0, 0, 0, 255, false, true);
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  dialog->Free();
  EXPECT_EQ(s.Paint(), Counts(1, 1));
  TMode::TRedrawMemo memo;
  auto redraw = [&] {
    Fill(s.dot, 0x00FF0000u);
    s.mode->MarkChanged();
  };
  s.mode->RedrawSprite(*s.dotSprite, memo, {1}, redraw);
  EXPECT_EQ(s.Paint(), Counts(0, 0));
  s.mode->RedrawSprite(*s.dotSprite, memo, {2}, [&] {
    redraw();
    s.dotSprite->SetX(101);
  });
  EXPECT_EQ(s.Paint(), Counts(1, 1));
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

// Whatever changed, and however it was handed over, the window ends showing
// what a compose from scratch draws (and nothing is read past a picture).
TEST(Compositor, TheWindowShowsWhatAFreshComposeDraws) {
  struct Case {
    const char* what;
    std::function<void(Screen&, TABitmap&)> change;  // the bitmap is a spare 40 by 40
  };
  auto poke = [](TABitmap& b) { b.Row32(1)[1] = 0x00123456u; };
  auto opaqueUnder = [](Screen& s, TABitmap& key) {
    // the full-screen picture opaque, a sprite of key colour alone over it
    s.backSprite->Transparent = 0;
    s.dotSprite->SetVisible(false);
    Fill(key, 0x0000FF00u);
    s.mode->NewSprite(&key, 50, 50, 2, 255, true, true);
    s.Paint();
  };
  const Case cases[] = {
      {"a sprite's pixels changed in place", [&](Screen& s, TABitmap&) { poke(s.dot); s.mode->MarkChanged(); }},
      {"the back colour shows through",
       [&](Screen& s, TABitmap&) {
         s.scr().BackColour = RGB(1, 2, 3);
         s.back.Row32(0)[0] = 0x0000FF00u;
         s.scr().Dirty = 1;
       }},
      {"frozen", [&](Screen& s, TABitmap&) { s.scr().Frozen = 1; s.scr().Dirty = 1; }},
      {"a hint on the root",
       [&](Screen& s, TABitmap& b) { s.form.RootMode->NewSprite(&b, 0, 0, 5, 255, false, true); }},
      {"the parent changes under a child showing it",
       [&](Screen& s, TABitmap&) {
         (new TMode(s.mode))->ShowParent = 1;
         s.scr().Dirty = 1;
         s.Paint();
         s.dotSprite->SetX(400);
         s.dotSprite->SetVisible(true);
       }},
      {"a child over the whole screen freed",
       [&](Screen& s, TABitmap&) {
         auto* child = new TMode(s.mode);
         static TABitmap whole(800, 600);
         child->NewSprite(&whole, 0, 0, 0, 255, false, true);
         s.Paint();
         child->Free();
       }},
      {"the parent changed in place under a child, the child leaves",
       [&](Screen& s, TABitmap&) {
         auto* child = new TMode(s.mode);
         s.Paint();
         poke(s.dot);
         s.dotSprite->SetVisible(true);
         child->Suspend();
       }},
      {"a picture swapped",
       [&](Screen& s, TABitmap& b) { s.mode->SetSpriteImage(s.dotSprite, &b, 100, 100, 1, 255, false, true); }},
      {"a fade over at once", [&](Screen& s, TABitmap&) { s.dotSprite->FadeTo(255, 0, 0); s.scr().Dirty = 1; }},
      {"a dialog over the parent shows its picture, then closes",
       [&](Screen& s, TABitmap& b) {
         auto* dialog = new TMode(s.mode);
         dialog->ShowParent = 1;
         TModeSprite* shown = dialog->NewSprite(&b, 0, 0, 0, 255, false, false);
         s.Paint();
         shown->SetVisible(true);
         s.Paint();
         dialog->Free();
       }},
      {"a dialog drawing nothing over a parent that changes",
       [&](Screen& s, TABitmap&) {
         (new TMode(s.mode))->ShowParent = 1;
         s.Paint();
         poke(s.dot);
         s.mode->MarkChanged();
       }},
      {"redrawn in place with other pixels",
       [&](Screen& s, TABitmap& b) {
         TMode::TRedrawMemo memo;
         s.mode->RedrawSprite(*s.dotSprite, memo, {1}, [&] {
           poke(s.dot);
           s.mode->MarkChanged();
         });
         s.mode->RedrawSprite(*s.dotSprite, memo, {2}, [&] { s.dotSprite->SetImage(&b); });
       }},
      {"handed to a child and back after the hook drew over the screen",
       [&](Screen& s, TABitmap&) {
         auto* child = new TMode(s.mode);
         child->Suspend();
         s.Paint();
         s.dotSprite->SetX(300);
         s.scr().DrawOver(*s.mode);
         child->Resume();
         s.Paint();
         child->Suspend();
       }},
      // a picture loaded anew in place keeps its sprite's old rectangle until it is placed again
      {"the full-screen picture shrinks",
       [&](Screen& s, TABitmap& key) {
         opaqueUnder(s, key);
         s.back.SetSize(400, 300);
         s.mode->MarkChanged();
       }},
      {"the key-colour sprite over it shrinks",
       [&](Screen& s, TABitmap& key) {
         opaqueUnder(s, key);
         key.SetSize(2, 2);
         s.mode->MarkChanged();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    TABitmap spare(40, 40);
    Fill(spare, 0x000000FFu);
    s.Paint();
    c.change(s, spare);
    for (int i = 0; i < 2; ++i) s.Paint();
    TABmpSprite fresh;
    fresh.Mode = s.scr().Mode;
    fresh.BackColour = s.scr().BackColour;
    fresh.Frozen = s.scr().Frozen;
    fresh.Compose();
    EXPECT_TRUE(std::equal(fresh.Buffer.Bits(), fresh.Buffer.Bits() + 4 * 800 * 600, s.window.Shown().Bits()));
  }
}

// A picture over the whole screen is handed to the buffer, not copied, and
// what is drawn over it never reaches the picture; a scene's copy of the
// screen composes without a pixel moved.
TEST(Compositor, AWholeScreenPictureIsSharedWithTheBufferAndNeverWrittenThrough) {
  TModeForm form(nullptr);
  TABitmap& buffer = form.Screen.Buffer;
  TABitmap pic(800, 600), dot(10, 10);
  Fill(pic, 0x00204060u);
  Fill(dot, 0x00FF0000u);
  auto* mode = new TMode(form.RootMode);
  mode->NewSprite(&pic, 0, 0, 0, 255, false, true);
  TModeSprite* over = mode->NewSprite(&dot, 100, 100, 1, 255, false, false);
  form.Screen.Compose();
  EXPECT_TRUE(buffer.SharesPixels(pic));
  over->SetVisible(true);
  form.Screen.Compose();
  EXPECT_FALSE(buffer.SharesPixels(pic));
  EXPECT_EQ(buffer.Row32(100)[100], 0x00FF0000u);
  EXPECT_TRUE(std::all_of(pic.Row32(0), pic.Row32(0) + 800 * 600, [](uint32_t p) { return p == 0x00204060u; }));

  // the scene's bottom layer: the screen as it stands, drawn back onto it
  TABitmap copy;
  form.Screen.CopyTo(copy);
  auto* scene = new TMode(mode);
  scene->NewSprite(&copy, 0, 0, -1, 255, false, true);
  const uint8_t* pixels = std::as_const(buffer).Bits();
  form.Screen.Compose();
  EXPECT_EQ(std::as_const(buffer).Bits(), pixels);
  EXPECT_TRUE(buffer.SharesPixels(copy));
  EXPECT_EQ(std::as_const(buffer).Row32(100)[100], 0x00FF0000u);

  // a compose that clears most of the screen writes none of it into the copy
  TABitmap box(100, 100);
  Fill(box, 0x00010203u);
  auto* dialog = new TMode(scene);
  dialog->NewSprite(&box, 10, 10, 0, 255, false, true);
  form.Screen.Compose();
  EXPECT_EQ(std::as_const(buffer).Row32(10)[10], 0x00010203u);
  EXPECT_EQ(std::as_const(buffer).Row32(500)[500], PixelWord(form.Screen.BackColour));
  EXPECT_EQ(std::as_const(copy).Row32(100)[100], 0x00FF0000u);
  EXPECT_EQ(std::as_const(copy).Row32(10)[10], 0x00204060u);
}

namespace {
// Pictures for the compositions below, kept while their sprites are.
struct Pictures {
  std::vector<std::unique_ptr<TStgBitmap>> all;
  // Colours that tell every pixel apart; keyed ones with key pixels strewn
  // in; with alpha, transparencies of every kind.
  TABitmap* Make(int w, int h, bool keyed = false, bool alpha = false) {
    auto p = std::make_unique<TStgBitmap>();
    p->SetSize(w, h);
    p->HasAlpha = alpha;
    const uint32_t seed = static_cast<uint32_t>(all.size()) * 977u;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t v = ((x * 2654435761u) ^ (y * 40503u) ^ seed) & 0x00FFFFFFu;
        if (v == 0x0000FF00u) v ^= 1;
        if (keyed && (x + 3 * y) % 7 == 0) v = 0x0000FF00u;
        if (alpha) v |= static_cast<uint32_t>((x * 5 + y) % 256) << 24;
        p->Row32(y)[x] = v | 0x10000000u * !alpha * (x % 2);  // a fourth byte that a plain copy keeps
      }
    all.push_back(std::move(p));
    return all.back().get();
  }
};

// The picture of a full clear and then the drawing as a compose does it.
void ComposeClearingAll(TABmpSprite& screen, TABitmap& out) {
  out.SetSize(800, 600);
  Fill(out, PixelWord(screen.BackColour));
  TMode& m = *screen.Mode;
  if (m.ShowParent && m.ParentMode) m.ParentMode->DrawSprites(out);
  m.DrawSprites(out);
}
}  // namespace

// However the sprites lie and whatever their updates do, a compose gives the
// picture of a full clear first; the clear writes only what nothing covers.
TEST(Compositor, TheClearWritesOnlyWhatNoCopyCovers) {
  using Build = std::function<void(TMode&, Pictures&)>;
  struct Case {
    const char* what;
    Build build;
    int64_t cleared;  // the pixels the clear writes, -1 for any
    TColor back = RGB(10, 20, 30);
  };
  auto opaque = [](TMode& m, Pictures& p, int x, int y, int w, int h, int z) {
    return m.NewSprite(p.Make(w, h), x, y, z, 255, false, true);
  };
  auto quadrants = [&](TMode& m, Pictures& p, int n) {
    for (int i = 0; i < n; ++i) opaque(m, p, 400 * (i % 2), 300 * (i / 2), 400, 300, i);
  };
  auto moves = [](TModeSprite* by, std::function<void()> what) { by->OnUpdate = [what](TObject*) { what(); }; };
  auto tiles = [&](TMode& m, Pictures& p, bool idle) {
    for (int i = 0; i < 40; ++i) {
      TModeSprite* t = opaque(m, p, 100 * (i % 8), 120 * (i / 8), 100, 120, i);
      if (!idle) t->OnUpdate = [](TObject*) {};
    }
  };
  const Case cases[] = {
      {"opaque quadrants, a keyed sprite over them",
       [&](TMode& m, Pictures& p) {
         quadrants(m, p, 4);
         m.NewSprite(p.Make(50, 50, true), 375, 275, 9, 255, true, true);
       },
       0},
      {"a quadrant missing, a blend over the gap",
       [&](TMode& m, Pictures& p) {
         quadrants(m, p, 3);
         m.NewSprite(p.Make(200, 200), 300, 200, 9, 128, false, true);
       },
       400 * 300},
      {"a blend under the covers takes the clear under it",
       [&](TMode& m, Pictures& p) {
         m.NewSprite(p.Make(200, 200, false, true), 100, 100, 0, 255, false, true);
         opaque(m, p, 0, 0, 800, 300, 1);
         opaque(m, p, 0, 300, 800, 300, 2);
       },
       200 * 200},
      {"an update moves the cover",
       [&](TMode& m, Pictures& p) {
         TModeSprite* low = opaque(m, p, 0, 0, 100, 100, 0);
         TModeSprite* cover = opaque(m, p, 0, 0, 800, 600, 1);
         moves(low, [cover] { cover->SetX(400); });
       },
       400 * 600 - 100 * 100},
      {"an update hides a cover",
       [&](TMode& m, Pictures& p) {
         TModeSprite* low = opaque(m, p, 0, 0, 100, 100, 0);
         TModeSprite* top = opaque(m, p, 0, 0, 800, 300, 1);
         opaque(m, p, 0, 300, 800, 300, 2);
         moves(low, [top] { top->Visible = 0; });
       },
       800 * 300 - 100 * 100},
      {"an update turns a cover into a blend",
       [&](TMode& m, Pictures& p) {
         TModeSprite* low = m.NewSprite(p.Make(100, 100, true), 50, 50, 0, 255, true, true);
         TModeSprite* cover = opaque(m, p, 0, 0, 800, 600, 1);
         moves(low, [cover] { cover->Opacity = 100; });
       },
       800 * 600 - 100 * 100},
      {"an update re-sorts the list",
       [&](TMode& m, Pictures& p) {
         TModeSprite* low = m.NewSprite(p.Make(300, 300, false, true), 0, 0, 0, 255, false, true);
         quadrants(m, p, 4);
         moves(low, [low] { low->SetZ(low->Z + 10); });
       },
       -1},
      {"a keyed map over a coloured back, covers over the rows it leaves",
       [&](TMode& m, Pictures& p) {
         m.NewSprite(p.Make(1089, 897, true), -40, -304, 0, 255, true, true);  // 800 by 593 shown
         opaque(m, p, 544, 0, 256, 560, 1);
         opaque(m, p, 0, 535, 800, 65, 2);
       },
       0},
      {"a keyed picture over part of the screen",
       [&](TMode& m, Pictures& p) { m.NewSprite(p.Make(800, 400, true), 0, 0, 0, 255, true, true); }, 800 * 200},
      {"per-pixel alpha over the back",
       [&](TMode& m, Pictures& p) { m.NewSprite(p.Make(800, 600, false, true), 0, 0, 0, 255, false, true); },
       800 * 600},
      {"nothing shown", [&](TMode& m, Pictures& p) { opaque(m, p, 0, 0, 800, 600, 0)->Visible = 0; }, 800 * 600},
      {"a dialog over its parent, a hint over both",
       [&](TMode& m, Pictures& p) {
         opaque(m, p, 0, 0, 544, 448, 0);
         opaque(m, p, 544, 0, 256, 600, 1);
         opaque(m, p, 0, 448, 544, 152, 2);
         auto* dialog = new TMode(&m);
         dialog->ShowParent = 1;
         dialog->NewSprite(p.Make(300, 200, false, true), 100, 100, 0, 255, false, true);
         dialog->NewSprite(p.Make(80, 30, true), 300, 260, 1, 255, true, true);
         m.Root->NewSprite(p.Make(60, 20), 700, 580, 0, 255, false, true);
       },
       0},
      {"more covers than are remembered",
       [&](TMode& m, Pictures& p) {
         tiles(m, p, true);
         opaque(m, p, 0, 0, 800, 600, 99);
       },
       8 * 100 * 120},
      {"rectangles at the ends of the numbers",
       [&](TMode& m, Pictures& p) {
         opaque(m, p, 0, 0, 800, 600, 0);
         const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
         TModeSprite* wide = opaque(m, p, 10, 10, 50, 50, 1);
         wide->SrcX = 5;
         wide->DrawW = most;
         TModeSprite* far = m.NewSprite(p.Make(50, 50, false, true), 10, 10, 2, 255, false, true);
         far->DrawX = least;
         far->DrawW = most;
         far->SrcY = most;
         far->DrawH = most;
         TModeSprite* inside = opaque(m, p, 0, 0, 50, 50, 3);
         inside->DrawW = -100;
         inside->DrawY = most;
       },
       0},
      {"more copies under a cover than are remembered",
       [&](TMode& m, Pictures& p) {
         tiles(m, p, false);
         opaque(m, p, 0, 0, 800, 600, 99);
       },
       8 * 100 * 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // the same composition twice: one composed, one cleared whole and drawn
    Pictures pics[2];
    TModeForm forms[2]{TModeForm(nullptr), TModeForm(nullptr)};
    for (int i = 0; i < 2; ++i) {
      c.build(*new TMode(forms[i].RootMode), pics[i]);
      forms[i].Screen.BackColour = c.back;
    }
    TABmpSprite& screen = forms[0].Screen;
    Fill(screen.Buffer, 0xDEADBEEFu);
    screen.Compose();
    TABitmap want;
    ComposeClearingAll(forms[1].Screen, want);
    EXPECT_TRUE(std::equal(want.Bits(), want.Bits() + 4 * 800 * 600, screen.Buffer.Bits()));
    if (c.cleared >= 0) {
      EXPECT_EQ(screen.ClearedPixels, static_cast<uint64_t>(c.cleared));
    }
  }
}

// A redraw from the inputs its last redraw had, over the very picture that
// redraw left, draws nothing; new inputs, a write into the picture, another
// picture or another look draw again.
TEST(Compositor, ARedrawFromTheSameInputsOverItsOwnPictureIsLeftOut) {
  TModeForm form(nullptr);
  auto* mode = new TMode(form.RootMode);
  TABitmap pic(20, 20), other(20, 20);
  Fill(pic, 0x00102030u);
  TModeSprite* s = mode->NewSprite(&pic, 5, 5, 0, 255, false, true);
  TMode::TRedrawMemo memo;
  int draws = 0;
  auto redraw = [&] {
    ++draws;
    pic.Row32(0)[0] = 0x00ABCDEFu;
  };
  mode->RedrawSprite(*s, memo, {7}, redraw);
  struct Step {
    const char* what;
    std::function<void()> before;
    std::array<int64_t, 4> inputs;
    bool draws;
  } steps[] = {
      {"the same again", [] {}, {7}, false},
      {"other inputs", [] {}, {8}, true},
      {"a pixel written since", [&] { pic.Row32(3)[3] = 1; }, {8}, true},
      {"moved", [&] { s->SetX(6); }, {8}, true},
      {"hidden", [&] { s->SetVisible(false); }, {8}, true},
      {"another picture", [&] { s->SetImage(&other); }, {8}, true},
      {"that picture again", [] {}, {8}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    const int was = draws;
    mode->RedrawSprite(*s, memo, step.inputs, redraw);
    EXPECT_EQ(draws - was, step.draws ? 1 : 0);
  }
}
