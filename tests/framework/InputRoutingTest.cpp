#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ButtonSprite.h"
#include "framework/Mode.h"
#include "framework/ModeForm.h"

namespace {

// A mode that records what reaches it, with two 10x10 sprites: A at (0,0), B at (20,0).
struct Rig {
  struct Recorder : TMode {
    using TMode::TMode;
    std::vector<std::string>* log = nullptr;
    void SpriteClick(TModeSprite* s) override { log->push_back(s ? "mode-click:sprite" : "mode-click:none"); }
    void SpriteRightClick(TModeSprite* s) override {
      log->push_back(s ? "mode-right:" + std::to_string(s->Tag) : "mode-right:none");
    }
  };
  TModeForm form{nullptr};
  std::vector<std::string> log;
  Recorder* mode;
  TABitmap picA{10, 10}, picB{10, 10};
  TModeSprite *a, *b;

  Rig() {
    mode = new Recorder(form.RootMode);
    mode->log = &log;
    a = Add(picA, 0, 1);
    b = Add(picB, 20, 2);
  }
  TModeSprite* Add(TABitmap& pic, int x, int tag) {
    auto* s = mode->NewSprite(&pic, x, 0, tag, 255, false, true);
    s->Tag = tag;
    std::string n = std::to_string(tag);
    s->OnClick = [this, n](TObject*) { log.push_back("click:" + n); };
    s->OnRightClick = [this, n](TObject*) { log.push_back("right:" + n); };
    s->OnMouseUp = [this, n](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up:" + n); };
    return s;
  }
  void Move(int x, int y) {
    form.HandleMouseMove(&form, 0, x, y);
    form.UpdateHover();
  }
  void Down(int x, int y, TMouseButton b = mbLeft) {
    Move(x, y);
    form.HandleMouseDown(&form, b, 0, x, y);
  }
  void Up(int x, int y, TMouseButton b = mbLeft) {
    Move(x, y);
    form.HandleMouseUp(&form, b, 0, x, y);
  }
};

}  // namespace

TEST(InputRouting, ClickTable) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> path;  // down at path[0], moves, up at the last point
    TMouseButton button;
    std::vector<std::string> want;
  } cases[] = {
      {"press leave return release", {{5, 5}, {50, 50}, {5, 5}}, mbLeft, {"up:1", "click:1"}},
      {"press on A release on B", {{5, 5}, {25, 5}}, mbLeft, {"up:2"}},
      {"background same pixel", {{50, 50}, {50, 50}}, mbLeft, {"mode-click:none"}},
      {"background one pixel off", {{50, 50}, {51, 50}}, mbLeft, {}},
      {"right on sprite", {{5, 5}, {5, 5}}, mbRight, {"right:1", "mode-right:1"}},
      {"right on sprite, release on background", {{5, 5}, {50, 5}}, mbRight, {}},
  };
  for (auto& c : cases) {
    Rig r;
    r.Down(c.path.front().first, c.path.front().second, c.button);
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) r.Move(c.path[i].first, c.path[i].second);
    r.Up(c.path.back().first, c.path.back().second, c.button);
    EXPECT_EQ(r.log, c.want) << c.name;
  }
}

TEST(InputRouting, RightPressAndReleaseOnBackgroundAtSamePointGoesToTheMode) {
  Rig r;
  r.Down(50, 50, mbRight);
  r.Up(50, 50, mbRight);
  EXPECT_EQ(r.log, std::vector<std::string>{"mode-right:none"});
}

TEST(InputRouting, NoPhantomClickAfterAReleaseElsewhere) {
  Rig r;
  r.Down(5, 5);    // press on A ...
  r.Up(50, 50);    // ... released on the background
  r.log.clear();
  r.Down(60, 60);  // a later background press ...
  r.Up(5, 5);      // ... released over A must not click A
  EXPECT_EQ(r.log, std::vector<std::string>{"up:1"});
}

