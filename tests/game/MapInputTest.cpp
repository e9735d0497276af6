// The mouse on the strategy map, driven as a player drives it: SDL events
// through the main form onto the map, the troop tags and the keys. A new game
// of the sample scenario is stopped in a player phase and given the troops and
// neighbours each case needs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "SampleGame.h"
#include "SdlEvents.h"
#include "framework/ButtonSprite.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "rules/tables/Tables.h"
#include "strategy/MapDrawOps.h"
#include "strategy/MapScroll.h"
#include "strategy/SLGMode.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstLandArea = 20;  // areas 0 to 19 are sea zones

struct Point {
  int x, y;
};

struct MapGame : SampleGame {
  TSLGMode* s = nullptr;

  // A new game for side 1, stopped in the player phase with nothing pending.
  bool Reach(int phaseState) {
    NewGame(1);
    if (!RunUntil([&] { return Slg() && Slg()->PhaseState == phaseState && Idle(); })) return false;
    // the phase key the last pass pressed would end the phase
    for (TInputEvent e; h->window.TakeInput(e);) {
    }
    s = Slg();
    GameState.ColdWaveTurns = 0;
    ConfigData.SeOn = 1;  // the effects tell what a click did
    return true;
  }

  void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1);
  }
  uint32_t Id() const { return h->window.Id(); }
  // The pointer moves there and a frame finds the sprite under it.
  void MoveTo(Point p) {
    Push(SdlMotion(Id(), p.x, p.y));
    h->form->ProcessMessages();
    Frame();
  }
  void Click(Point p, uint8_t button = SDL_BUTTON_LEFT) {
    MoveTo(p);
    Push(SdlButton(Id(), button, true, p.x, p.y));
    Push(SdlButton(Id(), button, false, p.x, p.y));
    h->form->ProcessMessages();
  }
  void Drag(Point from, Point to) {
    MoveTo(from);
    Push(SdlLeftButton(Id(), true, from.x, from.y));
    Push(SdlMotion(Id(), to.x, to.y));
    h->form->ProcessMessages();
    Frame();
    Push(SdlLeftButton(Id(), false, to.x, to.y));
    h->form->ProcessMessages();
  }
  void PressKey(uint16_t key) {
    h->Key(key);
    h->form->ProcessMessages();
  }
  // The last sound effect of what `act` does, 0 for none.
  int SoundOf(const std::function<void()>& act) {
    h->form->CurSe = 0;
    act();
    return h->form->CurSe;
  }

  // Brings the area's label to the centre of the map and gives its screen point.
  Point Show(const TArea& a) {
    AreaCentreScroll(*a.Row, s->MapScrollX, s->MapScrollY);
    s->ClampMapScroll();
    s->ApplyMapScroll();
    Point p{a.Row->LabelX + s->MapScrollX, a.Row->LabelY + s->MapScrollY};
    EXPECT_EQ(s->AreaAtScreen(p.x, p.y), a.Index) << a.Index;
    return p;
  }
  void ClickArea(const TArea& a) {
    Point p = Show(a);
    MoveTo(p);
    ASSERT_TRUE(h->form->Hover == s->MapSprite || h->form->Hover == s->OverlaySprite) << a.Index;
    Click(p);
  }

  // The tag that shows the troop; the panel shows at most fifteen, so one that is
  // not shown is put on the last tag as the panel would put it.
  TButtonSprite* TagOf(const TButai* b) {
    const int row = s->SelArea->Slots[0]->Butai.IndexOf(b);
    EXPECT_GE(row, 0);
    for (TButtonSprite* t : s->ButaiTags)
      if (t->Visible && t->Tag == 0x300 + row) return t;
    TButtonSprite* t = s->ButaiTags[14];
    t->Tag = 0x300 + row;
    t->SetVisible(true);
    return t;
  }
  Point Centre(const TModeSprite* t) { return {t->X + t->Image->Width() / 2, t->Y + t->Image->Height() / 2}; }
  void ClickTag(TButtonSprite* t, uint8_t button = SDL_BUTTON_LEFT) {
    MoveTo(Centre(t));
    ASSERT_EQ(h->form->Hover, t);
    Click(Centre(t), button);
  }

  // The command phase, with a land neighbour of the capital at war with the player.
  TArea *home = nullptr, *next = nullptr;
  bool ReachBesideAnEnemy() {
    if (!Reach(phase::kCommand)) return false;
    home = Capital();
    next = HostileNeighbour(*home);
    return next != nullptr;
  }

  // A new troop of the player in its capital, selected by a click on its tag.
  TButai* SelectNewTroop(int domain) {
    TArea* home = Capital();
    TButai* b = NewTroop(*home, domain);
    ClickArea(*home);
    ClickTag(TagOf(b));
    return b;
  }

  TArea* Capital() const { return s->AreaByName(PlayerCamp->Row->Capital.View()); }
  TCamp* EnemyAtWar() const {
    for (int c = 3; c < CampCount; ++c)
      if (s->Camps[c].get() != PlayerCamp && s->GetRelation(s->Camps[c].get(), PlayerCamp) == 0)
        return s->Camps[c].get();
    return nullptr;
  }
  // A land area next to `from`, handed to a camp at war with the player.
  TArea* HostileNeighbour(const TArea& from) const {
    TCamp* enemy = EnemyAtWar();
    for (int i = kFirstLandArea; i < AreaCount && enemy; ++i) {
      TArea* a = s->AreaAt(i);
      if (a == &from || a->IsSea() || AreaDistance[from.Index][i] != 1 || a->Row->LabelX < 0) continue;
      a->SetCamp(enemy);
      if (!a->IsPactProtected(PlayerCamp)) return a;
    }
    return nullptr;
  }
  static int ArmsOf(int domain) {
    for (int i = 0; i < ArmsCount; ++i) {
      const ArmsRow& r = ArmsData[i];
      if (r.Domain == domain && r.MoveRange >= 1 && r.Class != kClassCarrier && r.Class != kClassTransport &&
          r.Class != kClassCarriedPlane)
        return i;
    }
    return -1;
  }
  TButai* NewTroop(TArea& area, int domain, TCamp* camp = PlayerCamp) {
    TButai* b = s->NewButai(area.Slots[0], ArmsOf(domain));
    EXPECT_NE(b, nullptr) << domain;
    if (b) b->SetCamp(camp);
    return b;
  }
};

}  // namespace

