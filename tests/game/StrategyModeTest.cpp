// The strategy mode through the real main form on the sample scenario: its
// start-up, the phase machine walking whole turns one posted message at a
// time, the result dispatch and the hooks handed to the adventure mode.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/FormHarness.h"
#include "framework/Globals.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/ScopedTempDir.h"
#include "framework/StgLoaders.h"
#include "platform/ImageWrite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/Tables.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> From(const std::vector<int>& v, int first) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == first) return {v.begin() + static_cast<std::ptrdiff_t>(i), v.end()};
  return {};
}

}  // namespace

TEST(StrategyMode, NewGameChoosesTheCampBeforeTheOpeningAndCentresOnItsCapital) {
  SampleGame g;
  g.NewGame(2);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Current() == g.Slg()->AdvChild; }));
  ASSERT_NE(PlayerCamp, nullptr);
  EXPECT_EQ(PlayerCamp->Index, 4);
  EXPECT_EQ(GameVars[1000], 4);
  EXPECT_EQ(GameVars[1002], -1);  // the opening
  EXPECT_EQ(g.Slg()->PhaseState, 101);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg()->PhaseState == 1; }));
  TArea* capital = g.Slg()->AreaByName(PlayerCamp->Row->Capital.View());
  ASSERT_NE(capital, nullptr);
  EXPECT_EQ(g.Slg()->MapScrollX, 280 - capital->Row->LabelX);
  EXPECT_EQ(g.Slg()->MapScrollY, 204 - capital->Row->LabelY);
  EXPECT_EQ(g.Slg()->MapSprite->X, g.Slg()->MapScrollX);
}

TEST(StrategyMode, OneWholeTurnWalksEveryPhaseAndHook) {
  SampleGame g;
  g.NewGame(1);
  SampleGame::Trace t;
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && GameVars[1001] == 2; }, &t));
  EXPECT_EQ(From(t.phases, 1), (std::vector<int>{1, 21, -18, 2, 22, -16, 4, 24, -15, 5, 7, 9, 1}));
  // the opening, turn start, both ends of both player phases, faction, faction end,
  // next turn; every engagement of the faction phase between its start and end hooks
  std::vector<int> phaseHooks, battleHooks;
  for (int hook : t.hooks) (hook == 14 || hook == 13 ? battleHooks : phaseHooks).push_back(hook);
  EXPECT_EQ(phaseHooks, (std::vector<int>{-1, 0, 1, 1, 3, 3, 4, 6, 0}));
  ASSERT_EQ(battleHooks.size() % 2, 0u);
  for (std::size_t i = 0; i < battleHooks.size(); ++i) EXPECT_EQ(battleHooks[i], i % 2 ? 13 : 14) << i;
  EXPECT_EQ(GameVars[1008], CampCount - 2);
  for (int c = 3; c < CampCount; ++c) EXPECT_EQ(GameVars[400 + c - 3], CampData[c].Doumei) << c;
}

TEST(StrategyMode, AHeldHookKeepsThePhase) {
  SampleGame g;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->ModeState != 0; }));
  GameVars[1007] = 1;  // as a script holding the phase would leave it
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg()->PhaseState == 1 && g.Idle(); }));
  g.RunUntil([] { return false; }, nullptr, 200);
  EXPECT_EQ(g.Slg()->PhaseState, 1);
  EXPECT_EQ(GameVars[1001], 1);
  EXPECT_EQ(GameVars[1002], 0);
  EXPECT_TRUE(g.Idle());
  GameVars[1007] = 0;  // and let go: the next return advances
  g.Slg()->RaiseHook(true);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg()->PhaseState == 2; }));
}