// A sprite handler that changes the current mode ends the release there: the
// mode that takes over never saw the press and gets none of the later steps.
TEST(InputRouting, AReleaseStopsWhereAHandlerChangedTheMode) {
  struct Case {
    const char* name;
    TMouseButton button;
    bool onRelease;  // the change comes from the sprite's release, not its click
    bool freeMode;   // the handler frees the mode (its parent, the root, takes over)
  } cases[] = {
      {"click opens a child", mbLeft, false, false},
      {"release opens a child", mbLeft, true, false},
      {"click frees the mode", mbLeft, false, true},
      {"right click opens a child", mbRight, false, false},
      {"right click frees the mode", mbRight, false, true},
  };
  for (const Case& c : cases) {
    Rig r;
    std::vector<std::string> taker;  // what the mode that took over received
    auto change = [&] {
      TMode* next = r.form.RootMode;
      if (c.freeMode) r.mode->Free();
      else next = new TMode(r.mode);
      next->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { taker.push_back("up"); };
      next->OnSpriteClick = [&](TMode*) { taker.push_back("click"); };
      next->OnSpriteRightClick = [&](TMode*) { taker.push_back("right"); };
    };
    if (c.onRelease) r.a->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { change(); };
    else if (c.button == mbLeft) r.a->OnClick = [&](TObject*) { change(); };
    else r.a->OnRightClick = [&](TObject*) { change(); };
    r.Down(5, 5, c.button);
    r.Up(5, 5, c.button);
    EXPECT_NE(r.form.Current, r.mode) << c.name;
    // no click reaches the mode that took over; the mouse-up always goes to the current mode
    EXPECT_EQ(taker, std::vector<std::string>{"up"}) << c.name;
    // the mode that was left (or freed) does not get its own click handler either
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "mode-right:1"), 0) << c.name;
    r.form.DeleteFreedModes();
  }
}

// A press handler that changes the mode leaves nothing captured: the capture
// ends with every change of the current mode.
TEST(InputRouting, APressThatChangesTheModeCapturesNothing) {
  Rig r;
  r.a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { new TMode(r.mode); };
  r.Down(5, 5);
  EXPECT_EQ(r.form.Captured, nullptr);
}

TEST(InputRouting, HitTestLetsKeyColourAndTransparencyThrough) {
  Rig r;
  TABitmap top(10, 10);
  auto* t = r.mode->NewSprite(&top, 0, 0, 9, 255, true, true);
  t->KeyColour = RGB(0, 255, 0);
  top.Row32(5)[5] = 0x0000FF00u;  // key colour: A shows through
  top.Row32(6)[6] = 0x80000000u;  // transparency 128
  top.Row32(7)[7] = 0x7F000000u;  // transparency 127: solid
  r.Move(5, 5);
  EXPECT_EQ(r.form.Hover, r.a);
  r.Move(7, 7);
  EXPECT_EQ(r.form.Hover, t);
  t->Transparent = 0;
  r.Move(6, 6);
  EXPECT_EQ(r.form.Hover, r.a);
  r.Move(7, 7);
  EXPECT_EQ(r.form.Hover, t);
  t->Visible = 0;
  EXPECT_EQ(r.form.SpriteAt(), r.a);
}

TEST(InputRouting, HoverEnterLeaveAndTheY32Rule) {
  Rig r;
  int enters = 0, leaves = 0;
  r.b->OnMouseEnter = [&](TObject*) { ++enters; };
  r.b->OnMouseLeave = [&](TObject*) { ++leaves; };
  r.b->SetY(32);
  r.Move(25, 35);
  EXPECT_EQ(r.b->Y, 33);
  EXPECT_EQ(enters, 1);
  r.Move(25, 36);
  EXPECT_EQ(enters, 1);
  r.Move(100, 100);
  EXPECT_EQ(leaves, 1);
}

// A hover handler that changes the current mode ends the hover step as the
// change left it: nothing hovered, and no sprite of the mode that was left
// hears of the mouse again (a freed one is gone by the next frame).
TEST(InputRouting, AHoverHandlerThatChangesTheModeEndsTheHoverStep) {
  struct Case {
    const char* name;
    bool onLeave;   // the change comes from leaving A, else from entering B
    bool freeMode;  // the handler frees the mode, else it opens a child
  } cases[] = {
      {"enter frees the mode", false, true},
      {"enter opens a child", false, false},
      {"leave frees the mode", true, true},
      {"leave opens a child", true, false},
  };
  for (const Case& c : cases) {
    Rig r;
    std::vector<std::string> heard;
    auto change = [&] {
      if (c.freeMode) r.mode->Free();
      else new TMode(r.mode);
    };
    for (TModeSprite* s : {r.a, r.b}) {
      std::string n = std::to_string(s->Tag);
      bool changes = (s == r.a) == c.onLeave;
      s->OnMouseEnter = [&, n, changes](TObject*) {
        heard.push_back("enter:" + n);
        if (changes && !c.onLeave) change();
      };
      s->OnMouseLeave = [&, n, changes](TObject*) {
        heard.push_back("leave:" + n);
        if (changes && c.onLeave) change();
      };
    }
    if (c.onLeave) r.Move(5, 5);
    r.Move(25, 5);
    EXPECT_EQ(r.form.Hover, nullptr) << c.name;
    r.form.DeleteFreedModes();
    r.Move(50, 50);
    r.Move(5, 5);
    std::vector<std::string> want = c.onLeave ? std::vector<std::string>{"enter:1", "leave:1"}
                                              : std::vector<std::string>{"enter:2"};
    EXPECT_EQ(heard, want) << c.name;
  }
}

