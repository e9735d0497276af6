// One turn of a new game played as a player plays it: every click is an SDL
// event through the window into the main form, from the title to the battle
// that takes an area. The test reads the game's state to find where to click and
// to check what came of it; it never calls a handler.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "SampleGame.h"
#include "SdlEvents.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "frontend/SelHeadTutor.h"
#include "frontend/Title.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/records/StrategyVars.h"
#include "strategy/CombatDlg.h"
#include "strategy/MsgDlg.h"
#include "strategy/SelectButaiDlg.h"

namespace fs = std::filesystem;

namespace {

struct Point {
  int x, y;
};

struct Player : SampleGame {
  Player() { ConfigData.SeOn = 1; }
  uint32_t Id() const { return h->window.Id(); }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

  // One pass of the message loop, the clock running as for a player; scenes'
  // waits pass faster.
  TMainForm::TPass Pass() {
    TAdvMode* adv = dynamic_cast<TAdvMode*>(Current());
    h->clock.Advance(adv ? kSceneFrameMs : 16);
    return h->form->ProcessOne();
  }
  // Passes until a frame has run: what was pushed before has been handled and
  // the hover follows the pointer.
  void UntilFrame() {
    for (int i = 0; i < 64; ++i)
      if (Pass() == TMainForm::TPass::Frame) return;
  }
  void MoveTo(Point p) {
    Push(SdlMotion(Id(), p.x, p.y));
    UntilFrame();
  }
  void Click(Point p, uint8_t button = SDL_BUTTON_LEFT) {
    MoveTo(p);
    Push(SdlButton(Id(), button, true, p.x, p.y));
    Push(SdlButton(Id(), button, false, p.x, p.y));
    UntilFrame();
  }
  static Point Centre(const TModeSprite* s) { return {s->X + s->Image->Width() / 2, s->Y + s->Image->Height() / 2}; }
  // A click on a sprite: the pointer goes there and must find it.
  void ClickOn(const TModeSprite* s) {
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->Visible);
    MoveTo(Centre(s));
    ASSERT_EQ(h->form->Hover, s) << "another sprite covers " << Centre(s).x << "," << Centre(s).y;
    Click(Centre(s));
  }

  // A scene's page turned by a click on the message window, or else on the
  // picture (not on the window's buttons).
  void ClickScene(TAdvMode& adv) {
    for (Point p : {Point{400, 540}, Point{400, 300}, Point{120, 200}, Point{680, 200}}) {
      MoveTo(p);
      if (h->form->Hover == adv.BackgroundSprite || h->form->Hover == adv.BottomSprite) {
        Click(p);
        return;
      }
    }
    ADD_FAILURE() << "no point of the scene's picture to click";
  }