// A map click in the command phase with troops selected: refused with 110 and
// the selection kept, ordered with 102 and deselected, or silently nothing.
TEST(MapInput, MoveOrdersFollowReachCapacityAndWar) {
  struct Case {
    const char* name;
    // makes the troops, selects them by their tags and gives the target
    std::function<TArea*(MapGame&, std::vector<TButai*>&)> setup;
    int sound;
    bool ordered;
  };
  auto landNext = [](MapGame& g, std::vector<TButai*>& troops) -> TArea* {
    TArea* next = g.HostileNeighbour(*g.Capital());
    if (next) troops.push_back(g.SelectNewTroop(kDomainLand));
    return next;
  };
  const Case cases[] = {
      {"reachable neighbour", landNext, 102, true},
      {"two areas away",
       [&](MapGame& g, std::vector<TButai*>& troops) -> TArea* {
         TArea* home = g.Capital();
         if (!landNext(g, troops)) return nullptr;
         for (int i = kFirstLandArea; i < AreaCount; ++i)
           if (AreaDistance[home->Index][i] == 2 && g.s->AreaAt(i)->Row->LabelX >= 0) return g.s->AreaAt(i);
         return nullptr;
       },
       110, false},
      {"one of them in refit",
       [&](MapGame& g, std::vector<TButai*>& troops) -> TArea* {
         TArea* next = landNext(g, troops);
         troops.push_back(g.NewTroop(*g.Capital(), kDomainLand));
         troops[1]->Rec.Status = kStatusRefit;
         g.ClickTag(g.TagOf(troops[1]));
         EXPECT_EQ(SelAllMovable, 0);
         return next;
       },
       110, false},
      {"planes into an enemy area without an airfield",
       [](MapGame& g, std::vector<TButai*>& troops) -> TArea* {
         TArea* home = g.Capital();
         TArea* next = g.HostileNeighbour(*home);
         if (!next) return nullptr;
         for (TInst* inst : next->Slots)
           if (inst) inst->Info.Flags &= ~kInstAirfield;
         troops.push_back(g.NewTroop(*home, kDomainAir));
         g.ClickArea(*home);
         g.ClickTag(g.TagOf(troops[0]));
         EXPECT_FALSE(next->HasCapacity(SelDomainMask));
         return next;
       },
       102, true},
      {"ships into an enemy coast without a port",
       [](MapGame& g, std::vector<TButai*>& troops) -> TArea* {
         TCamp* enemy = g.EnemyAtWar();
         for (int z = 0; z < kFirstLandArea && enemy; ++z)
           for (int i = kFirstLandArea; i < AreaCount; ++i) {
             TArea *sea = g.s->AreaAt(z), *coast = g.s->AreaAt(i);
             if (!sea->IsConnected(coast) || sea->Row->LabelX < 0 || coast->Row->LabelX < 0) continue;
             coast->SetCamp(enemy);
             for (TInst* inst : coast->Slots)
               if (inst) inst->Info.Flags &= ~kInstPort;
             troops.push_back(g.NewTroop(*sea, kDomainSea));
             g.ClickArea(*sea);
             g.ClickTag(g.TagOf(troops[0]));
             return coast;
           }
         return nullptr;
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapGame g;
    ASSERT_TRUE(g.Reach(phase::kCommand));
    std::vector<TButai*> troops;
    TArea* target = c.setup(g, troops);
    ASSERT_NE(target, nullptr);
    for (TButai* b : troops) ASSERT_TRUE(b->Selected);
    EXPECT_EQ(g.SoundOf([&] { g.ClickArea(*target); }), c.sound);
    for (TButai* b : troops) {
      EXPECT_EQ(b->Selected, c.ordered ? 0 : 1);
      EXPECT_EQ(b->Rec.Status == kStatusOrdered, c.ordered);
      EXPECT_EQ(b->Rec.MoveArea, c.ordered ? target->Index : -1);
    }
    // a click with troops selected never selects another area
    if (!c.ordered) {
      EXPECT_EQ(g.s->SelArea, troops[0]->Area);
    }
  }
}

// Releasing after a drag clicks where the button went down, also when the map
// stopped at its edge and the pointer ran on over other areas.
TEST(MapInput, AClickAfterADragMeansThePressPoint) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kPrepare));
  TSLGMode* s = g.s;
  s->MapScrollX = s->MapScrollY = -50;
  s->ApplyMapScroll();
  Point press{-1, -1};
  for (int y = 60; y < 380 && press.x < 0; y += 7)
    for (int x = 60; x < 380; x += 7)
      // the release point shows another area once the map has stopped at the edge
      if (int a = s->AreaAtScreen(x, y), r = s->AreaAtScreen(x + 100, y + 50); a >= 0 && r >= 0 && r != a) {
        press = {x, y};
        break;
      }
  ASSERT_GE(press.x, 0);
  const int pressed = s->AreaAtScreen(press.x, press.y);
  const Point release{press.x + 150, press.y + 100};
  g.Drag(press, release);
  EXPECT_EQ(s->MapScrollX, 0);  // moved by 50, then held at the edge
  EXPECT_EQ(s->MapScrollY, 0);
  EXPECT_EQ(s->MapDragging, 0);
  ASSERT_NE(s->AreaAtScreen(release.x, release.y), pressed);
  ASSERT_NE(s->SelArea, nullptr);
  EXPECT_EQ(s->SelArea->Index, pressed);
}