TEST(StrategyMode, ResultDispatchEdgeCases) {
  SampleGame g;
  g.NewGame(3);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Idle(); }));
  TSLGMode* s = g.Slg();
  struct Case {
    const char* what;
    int32_t result, hookIn;
    int modeState, phaseState, hookOut, engagement;
    std::size_t posted;
  } cases[] = {
      {"screen closed: decoded again", 21, 1, -1, 2, 1, 0, 0},
      {"menu resume", 0x800004, 1, 99, 2, 1, 0, 0},
      {"arms sheet", 0, 1, -1, 2, 1, 0, 0},
      {"script stops the preparation", 0x400000, 10, 99, 2, 1, 0, 0},
      {"script stops the command phase", 0x400000, 12, 99, 2, 3, 0, 0},
      {"battle end hook", 0x400000, 13, 99, 2, 4, 33, 1},
      {"battle start hook", 0x400000, 14, 99, 2, 4, 4, 1},
      {"battle over", 0x40000, 1, 99, 2, 1, 22, 1},
      {"line-up confirmed", 0x100000, 1, 99, 2, 1, 14, 1},
      {"announcement closed", 0x21200, 1, -1, 2, 1, 0, 1},
      {"surrender messages shown", 0x20100, 1, -1, 9, 1, 0, 1},
  };
  for (const Case& c : cases) {
    s->PhaseState = 2;
    s->EngagementState = 0;
    s->SavedModeState = 99;
    GameVars[1002] = c.hookIn;
    s->Result = c.result;
    s->ModeState = -1;
    g.Frame();
    g.Frame();  // a result left at -1 is decoded again, without effect
    EXPECT_EQ(s->ModeState, c.modeState) << c.what;
    EXPECT_EQ(s->PhaseState, c.phaseState) << c.what;
    EXPECT_EQ(GameVars[1002], c.hookOut) << c.what;
    EXPECT_EQ(s->EngagementState, c.engagement) << c.what;
    EXPECT_EQ(g.h->window.PostedCount(), c.posted * (c.modeState == -1 ? 2 : 1)) << c.what;
    g.DropPosted();
  }
  // after ENDING the next return halts the game
  s->Ending = 1;
  GameVars[1002] = 1;
  s->Result = 0x400000;
  s->ModeState = -1;
  g.Frame();
  EXPECT_EQ(s->ModeState, 999);
  EXPECT_EQ(g.h->window.PostedCount(), 0u);
  // menu item 5 leaves for the title even from the halt
  s->SavedModeState = 999;
  s->Result = 0x800005;
  s->ModeState = -1;
  g.Frame();
  EXPECT_EQ(s->ModeState, 1);
  g.Frame();
  EXPECT_EQ(g.Slg(), nullptr);
  EXPECT_EQ(g.h->form->RootMode->Result, 10);
}

TEST(StrategyMode, ACampWhoseCapitalFellSurrendersOnce) {
  SampleGame g;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Idle(); }));
  TSLGMode* s = g.Slg();
  TCamp* loser = s->Camps[4].get();
  TArea* capital = s->AreaByName(loser->Row->Capital.View());
  ASSERT_NE(capital, nullptr);
  capital->SetCamp(s->Camps[3].get());
  GameVars[1001] = 7;
  for (int round = 0; round < 2; ++round) {
    GameVars[1002] = 6;
    s->Result = 0x400000;
    s->ModeState = -1;
    s->PhaseState = 7;
    g.Frame();
    if (round == 0) {
      ASSERT_EQ(MessageList.Count(), 1);
      EXPECT_EQ(MessageList[0], std::string(loser->Name()) + u8"は降伏しました。"_sj);
      EXPECT_EQ(g.Current()->Name, "ConfirmDlg");
      EXPECT_EQ(s->PhaseState, 7);  // the box's closing goes on to the turn end
      g.Frame();                    // built
      g.h->Key(vk::Space);
      g.h->form->ProcessMessages();
      g.Frame();  // freed
      g.Frame();  // the result decoded
    } else {
      EXPECT_EQ(MessageList.Count(), 0);  // no second surrender
      EXPECT_EQ(g.Current(), s);
    }
    EXPECT_EQ(s->PhaseState, 9);
    EXPECT_EQ(g.h->window.PostedCount(), 1u);
    g.DropPosted();
  }
  EXPECT_EQ(GameVars[550 + 4 - 3], 1);
  EXPECT_EQ(GameVars[450 + 4 - 3], 7);
  ASSERT_NE(capital->Slots[0], nullptr);
  EXPECT_EQ(capital->Slots[0]->Info.Capacity, 0);
  EXPECT_EQ(capital->Slots[0]->Info.DomainBits, 0);
  EXPECT_EQ(capital->Slots[0]->Info.Flags, 0);
  // nobody else surrendered
  EXPECT_EQ(GameVars[550 + 3 - 3] + GameVars[550 + 5 - 3], 0);
}