  // Plays on until `done`: scenes' pages, reports, message boxes and the
  // battles' OK are clicked through as a player clicks them. The line-ups and
  // the player's phases are the test's own.
  bool PlayUntil(const std::function<bool()>& done, int limit = 40000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (Pass() != TMainForm::TPass::Frame || h->window.PostedCount() != 0 || done()) continue;
      TMode* cur = Current();
      if (auto* adv = dynamic_cast<TAdvMode*>(cur); adv && adv->MessageShown()) {
        ClickScene(*adv);
      } else if (auto* battle = dynamic_cast<TCombatDlgMode*>(cur)) {
        if (!battle->Automatic && battle->State == 2 && battle->OkButton && battle->OkButton->Enabled)
          ClickOn(battle->OkButton);
      } else if (auto* lineUp = dynamic_cast<TSelectButaiDlgMode*>(cur)) {
        if (lineUp->State == 2) Defend(*lineUp);
      } else if (auto* ok = dynamic_cast<TOkDialog*>(cur)) {
        if (ok->State != 2 || !ok->OkButton || !ok->OkButton->Visible || !ok->OkButton->Enabled) continue;
        // the first turn report as the player reads it
        if (!reportShot && dynamic_cast<TInfoDlgMode*>(cur)) reportShot = true, Shot("playturn_report.png");
        ClickOn(ok->OkButton);
      }
    }
    return done();
  }

  // A line-up the player did not ask for: the troops the list shows first go up, then OK.
  void Defend(TSelectButaiDlgMode& d) {
    for (int k = 0; k < TSelectButaiDlgMode::kTagCount && d.FilledSlots() < 6; ++k)
      if (d.CandidateTags[k] && d.CandidateTags[k]->Visible && d.TagTroops[k] && !d.TagTroops[k]->Placed)
        ClickOn(d.CandidateTags[k]);
    ClickOn(d.OkButton);
  }

  // The map waits for the player in phase `phaseState`.
  bool MapWaits(int phaseState) const {
    TSLGMode* s = Slg();
    return s && s->PhaseState == phaseState && Current() == s && s->ModeState == 99 && s->PhaseButton &&
           s->PhaseButton->Enabled && h->window.PostedCount() == 0;
  }

  // The screen point of an area's label where the map shows it now.
  Point LabelOf(const TArea& a) const { return {a.Row->LabelX + Slg()->MapScrollX, a.Row->LabelY + Slg()->MapScrollY}; }
  bool OnMap(Point p) const {
    return p.x >= 8 && p.y >= 48 && p.x < 536 && p.y < 555 && Slg()->AreaAtScreen(p.x, p.y) >= 0;
  }
  // Drags the map until the area's label is in view, then clicks it.
  void ClickArea(const TArea& a) {
    TSLGMode* s = Slg();
    for (int i = 0; i < 8 && !OnMap(LabelOf(a)); ++i) {
      const Point from{272, 300};
      const Point label = LabelOf(a);
      const Point to{from.x + std::clamp(280 - label.x, -250, 250), from.y + std::clamp(300 - label.y, -240, 240)};
      MoveTo(from);
      Push(SdlLeftButton(Id(), true, from.x, from.y));
      UntilFrame();
      MoveTo(to);
      Push(SdlLeftButton(Id(), false, to.x, to.y));
      UntilFrame();
    }
    const Point p = LabelOf(a);
    ASSERT_TRUE(OnMap(p)) << p.x << "," << p.y;
    ASSERT_EQ(s->AreaAtScreen(p.x, p.y), a.Index);
    MoveTo(p);
    ASSERT_TRUE(h->form->Hover == s->MapSprite || h->form->Hover == s->OverlaySprite);
    Click(p);
  }
  // The panel's tag that shows this troop of the selected area.
  TButtonSprite* TagOf(const TButai* b) const {
    TSLGMode* s = Slg();
    const int row = s->SelArea->Slots[0]->Butai.IndexOf(b);
    for (TButtonSprite* t : s->ButaiTags)
      if (t && t->Visible && t->Tag == 0x300 + row) return t;
    return nullptr;
  }
  std::string Where() const {
    TSLGMode* s = Slg();
    std::string w = Current() ? Current()->Name : "no mode";
    if (auto* d = dynamic_cast<TSLGDialog*>(Current())) w += " state " + std::to_string(d->State);
    if (s)
      w += " phase " + std::to_string(s->PhaseState) + " mode " + std::to_string(s->ModeState) + " engagement " +
           std::to_string(s->EngagementState) + " posted " + std::to_string(h->window.PostedCount());
    return w;
  }
  // The mean colour the map picture gives the area's pixels (hatching averages out).
  uint32_t AreaColour(const TArea& a) const {
    TSLGMode* s = Slg();
    const TABitmap& map = *s->MapSprite->Image;
    uint64_t sum[3] = {}, n = 0;
    for (int y = 0; y < map.Height(); ++y)
      for (int x = 0; x < map.Width(); ++x) {
        if (s->AreaAtScreen(x + s->MapScrollX, y + s->MapScrollY) != a.Index) continue;
        uint8_t c[3];
        map.GetPixelRGB(x, y, c[0], c[1], c[2]);
        for (int k = 0; k < 3; ++k) sum[k] += c[k];
        ++n;
      }
    if (n == 0) return 0;
    return static_cast<uint32_t>(sum[0] / n) | static_cast<uint32_t>(sum[1] / n) << 8 |
           static_cast<uint32_t>(sum[2] / n) << 16;
  }
  // Clicks the area, then the tags of its troops of a domain that can go now.
  std::vector<TButai*> SelectTroops(const TArea& a, int domain) {
    ClickArea(a);
    EXPECT_EQ(Slg()->SelArea, &a);
    std::vector<TButai*> out;
    for (TButai* b : a.Slots[0]->Butai)
      if (b->Camp == PlayerCamp && b->Arms && b->Domain() == domain && b->Rec.Status == kStatusIdle &&
          b->Rec.Strength > 0)
        out.push_back(b);
    for (TButai* b : out) {
      TButtonSprite* tag = TagOf(b);
      EXPECT_NE(tag, nullptr);
      if (!tag) return {};
      ClickOn(tag);
      EXPECT_TRUE(b->Selected);
    }
    return out;
  }
  // A click on the target orders the selected troops there.
  void OrderTo(const TArea& target, const std::vector<TButai*>& troops) {
    ClickArea(target);
    for (TButai* b : troops) {
      EXPECT_EQ(b->Rec.Status, kStatusOrdered);
      EXPECT_EQ(b->Rec.MoveArea, target.Index);
    }
  }
  bool reportShot = false;
  void Shot(const char* name) {
    MoveTo({700, 590});  // the pointer off the buttons
    EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / name, h->form->Screen.Buffer)) << name;
  }
};

int ColourDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d;
}

}  // namespace

