// The side selection, the options screen and the in-game menu on the sample
// pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "FrontHarness.h"
#include "framework/ButtonSprite.h"
#include "framework/ConfigFile.h"
#include "framework/Globals.h"
#include "framework/StgLoaders.h"
#include "frontend/ConfigMode.h"
#include "frontend/FrontParts.h"
#include "frontend/GameMenu.h"
#include "frontend/SaveLoad.h"
#include "frontend/SelHeadTutor.h"
#include "platform/Files.h"
#include "rules/records/ScriptRecords.h"

namespace {

// The mask drops the top byte, so pictures are compared by colour alone, whatever their alpha byte
// holds. The picture is loaded afresh from its name at each call, so the expected pixel does not
// depend on what the screen has drawn.
uint32_t PixelOf(const std::string& name, int x, int y) {
  TStgBitmap b;
  b.LoadFromStg(name);
  return b.Row32(y)[x] & 0xFFFFFFu;
}

// A screen of its own over the root, built on its first frame.
template <class TScreen>
TScreen* Open(FrontGame& g) {
  // Must come before the screen is made: the root is parked so that it does not move on by itself
  // while the test drives the new screen on top of it.
  g.form().RootMode->State = 99;  // the flow waits
  auto* s = new TScreen(g.form().RootMode);
  g.Frames(2);  // built, and the pointer it placed has arrived
  return s;
}

}  // namespace

TEST(SideSelection, HoverPreviewsAndChoices) {
  struct Case {
    int button;
    bool right;
    // Choice already starts at 1, so the cases for 2 and 3 are the ones that show a click changing
    // it. A cancel must leave -1, not the starting 1.
    int choice;
  } cases[] = {{1, false, 1}, {2, false, 2}, {3, false, 3}, {0, true, -1}};
  for (const Case& c : cases) {
    FrontGame g;
    auto* s = Open<TSelHeadTutorMode>(g);
    ASSERT_EQ(s->State, 2);
    EXPECT_EQ(s->Choice, 1);
    // Emptied after opening, so that the comparison with {102} below proves the click played
    // exactly one sound.
    g.form().se.clear();
    if (c.right) {
      g.RightClick(700, 100);
      EXPECT_TRUE(g.form().se.empty()) << "a cancel is silent";
    } else {
      TButtonSprite* b = s->Buttons[static_cast<std::size_t>(c.button - 1)];
      g.Move(b->X + 20, b->Y + 20);
      // the side under the mouse is previewed, and stays once the mouse leaves
      EXPECT_EQ(s->Background->Image->Row32(300)[400] & 0xFFFFFFu,
                PixelOf("PlSelBG0" + std::to_string(c.button) + ".jpg", 400, 300));
      // This point lies off the buttons, so a preview that followed the mouse out would change the
      // pixel checked next.
      g.Move(700, 100);
      EXPECT_EQ(s->Background->Image->Row32(300)[400] & 0xFFFFFFu,
                PixelOf("PlSelBG0" + std::to_string(c.button) + ".jpg", 400, 300));
      g.Click(b);
      EXPECT_EQ(g.form().se, std::vector<int>{102});
    }
    EXPECT_EQ(g.form().PlayerChoice, c.choice);
    EXPECT_EQ(g.Current(), g.form().RootMode);  // closed
  }
}