TEST(StrategyMode, AGameSavedInTheCommandPhaseResumesThereWithoutAHook) {
  SampleGame g;
  ASSERT_TRUE(g.LoadedGame(4, 3));
  ClearDebugLog();
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->ModeState == 99; }, nullptr, 50)) << [] {
    std::string all;
    for (auto& l : DebugLogLines()) all += l + "\n";
    return all;
  }();
  TSLGMode* s = g.Slg();
  EXPECT_EQ(s->PhaseState, 4);
  ASSERT_NE(PlayerCamp, nullptr);
  EXPECT_EQ(PlayerCamp->Index, 4);
  EXPECT_EQ(g.h->window.PostedCount(), 0u);  // the player goes on in the restored phase
  EXPECT_EQ(GameVars[1001], 5);              // no turn start ran
  // the bar's phase button and the troop panel show the command pictures
  auto same = [](const TABitmap& a, const TABitmap& b) {
    return a.Width() > 0 && a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(), a.Stride() * static_cast<std::size_t>(a.Height())) == 0;
  };
  TStgBitmap command, prepare, panel;
  LoadCellInto("Btn_Phase_cm.jpg", command, 1, 4, 0);
  LoadCellInto("Btn_Phase_pp.jpg", prepare, 1, 4, 0);
  panel.LoadFromStg("Pnl_Bti_cm.jpg");
  EXPECT_TRUE(same(*s->PhaseButton->NormalImage, command));
  EXPECT_FALSE(same(*s->PhaseButton->NormalImage, prepare));
  EXPECT_TRUE(same(*s->ButaiPanel->Image, panel));
}

TEST(StrategyMode, ALoadedGameWithABadCampOrPhaseIsRefused) {
  struct Case {
    int camp, hookNumber;
  } cases[] = {{77, 3}, {-1, 1}, {4, 0}, {4, 6}};
  for (auto c : cases) {
    SampleGame g;
    ASSERT_TRUE(g.LoadedGame(c.camp, c.hookNumber));
    ClearDebugLog();
    ASSERT_TRUE(
        g.RunUntil([&] { return g.h->form->RootMode->State == 3 || g.Current()->Name == "TitleMode"; }, nullptr, 50))
        << c.camp << " " << c.hookNumber;
    EXPECT_EQ(g.Slg(), nullptr);
    EXPECT_TRUE(DebugLogContains("Saved game refused"));
  }
}

namespace {
// GameVars and every troop record: what a game's course leaves behind.
std::vector<uint8_t> RecordsDigest(const TSLGMode* s) {
  GameVars[1010] = 0;  // the frame's fresh number for the scripts is no game state
  std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(GameVars),
                           reinterpret_cast<const uint8_t*>(GameVars) + sizeof(GameVars));
  if (s)
    for (const TButai* b : s->ButaiList) {
      const auto* rec = reinterpret_cast<const uint8_t*>(&b->Rec);
      out.insert(out.end(), rec, rec + sizeof(b->Rec));
    }
  return out;
}

// The state a game leaves after five turns: its variables, its script state
// and every troop record.
std::vector<uint8_t> PlayFiveAutoTurns(uint32_t seed, int32_t* reportResult) {
  SampleGame g({"-auto"});
  EXPECT_TRUE(g.StartAutoGame(seed));
  int32_t seen = 0;
  // the scenes' messages take their frames too
  EXPECT_TRUE(g.RunUntil(
      [&] {
        TSLGMode* s = g.Slg();
        if (s && s->PhaseState == -18 && !seen) seen = s->Result;
        return !s || GameVars[1001] == 6;
      },
      nullptr, 20000));
  *reportResult = seen;
  if (g.Slg()) {
    EXPECT_EQ(PlayerCamp, g.Slg()->Camps[0].get());
  }
  std::vector<uint8_t> out = RecordsDigest(g.Slg());
  const auto* state = reinterpret_cast<const uint8_t*>(&GameState);
  out.insert(out.end(), state, state + sizeof(GameState));
  return out;
}
}  // namespace

// Five turns of a new game in auto play with Caps Lock on pass without input
// but the phase key, and come out the same for the same seed.
TEST(StrategyMode, FiveAutoTurnsAreDeterministicForASeed) {
  SDL_Keymod keep = SDL_GetModState();
  SDL_SetModState(static_cast<SDL_Keymod>(keep | KMOD_CAPS));
  int32_t report = 0;
  std::vector<uint8_t> a = PlayFiveAutoTurns(11, &report);
  EXPECT_EQ(report, 0x110FD);  // camp 0's tag: (0 - 3) in one byte
  std::vector<uint8_t> again = PlayFiveAutoTurns(11, &report);
  EXPECT_EQ(a, again);
  // another seed gives another game: the cold wave draws from the game's generator
  bool drew = false, differs = false;
  for (uint32_t seed : {12u, 13u, 14u, 15u}) {
    GameRandom().SetSeed(0);
    std::vector<uint8_t> other = PlayFiveAutoTurns(seed, &report);
    drew |= GameRandom().Seed() != seed;
    differs |= other != a;
  }
  EXPECT_TRUE(drew);
  EXPECT_TRUE(differs);
  SDL_SetModState(keep);
}