TEST(PlayTurn, ANewGameByMouseTakesAnAreaInTheFirstTurn) {
  Player g;
  // the title after its logos, then a new game, Germany, the opening read by clicks
  ASSERT_TRUE(g.PlayUntil([&] { return g.Current() && g.Current()->Name == "TitleMode"; }, 50));
  auto* title = static_cast<TTitleMode*>(g.Current());
  ASSERT_TRUE(g.PlayUntil([&] { return title->State == 2; }, 2000));
  g.ClickOn(title->Buttons[0]);
  ASSERT_TRUE(g.PlayUntil([&] { return g.Current() && g.Current()->Name == "SelHeadTutor"; }, 100));
  auto* sides = static_cast<TSelHeadTutorMode*>(g.Current());
  ASSERT_TRUE(g.PlayUntil([&] { return sides->State == 2; }, 100));
  g.ClickOn(sides->Buttons[0]);
  ASSERT_TRUE(g.PlayUntil([&] { return g.MapWaits(phase::kPrepare); }));
  TSLGMode* s = g.Slg();
  ASSERT_EQ(std::string(PlayerCamp->Name()), u8"ドイツ"_sj);
  EXPECT_EQ(GameVars[gv::kTurn], 1);

  // the capital, clicked where its label shows on the centred map
  TArea* capital = s->AreaByName(PlayerCamp->Row->Capital.View());
  ASSERT_NE(capital, nullptr);
  g.ClickArea(*capital);
  EXPECT_EQ(s->SelArea, capital);
  // the arms chart from the bar's button, closed by its own
  g.ClickOn(s->ArmsChartButton);
  ASSERT_TRUE(s->ChartShown());
  g.Shot("playturn_chart.png");
  g.ClickOn(s->ChartCloseButton);
  EXPECT_FALSE(s->ChartShown());
  // the phase button ends the preparation
  g.ClickOn(s->PhaseButton);
  ASSERT_TRUE(g.PlayUntil([&] { return g.MapWaits(phase::kCommand); }));
  // the battles' dice (other seeds take Denmark too)
  GameRandom().SetSeed(20);

  // Denmark, held by one independent division, bordered by Hamburg and neutral
  // Sweden alone: the capital's planes strike it, Hamburg's troops walk in
  TArea* target = s->AreaByName(u8"デンマーク"_sj);
  TArea* hamburg = s->AreaByName(u8"ハンブルク"_sj);
  ASSERT_TRUE(target && hamburg);
  const TCamp* owner = target->Owner;
  ASSERT_GT(ColourDistance(g.AreaColour(*target), g.AreaColour(*capital)), 40);
  std::vector<TButai*> planes = g.SelectTroops(*capital, kDomainAir);
  ASSERT_FALSE(planes.empty());
  ASSERT_TRUE(s->OverlaySprite->Visible);
  g.Shot("playturn_reach.png");
  g.OrderTo(*target, planes);
  std::vector<TButai*> walkers = g.SelectTroops(*hamburg, kDomainLand);
  ASSERT_FALSE(walkers.empty());
  g.OrderTo(*target, walkers);
  g.ClickOn(s->PhaseButton);

  // the engagements: the planes' line-up by clicks; a line-up of another battle
  // (Hamburg's, or a defence) gets what its list shows first
  TSelectButaiDlgMode* mine = nullptr;
  for (int round = 0; round < 20 && !mine; ++round) {
    TSelectButaiDlgMode* d = nullptr;
    ASSERT_TRUE(g.PlayUntil([&] {
      d = dynamic_cast<TSelectButaiDlgMode*>(g.Current());
      return d && d->State == 2;
    })) << g.Where();
    if (d->Combat->SankaButai.Contains(planes[0])) {
      mine = d;
      break;
    }
    g.Defend(*d);
  }
  ASSERT_NE(mine, nullptr);
  for (TButai* b : planes) {
    const int k = static_cast<int>(std::find(mine->TagTroops, mine->TagTroops + 18, b) - mine->TagTroops);
    ASSERT_LT(k, 18);
    g.ClickOn(mine->CandidateTags[k]);
  }
  if (mine->TargetLayout()) {
    int k = 0;
    while (k < TSelectButaiDlgMode::kTargetCount && !(mine->Targets[k] && mine->Targets[k]->Enabled)) ++k;
    ASSERT_LT(k, TSelectButaiDlgMode::kTargetCount);
    g.ClickOn(mine->Targets[k]);
    EXPECT_EQ(mine->TargetSlot, k);
  }
  ASSERT_TRUE(mine->OkButton->Enabled);
  g.Shot("playturn_lineup.png");
  g.ClickOn(mine->OkButton);

  TCombatDlgMode* battle = nullptr;
  ASSERT_TRUE(g.PlayUntil([&] {
    battle = dynamic_cast<TCombatDlgMode*>(g.Current());
    return battle && !battle->Automatic;
  }));
  ASSERT_TRUE(g.PlayUntil([&] { return g.Current() == battle && battle->State == 2; }));
  g.Shot("playturn_battle.png");

  // the turn plays out to the next preparation
  ASSERT_TRUE(g.PlayUntil([&] { return g.MapWaits(phase::kPrepare); })) << g.Where();
  EXPECT_EQ(GameVars[gv::kTurn], 2);
  EXPECT_NE(target->Owner, owner);
  EXPECT_EQ(target->Owner, PlayerCamp);
  // the map paints it as the player's own, and a click shows it so
  EXPECT_LT(ColourDistance(g.AreaColour(*target), g.AreaColour(*hamburg)), 12);
  for (TButai* b : walkers) EXPECT_EQ(b->Area, target);
  for (TButai* b : planes) EXPECT_EQ(b->Area, capital);
  g.ClickArea(*target);
  EXPECT_EQ(s->SelArea, target);
  g.Shot("playturn_taken.png");
}