TEST(InputRouting, DragAboveTheWindowReportsZero) {
  Rig r;
  r.Down(5, 5);
  r.form.HandleMouseMove(&r.form, ssLeft, -4, -9);
  EXPECT_EQ(r.form.MouseX, 0);
  EXPECT_EQ(r.form.MouseY, 0);
}

TEST(InputRouting, KeysReachRootFirstThenCurrent) {
  Rig r;
  std::vector<std::string> order;
  r.form.RootMode->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
    order.push_back("root");
    EXPECT_EQ(k, 'Y');
  };
  r.mode->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { order.push_back("mode"); };
  uint16_t key = 'Y';
  r.form.HandleKeyDown(&r.form, key, ssShift);
  EXPECT_EQ(order, (std::vector<std::string>{"root", "mode"}));
}

TEST(Buttons, EventOrderAndDisabledSilence) {
  Rig r;
  TABitmap normal(10, 10), pressed(10, 10), disabled(10, 10);
  auto* btn = new TButtonSprite;
  r.mode->AddSpriteBmp(btn, &normal, 40, 0, 5, 255, false, true);
  btn->PressedImage = &pressed;
  btn->DisabledImage = &disabled;
  std::vector<std::string> ev;
  btn->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int x, int) {
    // the press names the button; the release passes on the sender it got
    ev.push_back(std::string(s == btn ? "press@" : "again@") + std::to_string(x));
  };
  btn->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ev.push_back("release"); };
  btn->OnClick = [&](TObject*) { ev.push_back("click"); };
  r.Down(41, 1);
  EXPECT_EQ(btn->Image, &pressed);
  r.Up(42, 1);
  EXPECT_EQ(btn->Image, &normal);
  EXPECT_EQ(ev, (std::vector<std::string>{"press@41", "again@42", "click"}));
  ev.clear();
  btn->SetEnabled(false);
  EXPECT_EQ(btn->Image, &disabled);
  r.Down(41, 1);
  r.Up(41, 1);
  EXPECT_TRUE(ev.empty());
  btn->Down = 1;
  btn->SetEnabled(true);
  EXPECT_EQ(btn->Image, &normal);
}

TEST(Buttons, HoverShiftWithoutHoverPictureAndSetDown) {
  Rig r;
  TABitmap normal(10, 10);
  auto* btn = new TButtonSprite;
  r.mode->AddSpriteBmp(btn, &normal, 40, 50, 5, 255, false, true);
  btn->HoverEffect = 1;
  r.Move(45, 55);
  EXPECT_EQ(btn->X, 41);
  EXPECT_EQ(btn->Y, 51);
  r.Move(100, 100);
  EXPECT_EQ(btn->X, 40);
  EXPECT_EQ(btn->Y, 50);
  btn->SetDown(true);
  EXPECT_EQ(btn->X, 41);
  btn->SetDown(true);
  EXPECT_EQ(btn->X, 41);
  btn->SetDown(false);
  EXPECT_EQ(btn->X, 40);
}

TEST(Buttons, HoverPictureFollowsTheDownState) {
  struct Case {
    const char* name;
    bool down, hasPressed;
    const char *entered, *left;  // picture shown under the mouse and after it left
  } cases[] = {
      {"up", false, true, "hover", "normal"},
      {"down", true, true, "pressed", "pressed"},
      // without a pressed picture a down button still shows a picture
      {"down, no pressed picture", true, false, "hover", "normal"},
  };
  for (const Case& c : cases) {
    Rig r;
    TABitmap normal(10, 10), hover(10, 10), pressed(10, 10);
    auto* btn = new TButtonSprite;
    r.mode->AddSpriteBmp(btn, &normal, 40, 50, 5, 255, false, true);
    btn->HoverImage = &hover;
    if (c.hasPressed) btn->PressedImage = &pressed;
    btn->HoverEffect = 1;
    btn->Down = c.down;
    if (c.down && c.hasPressed) btn->SetImage(&pressed);
    auto shown = [&] {
      return btn->Image == &normal ? "normal" : btn->Image == &hover ? "hover" : btn->Image == &pressed ? "pressed" : "none";
    };
    r.Move(45, 55);
    EXPECT_STREQ(shown(), c.entered) << c.name;
    r.Move(100, 100);
    EXPECT_STREQ(shown(), c.left) << c.name;
  }
}