// The click map's colour, red + 256 green + 65536 blue, over 16 names the area
// after the one it gives; 0 and 89 and beyond name none.
TEST(MapInput, ClickMapValuesOutsideTheAreasSelectNothing) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kPrepare));
  TSLGMode* s = g.s;
  const Point p{200, 200};
  const int mx = p.x - s->MapScrollX, my = p.y - s->MapScrollY;
  const int before = 25;
  struct Case {
    int32_t colour;
    int area;  // -1: the selection stays
  } cases[] = {{0, -1},    {15, -1},   {16, 0}, {31, 0}, {16 * 21, 20}, {1423, AreaCount > 87 ? 87 : -1},
               {1424, -1}, {65536, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    s->SelectInst(before, 0);
    s->ClickMap.Row32(my)[mx] = PixelOf(static_cast<TColor>(c.colour));
    g.MoveTo(p);
    ASSERT_EQ(g.h->form->Hover, s->MapSprite);
    g.Click(p);
    ASSERT_NE(s->SelArea, nullptr);
    EXPECT_EQ(s->SelArea->Index, c.area < 0 ? before : c.area);
  }
}

// A right click on an ordered troop's tag in the command phase takes the order back.
TEST(MapInput, ARightClickOnAnOrderedTagCancelsTheOrder) {
  MapGame g;
  ASSERT_TRUE(g.ReachBesideAnEnemy());
  TArea *home = g.home, *next = g.next;
  TButai* b = g.SelectNewTroop(kDomainLand);
  g.ClickArea(*next);
  ASSERT_EQ(b->Rec.Status, kStatusOrdered);
  ASSERT_EQ(b->Rec.MoveArea, next->Index);
  g.ClickTag(g.TagOf(b), SDL_BUTTON_RIGHT);
  EXPECT_EQ(b->Rec.Status, kStatusIdle);
  EXPECT_EQ(b->Rec.MoveArea, -1);
  EXPECT_EQ(b->Rec.MoveSlot, -1);
  EXPECT_EQ(g.s->SelArea, home);
}