// The halves go to the even neighbour: 1 of 2 over 0..1 is 0.5 and gives 0, while over 0..3 it is
// 1.5 and gives 2. An ordinary case is 5 of 10 over 431..519: 431 + 5 * 88 / 10 = 475, and 475
// maps back to 5.
TEST(ConfigMode, KnobPositionsRoundHalvesToEven) {
  struct Case {
    int value, max, minX, maxX, x;
  } cases[] = {
      {0, 65535, 431, 519, 431}, {65535, 65535, 431, 519, 519},
      {10, 10, 431, 519, 519},   {5, 10, 431, 519, 475},
      {1, 2, 0, 1, 0},           {1, 2, 0, 3, 2},
      {32768, 65535, 0, 88, 44}, {1000, 65535, 0, 88, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(KnobXForValue(c.value, c.max, c.minX, c.maxX), c.x) << c.value;
  EXPECT_EQ(ValueForKnobX(475, 10, 431, 519), 5);
  EXPECT_EQ(ValueForKnobX(519, 65535, 431, 519), 65535);
  EXPECT_EQ(ValueForKnobX(10, 65535, 10, 10), 0);  // no room: no division
}

TEST(ConfigMode, ArrowsClampAndTheKnobsFollow) {
  FrontGame g;
  ConfigData.Volume = 65535;
  ConfigData.TextSpeed = 10;
  auto* c = Open<TConfigMode>(g);
  ASSERT_EQ(c->State, 2);
  EXPECT_EQ(c->SpeedKnob->X, c->KnobMaxX);
  EXPECT_EQ(c->VolumeKnob->X, c->KnobMaxX);
  g.Click(c->VolumeRight);
  EXPECT_EQ(ConfigData.Volume, 65535);
  // Less than one arrow step of 1000, so a single click to the left has to stop at 0 instead of
  // reaching -500. The click to the right then shows the full step from 0.
  ConfigData.Volume = 500;
  g.Click(c->VolumeLeft);
  EXPECT_EQ(ConfigData.Volume, 0);
  EXPECT_EQ(c->VolumeKnob->X, c->KnobMinX);
  g.Click(c->VolumeRight);
  EXPECT_EQ(ConfigData.Volume, 1000);
  g.Click(c->SpeedRight);
  EXPECT_EQ(ConfigData.TextSpeed, 10);
  g.Click(c->SpeedLeft);
  EXPECT_EQ(ConfigData.TextSpeed, 9);
  // dragging the text-speed knob to the middle of its range gives 5
  ConfigData.TextSpeed = 10;
  // The setting was written directly, past the knob. A click at the maximum leaves the value at 10
  // and brings the knob back to the right end, where the drag starts.
  g.Click(c->SpeedRight);
  const int y = c->SpeedKnob->Y + 4, from = c->SpeedKnob->X + 4;
  // The same 4 pixels as in the grab point, so they cancel out and the knob's own X lands on the
  // middle. With a range of 431..519 that is 475, which stands for 5.
  const int mid = (c->KnobMinX + c->KnobMaxX) / 2 + 4;
  g.Move(from, y);
  g.h->Mouse(TInputEvent::MouseDown, from, y);
  g.h->Mouse(TInputEvent::MouseMove, mid, y);
  g.h->Mouse(TInputEvent::MouseUp, mid, y);
  g.Frames(1);
  EXPECT_EQ(ConfigData.TextSpeed, 5);
  EXPECT_EQ(c->SpeedDragging, 0);
  // a drag far past the end stops at the largest X
  g.Move(c->SpeedKnob->X + 4, y);
  // The knob's X is read again here because the first drag moved it; the old grab point would miss
  // it.
  g.h->Mouse(TInputEvent::MouseDown, c->SpeedKnob->X + 4, y);
  g.h->Mouse(TInputEvent::MouseMove, 790, y);
  g.h->Mouse(TInputEvent::MouseUp, 790, y);
  g.Frames(1);
  EXPECT_EQ(c->SpeedKnob->X, c->KnobMaxX);
  EXPECT_EQ(ConfigData.TextSpeed, 10);
}

TEST(ConfigMode, ValuesFromAForeignFileClampAndToggleWithoutOverflow) {
  FrontGame g;
  // Subtracting a step from INT32_MIN, or adding one to INT32_MAX, is signed overflow and
  // undefined in C++, so the handlers have to clamp or test the value before they do arithmetic on
  // it.
  ConfigData.Volume = INT32_MIN;
  ConfigData.TextSpeed = INT32_MIN;
  ConfigData.Effects = INT32_MAX;
  ConfigData.VoiceWait = INT32_MIN;
  auto* c = Open<TConfigMode>(g);
  g.Click(c->VolumeLeft);
  EXPECT_EQ(ConfigData.Volume, 0);
  g.Click(c->SpeedLeft);
  EXPECT_EQ(ConfigData.TextSpeed, 0);
  g.Click(c->Switches[6]);
  EXPECT_EQ(ConfigData.Effects, 0);
  g.Click(c->Switches[5]);
  EXPECT_EQ(ConfigData.VoiceWait, 0) << "a negative value shows on";
}

TEST(ConfigMode, SwitchesWithAndWithoutASoundDevice) {
  FrontGame g;
  g.form().NoSound = 1;
  ConfigData.VoiceOn = ConfigData.BgmOn = ConfigData.SeOn = 0;
  ConfigData.Effects = 2;  // a stored 2 shows "on"
  ConfigData.FullScreen = 0;
  auto* c = Open<TConfigMode>(g);
  for (int tag : {1, 2, 3}) {
    g.Click(c->Switches[static_cast<std::size_t>(tag - 1)]);
    // Reads the settings as an array of 32-bit values, which works while VoiceOn, BgmOn and SeOn
    // are the first three fields in tag order. Moving those fields breaks this check.
    EXPECT_EQ(reinterpret_cast<int32_t*>(&ConfigData)[tag - 1], 0) << "without a sound device, tag " << tag;
  }
  TButtonSprite* effects = c->Switches[6];
  EXPECT_EQ(effects->NormalImage, c->Images.GetImage(c->OnFirst));
  g.form().se.clear();
  // From a stored 2 the first click gives 1, which is still on, and the second gives 0, so it
  // takes two clicks to reach the off picture.
  g.Click(effects);
  EXPECT_EQ(ConfigData.Effects, 1);
  g.Click(effects);
  EXPECT_EQ(ConfigData.Effects, 0);
  EXPECT_EQ(effects->NormalImage, c->Images.GetImage(c->OffFirst));
  g.Click(c->Switches[5]);
  EXPECT_EQ(ConfigData.VoiceWait, 1);
  g.Click(c->Switches[8]);
  EXPECT_EQ(ConfigData.SkipSeenScenes, 1);
  EXPECT_TRUE(g.form().se.empty()) << "switches are silent";
  // OK: a click, result 21, the file written and the settings applied
  g.Click(c->OkButton);
  EXPECT_EQ(g.form().se, std::vector<int>{102});
  EXPECT_EQ(g.form().RootMode->Result, 21);
  // SkipEffects is the opposite of the Effects setting, which the clicks above left at 0.
  EXPECT_EQ(SkipEffects, 1);
  std::vector<uint8_t> file;
  ASSERT_TRUE(ReadWholeFile("Save/config.sav", file, 1 << 26));
  ASSERT_GE(file.size(), 128u);
  // Settings are stored as 32-bit values, so byte 32 is the lowest byte of the ninth one, the same
  // index 8 as its switch. The size check above must stop the test first if the file is too short
  // to index.
  EXPECT_EQ(file[4 * 8], 1);  // SkipSeenScenes
}

TEST(ConfigMode, MusicSwitchChangedOrNotWithinOneVisit) {
  struct Case {
    int clicks;
    // The flag compares the value on closing with the one on opening, not the number of clicks:
    // two clicks go 0, 1, 0 and count as unchanged.
    uint8_t changed;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}};
  for (const Case& k : cases) {
    FrontGame g;
    // Without a sound device the switch ignores clicks, and the cases would all end at 0.
    g.form().NoSound = 0;
    ConfigData.BgmOn = 0;
    auto* c = Open<TConfigMode>(g);
    for (int i = 0; i < k.clicks; ++i) g.Click(c->Switches[1]);
    EXPECT_EQ(ConfigData.BgmOn, k.clicks % 2);
    g.RightClick(10, 10);
    EXPECT_EQ(BgmSettingChanged, k.changed) << k.clicks;
    EXPECT_EQ(g.Current(), g.form().RootMode);
  }
  // A global that outlives the game object, so it is put back for the tests that run after this
  // one in the same process.
  BgmSettingChanged = 0;
}

TEST(GameMenu, ItemsAndARightClickHandTheirResults) {
  struct Case {
    int item;  // 0: a right click
    // The result is 0x800000 plus the item's number. A right click hands over the same value as
    // item 4 and differs from it just by being silent.
    int32_t result;
    bool sound;
  } cases[] = {{1, 0x800001, true}, {2, 0x800002, true}, {3, 0x800003, true},
               {4, 0x800004, true}, {5, 0x800005, true}, {0, 0x800004, false}};
  for (const Case& c : cases) {
    FrontGame g;
    auto* m = Open<TGameMenuMode>(g);
    ASSERT_EQ(m->State, 2);
    g.form().se.clear();
    if (c.item)
      g.Click(m->Items[static_cast<std::size_t>(c.item - 1)]);
    else
      g.RightClick(780, 580);
    EXPECT_EQ(g.form().RootMode->Result, c.result) << c.item;
    EXPECT_EQ(!g.form().se.empty(), c.sound) << c.item;
    EXPECT_EQ(g.Current(), g.form().RootMode);
  }
}

// Without the archives every picture is missing: the screens still build,
// answer and close.
TEST(FrontScreens, BuildAndCloseWithoutTheirPictures) {
  // The bare harness is used here in place of FrontGame, which the other tests use to get the
  // sample pictures.
  FormHarness h;
  TMode* root = h.form->RootMode;
  for (int kind = 0; kind < 4; ++kind) {
    // Set again on every pass, since closing the previous screen may have let the root move on,
    // for example to the title.
    root->State = 99;
    TMode* s = kind == 0   ? static_cast<TMode*>(new TSelHeadTutorMode(root))
               : kind == 1 ? static_cast<TMode*>(new TConfigMode(root))
               : kind == 2 ? static_cast<TMode*>(new TGameMenuMode(root))
                           : static_cast<TMode*>(new TSaveLoadMode(root));
    h.Frames(2);
    EXPECT_EQ(s->State, 2) << kind;
    // Copied while the screen is still open, because the screen may be gone once it has closed.
    // The final check therefore compares names and does not touch s.
    const std::string name = s->Name;
    h.Mouse(TInputEvent::MouseMove, 400, 300);
    h.Mouse(TInputEvent::MouseDown, 400, 300, mbRight);
    h.Mouse(TInputEvent::MouseUp, 400, 300, mbRight);
    h.Frames(2);
    // closed: the root, or the title the root opens on a closed screen's 21
    EXPECT_NE(h.form->Current->Name, name) << kind;
  }
}