namespace {
// What a seeded auto-play game did, read from its records turn by turn.
struct TAutoGame {
  std::vector<uint8_t> digest;  // at the end
  int turns = 0;
  int battleTurns = 0;           // turns whose faction phase cost some troop strength
  int ownerChanges = 0;          // areas whose owner differs from the one a turn before
  bool capitalAttacked = false;  // a capital's installations lost hit points in a faction phase
  bool capitalFell = false;      // a major camp's capital owned by another camp
  int engagementsLeft = 0;       // summed over the ends of the faction phases
  int unbalancedChecks = 0;      // end checks whose area counts do not add up to AreaCount - 1
};

int32_t CapitalHitPoints(const TSLGMode* s) {
  int32_t hp = 0;
  for (int c = 3; c < CampCount; ++c) {
    const TCamp* camp = s->Camps[static_cast<std::size_t>(c)].get();
    const TArea* capital = camp ? s->AreaByName(camp->Row->Capital.View()) : nullptr;
    if (!capital) continue;
    for (const TInst* inst : capital->Slots)
      if (inst) hp += inst->Info.HP;
  }
  return hp;
}

bool ACapitalFell(const TSLGMode* s) {
  for (int c = 3; c < CampCount; ++c) {
    const TCamp* camp = s->Camps[static_cast<std::size_t>(c)].get();
    const TArea* capital = camp ? s->AreaByName(camp->Row->Capital.View()) : nullptr;
    if (capital && capital->Owner != camp) return true;
  }
  return false;
}

TAutoGame PlayAutoTurns(uint32_t seed, int turns) {
  TAutoGame r;
  SampleGame g({"-auto"});
  EXPECT_TRUE(g.StartAutoGame(seed));
  int lastPhase = 0;
  std::vector<int32_t> strength, owners(GameVars, GameVars + AreaCount);
  int32_t capitalHp = 0;
  EXPECT_TRUE(g.RunUntil(
      [&] {
        TSLGMode* s = g.Slg();
        if (!s) return true;
        if (s->PhaseState != lastPhase) {
          if (s->PhaseState == 5) {  // the faction phase begins
            strength.clear();
            for (const TButai* b : s->ButaiList) strength.push_back(b->Rec.Strength);
            capitalHp = CapitalHitPoints(s);
          } else if (s->PhaseState == 7) {  // its engagements are over, the moves not yet made
            r.engagementsLeft += static_cast<int>(s->CombatList.size());
            bool fought = s->ButaiList.Count() != static_cast<int>(strength.size());
            for (int i = 0; i < s->ButaiList.Count() && !fought; ++i)
              fought = s->ButaiList[i]->Rec.Strength < strength[static_cast<std::size_t>(i)];
            r.battleTurns += fought ? 1 : 0;
            r.capitalAttacked |= CapitalHitPoints(s) < capitalHp;
          } else if (s->PhaseState == 9) {  // after the end check
            ++r.turns;
            int32_t owned = 0;
            for (int c = 0; c < CampCount; ++c) owned += GameVars[500 + c];
            r.unbalancedChecks += owned != AreaCount - 1 ? 1 : 0;
            for (int i = 0; i < AreaCount; ++i) r.ownerChanges += GameVars[i] != owners[static_cast<std::size_t>(i)];
            owners.assign(GameVars, GameVars + AreaCount);
            r.capitalFell |= ACapitalFell(s);
          }
          lastPhase = s->PhaseState;
        }
        return GameVars[1001] == turns + 1;
      },
      nullptr, 4000 * turns));
  r.digest = RecordsDigest(g.Slg());
  return r;
}

}  // namespace

TEST(StrategyMode, TenAutoTurnsRepeatForASeedAndKeepTheBooks) {
  CapsLockOn caps;
  TAutoGame a = PlayAutoTurns(21, 10);
  EXPECT_EQ(a.turns, 10);
  EXPECT_EQ(a.engagementsLeft, 0);
  EXPECT_EQ(a.unbalancedChecks, 0);
  TAutoGame again = PlayAutoTurns(21, 10);
  EXPECT_EQ(a.digest, again.digest);
}

TEST(StrategyMode, AnotherSeedPlaysAnotherWar) {
  CapsLockOn caps;
  EXPECT_NE(PlayAutoTurns(21, 10).digest, PlayAutoTurns(22, 10).digest);
}