// Select-all with a troop in refit selects every troop of the player there but
// leaves no reach on the map, so no move can be ordered; again deselects them.
TEST(MapInput, SelectAllWithATroopInRefitShowsNoReach) {
  MapGame g;
  ASSERT_TRUE(g.ReachBesideAnEnemy());
  TArea *home = g.home, *next = g.next;
  TButai* moving = g.NewTroop(*home, kDomainLand);
  TButai* refit = g.NewTroop(*home, kDomainLand);
  refit->Rec.Status = kStatusRefit;
  g.ClickArea(*home);
  g.ClickTag(g.TagOf(moving));
  ASSERT_TRUE(g.s->OverlaySprite->Visible);
  EXPECT_EQ(g.SoundOf([&] { g.PressKey('A'); }), 105);
  int players = 0;
  for (TButai* b : home->Slots[0]->Butai)
    if (b->Camp == PlayerCamp && b->Class() != kClassCarriedPlane) {
      ++players;
      EXPECT_TRUE(b->Selected);
    }
  EXPECT_EQ(SelCount, players);
  EXPECT_EQ(SelAllMovable, 0);
  EXPECT_FALSE(g.s->OverlaySprite->Visible);
  EXPECT_EQ(g.SoundOf([&] { g.ClickArea(*next); }), 110);
  EXPECT_NE(moving->Rec.Status, kStatusOrdered);

  g.PressKey('A');
  for (TButai* b : home->Slots[0]->Butai) EXPECT_FALSE(b->Selected);
  EXPECT_EQ(SelCount, 0);
  EXPECT_FALSE(g.s->OverlaySprite->Visible);
}

// Another camp's troop tag shows the troop but selects nothing; a tag whose
// row the list does not have does nothing at all.
TEST(MapInput, TagsOfOtherCampsOrMissingRowsSelectNothing) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  TArea* home = g.Capital();
  TButai* stranger = g.NewTroop(*home, kDomainLand, g.EnemyAtWar());
  g.ClickArea(*home);
  TButtonSprite* tag = g.TagOf(stranger);
  EXPECT_EQ(g.SoundOf([&] { g.ClickTag(tag); }), 105);
  EXPECT_FALSE(stranger->Selected);
  EXPECT_EQ(SelCount, 0);
  EXPECT_FALSE(g.s->OverlaySprite->Visible);
  // the troop is drawn on the blank tag
  EXPECT_NE(std::memcmp(tag->NormalImage->Bits(), g.s->ButaiTagImages[0]->Bits(),
                        tag->NormalImage->Stride() * static_cast<std::size_t>(tag->NormalImage->Height())),
            0);

  // nor does a right click take back its order
  stranger->Rec.Status = kStatusOrdered;
  stranger->Rec.MoveArea = home->Index;
  g.ClickTag(tag, SDL_BUTTON_RIGHT);
  EXPECT_EQ(stranger->Rec.Status, kStatusOrdered);
  EXPECT_EQ(stranger->Rec.MoveArea, home->Index);

  const int rows = home->Slots[0]->Butai.Count();
  for (int value : {0x300 + rows, 0x300 + 256, 0x500, 3}) {
    SCOPED_TRACE(value);
    tag->Tag = value;
    EXPECT_EQ(g.SoundOf([&] { g.ClickTag(tag); }), 0);
    for (TButai* b : home->Slots[0]->Butai) EXPECT_FALSE(b->Selected);
  }
}

// The phase button's key ends the phase: the bar's buttons go off, nothing
// stays selected, the hold flag is cleared and the scenario takes over.
TEST(MapInput, EndingThePhaseDisablesTheButtonsAndClearsTheSelection) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  TButai* b = g.SelectNewTroop(kDomainLand);
  ASSERT_TRUE(b->Selected);
  GameVars[1007] = 1;
  EXPECT_EQ(g.SoundOf([&] { g.PressKey('E'); }), 102);
  for (TButtonSprite* button : {g.s->PhaseButton, g.s->MenuButton, g.s->ArmsChartButton, g.s->ButaiChartButton})
    EXPECT_FALSE(button->Enabled);
  for (TButai* t : g.s->ButaiList) EXPECT_FALSE(t->Selected);
  EXPECT_EQ(SelCount, 0);
  EXPECT_EQ(GameVars[1007], 0);
  EXPECT_EQ(g.s->ModeState, -1);
  EXPECT_EQ(g.Current(), g.s->AdvChild);
}

// In the faction phase a troop's selected flag marks an attacker not yet placed
// in a battle: neither select-all's key nor its button touches the marks.
TEST(MapInput, SelectAllChangesNoMarkInTheFactionPhase) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  TArea* home = g.Capital();
  TButai* waiting = g.NewTroop(*home, kDomainLand);
  TButai* placed = g.NewTroop(*home, kDomainLand);
  g.ClickArea(*home);
  ASSERT_TRUE(g.s->SelectAllButton->Enabled);
  g.s->PhaseState = phase::kFaction;
  for (TButai* b : home->Slots[0]->Butai) b->Selected = b == waiting ? 1 : 0;
  EXPECT_EQ(g.SoundOf([&] { g.PressKey('A'); }), 0);
  g.Click(g.Centre(g.s->SelectAllButton));
  EXPECT_EQ(waiting->Selected, 1);
  EXPECT_EQ(placed->Selected, 0);
}

// A key never leaves a button looking hovered, and a disabled one keeps its picture.
TEST(MapInput, AKeyResetsHoveredButtonsButNotDisabledOnes) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kPrepare));
  TButtonSprite* menu = g.s->MenuButton;
  g.MoveTo(g.Centre(menu));
  ASSERT_EQ(menu->Image, menu->HoverImage);
  g.s->ArmsChartButton->SetEnabled(false);
  g.PressKey('Q');
  EXPECT_EQ(menu->Image, menu->NormalImage);
  EXPECT_EQ(menu->HoverShown, 0);
  EXPECT_EQ(g.s->ArmsChartButton->Image, g.s->ArmsChartButton->DisabledImage);
}

// The map as the player sees it with a troop selected in the command phase:
// the areas it can reach lit over the map, with their distances.
TEST(MapInput, ScreenshotOfASelectionAndItsReach) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  ASSERT_TRUE(g.SelectNewTroop(kDomainAir)->Selected);
  ASSERT_TRUE(g.s->OverlaySprite->Visible);
  g.MoveTo({300, 560});
  g.h->Frames(2);
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "map_selection.png", g.h->form->Screen.Buffer));
}

// After select-all every selected tag shows its white frame on the icon's
// edge between dark on both sides, so a selection reads on the pale tags.
TEST(MapInput, TheSelectionFrameStandsOutOnEveryTagAfterSelectAll) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  g.SelectNewTroop(kDomainLand);
  g.PressKey('A');
  g.MoveTo({300, 560});
  g.h->Frames(2);
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "map_select_all.png", g.h->form->Screen.Buffer));
  const auto luma = [](uint32_t c) { return (77 * ((c >> 16) & 0xFF) + 150 * ((c >> 8) & 0xFF) + 29 * (c & 0xFF)) >> 8; };
  int checked = 0;
  for (TButai* b : g.s->SelArea->Slots[0]->Butai) {
    if (b->Camp != PlayerCamp || !b->Selected) continue;
    const TButtonSprite* tag = g.TagOf(b);
    if (!tag || !tag->Visible) continue;
    SCOPED_TRACE(checked);
    // the icon stands at (3, 1) of the tag; the frame is its outermost ring
    const TABitmap& pic = *tag->NormalImage;
    for (int y : {12, 21, 30}) {
      EXPECT_GT(luma(pic.Row32(y)[3]), 200u);
      EXPECT_LT(luma(pic.Row32(y)[2]), 110u) << "outside the frame";
      EXPECT_LT(luma(pic.Row32(y)[4]), 110u) << "inside the frame";
    }
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

// An installation button drops the selection and its reach.
TEST(MapInput, AnInstallationButtonDropsTheSelection) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  TButai* b = g.SelectNewTroop(kDomainLand);
  ASSERT_TRUE(g.s->OverlaySprite->Visible);
  g.s->InstListFirst = 3;
  EXPECT_EQ(g.SoundOf([&] { g.ClickTag(g.s->InstButtons[0]); }), 105);
  EXPECT_FALSE(b->Selected);
  EXPECT_FALSE(g.s->OverlaySprite->Visible);
  EXPECT_EQ(SelDomainMask, 0);
  EXPECT_EQ(g.s->InstListFirst, 0);
}