// The war on the sample scenario, headless: battles in most turns, areas
// changing hands, capitals within reach.
TEST(StrategyMode, ThirtyAutoTurnsBringWar) {
  CapsLockOn caps;
  TAutoGame r = PlayAutoTurns(31, 30);
  EXPECT_EQ(r.turns, 30);
  EXPECT_GT(r.battleTurns, 15);
  EXPECT_GT(r.ownerChanges, 0);
  EXPECT_TRUE(r.capitalAttacked || r.capitalFell);
  EXPECT_EQ(r.engagementsLeft, 0);
  EXPECT_EQ(r.unbalancedChecks, 0);
}

// The strategy screen as the player sees it in the preparation phase.
TEST(StrategyMode, ScreenshotOfThePreparationPhase) {
  SampleGame g;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Idle(); }));
  // the phase key the last pass pressed would hand the screen to the scene
  for (TInputEvent e; g.h->window.TakeInput(e);) {
  }
  g.h->Frames(2);
  EXPECT_EQ(g.Current()->Name, "SlgMode");
  auto out = fs::path(TAVRIN_BINARY_DIR) / "strategy_mode.png";
  EXPECT_TRUE(WritePng(out, g.h->form->Screen.Buffer));
}

TEST(StrategyMode, MapDragStopsAtTheEdgesAndTheDisabledPhaseKeyDoesNothing) {
  SampleGame g;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Idle(); }));
  TSLGMode* s = g.Slg();
  const int w = s->MapSprite->Image->Width(), h = s->MapSprite->Image->Height();
  ASSERT_GT(w, 544);
  s->MapDragging = 1;
  s->DragX = s->DragY = 0;
  s->MouseMove(nullptr, 0, 5000, 5000);
  EXPECT_EQ(s->MapScrollX, 0);
  EXPECT_EQ(s->MapScrollY, 0);
  s->MouseMove(nullptr, 0, -5000, -5000);
  EXPECT_EQ(s->MapScrollX, 544 - w);
  EXPECT_EQ(s->MapScrollY, 563 - h);
  s->ChartPanel->Visible = 1;  // the chart panel covers 192 more rows
  s->MouseMove(nullptr, 0, -9000, -9000);
  EXPECT_EQ(s->MapScrollY, 563 - h - 192);
  EXPECT_EQ(s->OverlaySprite->X, s->MapScrollX);
  EXPECT_EQ(s->OverlaySprite->Y, s->MapScrollY);
  s->MouseUp(nullptr, mbLeft, 0, 0, 0);
  EXPECT_EQ(s->MapDragging, 0);

  s->PhaseButton->SetEnabled(false);
  uint16_t key = 'E';
  s->KeyDown(nullptr, key, 0);
  EXPECT_EQ(s->ModeState, 99);
  EXPECT_EQ(g.Current(), s);
}

// The phase button's pictures are one column of four cells (normal, hover,
// pressed, disabled), in the map build and in both player phases.
TEST(StrategyMode, ThePhaseButtonIsCutFromOneColumnOfFourCells) {
  SampleGame g;
  const uint32_t bands[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u};
  fs::create_directory("graph");
  for (const char* name : {"Btn_Phase_pp.jpg", "Btn_Phase_cm.jpg"}) {
    TABitmap sheet(178, 4 * 48);
    for (int y = 0; y < sheet.Height(); ++y)
      for (int x = 0; x < sheet.Width(); ++x) sheet.Row32(y)[x] = bands[y / 48];
    ASSERT_TRUE(WriteBytes(fs::path("graph") / name, EncodeJpeg(sheet, 95)));
  }
  auto expectCells = [&](const char* when) {
    TButtonSprite* b = g.Slg()->PhaseButton;
    ASSERT_NE(b, nullptr) << when;
    const TABitmap* cells[4] = {b->NormalImage, b->HoverImage, b->PressedImage, b->DisabledImage};
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(cells[i], nullptr) << when << " " << i;
      EXPECT_EQ(cells[i]->Width(), 178) << when << " " << i;
      ASSERT_EQ(cells[i]->Height(), 48) << when << " " << i;
      // JPEG is lossy: the strongest channel tells the band
      uint32_t p = cells[i]->Row32(24)[89] & 0xFFFFFFu;
      for (int shift : {0, 8, 16})
        EXPECT_EQ(((p >> shift) & 0xFF) > 128, ((bands[i] >> shift) & 0xFF) > 128) << when << " " << i;
    }
  };
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseButton; }));
  expectCells("built");
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg()->PhaseState == 2 && g.Idle(); }));
  expectCells("preparation");
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg()->PhaseState == 4 && g.Idle(); }));
  expectCells("command");
}