// The wheel scrolls the panel's troop list by one row of three tags, no
// further than its last row and not above its first.
TEST(MapInput, TheWheelScrollsTheTroopListByThree) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kPrepare));
  TArea* home = g.Capital();
  for (int i = 0; i < 20; ++i) g.NewTroop(*home, kDomainLand);
  g.ClickArea(*home);
  const int count = home->Slots[0]->Butai.Count();
  auto wheel = [&](int dir) {
    g.Push(SdlWheel(g.Id(), dir, 100, 100));
    g.h->form->ProcessMessages();
  };
  wheel(-1);
  EXPECT_EQ(g.s->InstListFirst, 3);
  for (int i = 0; i < count; ++i) wheel(-1);
  EXPECT_EQ(g.s->InstListFirst % 3, 0);
  EXPECT_GE(g.s->InstListFirst + 15, count);
  EXPECT_LT(g.s->InstListFirst - 3 + 15, count);
  for (int i = 0; i < count; ++i) wheel(1);
  EXPECT_EQ(g.s->InstListFirst, 0);
}

// The save, load and options screens open over the map; saving first shrinks
// the whole map into the 130 by 100 thumbnail, each pixel the mean of the
// block of the map it covers (the hatching shrinks to its tone, not stripes).
TEST(MapInput, TheSaveLoadAndOptionsOpenersOverTheMap) {
  struct Case {
    const char* name;
    std::function<void(MapGame&)> open;
    const char* mode;
    int saveMode;
  } cases[] = {
      {"save", [](MapGame& g) { g.s->OpenSave(); }, "SaveLoadMode", 1},
      {"load", [](MapGame& g) { g.s->OpenLoad(); }, "SaveLoadMode", 0},
      {"options by key C", [](MapGame& g) { g.PressKey('C'); }, "ConfigMode", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapGame g;
    ASSERT_TRUE(g.Reach(phase::kPrepare));
    SaveMode = c.saveMode ? 0 : 1;
    SaveThumbnail->Row32(50)[65] = 0x00123456u;
    c.open(g);
    EXPECT_EQ(g.s->ModeState, -1);
    EXPECT_EQ(SaveMode, c.saveMode);
    ASSERT_NE(g.Current(), g.s);
    EXPECT_EQ(g.Current()->Name, c.mode);
    if (c.saveMode != 1) continue;
    const TABitmap& map = *g.s->MapSprite->Image;
    ASSERT_EQ(SaveThumbnail->Width(), 130);
    ASSERT_EQ(SaveThumbnail->Height(), 100);
    const auto mean = [&](int x, int y) {
      const int xa = x * map.Width() / 130, xb = (x + 1) * map.Width() / 130;
      const int ya = y * map.Height() / 100, yb = (y + 1) * map.Height() / 100;
      uint32_t px = 0;
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int sy = ya; sy < yb; ++sy)
          for (int sx = xa; sx < xb; ++sx) sum += (map.Row32(sy)[sx] >> (8 * c)) & 0xFF;
        const int n = (xb - xa) * (yb - ya);
        px |= uint32_t((sum + n / 2) / n) << (8 * c);
      }
      return px;
    };
    for (int y = 0; y < 100; y += 11)
      for (int x = 0; x < 130; x += 13) ASSERT_EQ(SaveThumbnail->Row32(y)[x], mean(x, y)) << x << " " << y;
    EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "save_thumbnail.png", *SaveThumbnail));
  }
}

// Replenishing pays for the selected troops' losses, refills them and drops the
// selection; the sums the panel offers it against follow the selection.
TEST(MapInput, ReplenishingRefillsAndPaysForTheSelectedTroops) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kPrepare));
  TArea* home = g.Capital();
  TButai* b = g.NewTroop(*home, kDomainLand);
  b->Rec.Strength = b->Rec.MaxStrength / 2;
  const int32_t funds = b->ReplenishCostFunds(), material = b->ReplenishCostMaterial();
  ASSERT_GT(funds, 0);
  g.ClickArea(*home);
  g.ClickTag(g.TagOf(b));
  EXPECT_EQ(g.s->SelSupplyFunds, funds);
  EXPECT_EQ(g.s->SelSupplyMaterial, material);
  const int32_t money = PlayerCamp->Row->Money, indus = PlayerCamp->Row->Indus;
  ASSERT_TRUE(g.s->SupplyButton->Enabled);
  EXPECT_EQ(g.SoundOf([&] { g.PressKey('R'); }), 102);
  EXPECT_EQ(b->Rec.Strength, b->Rec.MaxStrength);
  EXPECT_EQ(PlayerCamp->Row->Money, money - funds);
  EXPECT_EQ(PlayerCamp->Row->Indus, indus - material);
  EXPECT_FALSE(b->Selected);
  EXPECT_EQ(g.s->SelSupplyFunds, 0);
}

// The options key in the frame between a scene's end and the game taking it
// up waits: the phase still goes on.
TEST(MapInput, TheOptionsKeyWaitsWhileAResultIsUntaken) {
  MapGame g;
  ASSERT_TRUE(g.Reach(phase::kCommand));
  g.PressKey('E');
  ASSERT_TRUE(g.RunUntil([&] {
    return g.Current() == g.s && g.s->ModeState == -1 && (g.s->Result & slgres::kKindMask) == slgres::kAdventure;
  }));
  g.PressKey('C');
  EXPECT_EQ(g.Current(), g.s);
  EXPECT_TRUE(g.RunUntil(
      [&] {
        // an options screen that did open is closed again
        if (g.Current()->Name == "ConfigMode" && g.Current()->State == 2) {
          g.Push(SdlButton(g.Id(), SDL_BUTTON_RIGHT, true, 5, 5));
          g.Push(SdlButton(g.Id(), SDL_BUTTON_RIGHT, false, 5, 5));
        }
        return g.s->PhaseState == phase::kFaction;
      },
      nullptr, 3000));
}

// A selected carrier adds the carrier bit 8 to the move domains only while its
// planes live; right-clicking its ordered tag takes back the planes' strike too.
TEST(MapInput, ACarrierTagCarriesItsPlanes) {
  auto arms = [](int cls) {
    for (int i = 0; i < ArmsCount; ++i)
      if (ArmsData[i].Class == cls) return i;
    return -1;
  };
  for (int planeStrength : {5, 0}) {
    SCOPED_TRACE(planeStrength);
    MapGame g;
    ASSERT_TRUE(g.Reach(phase::kCommand));
    ASSERT_GE(arms(kClassCarrier), 0);
    ASSERT_GE(arms(kClassCarriedPlane), 0);
    TArea* sea = nullptr;
    for (int z = 0; z < kFirstLandArea && !sea; ++z)
      if (g.s->AreaAt(z)->Row->LabelX >= 0) sea = g.s->AreaAt(z);
    ASSERT_NE(sea, nullptr);
    TButai* carrier = g.s->NewButai(sea->Slots[0], arms(kClassCarrier));
    carrier->SetCamp(PlayerCamp);
    TButai* plane = g.s->NewCarriedButai(carrier, arms(kClassCarriedPlane));
    ASSERT_NE(plane, nullptr);
    plane->Rec.Strength = planeStrength;
    g.ClickArea(*sea);
    g.ClickTag(g.TagOf(carrier));
    ASSERT_TRUE(carrier->Selected);
    EXPECT_EQ((SelDomainMask & 8) != 0, planeStrength > 0);
    EXPECT_NE(SelDomainMask & 2, 0);

    // the carrier stays and its planes fly: one order on its tag
    for (auto [b, to] : {std::pair{carrier, sea->Index}, std::pair{plane, kFirstLandArea}}) {
      b->Rec.Status = kStatusOrdered;
      b->Rec.MoveArea = to;
      b->Rec.MoveSlot = 0;
    }
    g.s->SelectInst(sea->Index, 0);
    g.ClickTag(g.TagOf(carrier), SDL_BUTTON_RIGHT);
    for (TButai* b : {carrier, plane}) {
      EXPECT_EQ(b->Rec.Status, kStatusIdle);
      EXPECT_EQ(b->Rec.MoveArea, -1);
    }
  }
}
