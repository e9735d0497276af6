// The computer camps on the sample scenario in auto play: one computer phase
// (the economy and the moves of every camp) at turn 1 and at turn 50, and one
// whole auto turn of the main form with nothing painted. The game is played
// by the real main form, headless, with Caps Lock on and a fixed seed; the
// phases are measured on a copy of the turn's state put back before each run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "SampleScenario.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "game/Main.h"
#include "platform/Input.h"
#include "platform/NumRules.h"
#include "platform/Tick.h"
#include "platform/Window.h"
#include "rules/records/StrategyVars.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"

namespace {
namespace fs = std::filesystem;

// The main form on the offscreen driver in a fresh folder that links the
// game's archives; the sample is played as a new game in auto play.
class TAutoGame {
 public:
  bool Start() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char tmpl[] = "/tmp/tavrin-com-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
    for (const char* f : {"Graph_QV.nsr", "Sound_QV.nsr", "Text_QV.nsr"})
      fs::create_symlink(fs::path(TAVRIN_GAME_DIR) / f, f);
    window_ = std::make_unique<TPlatformWindow>();
    window_->Open("Tavrin");
    form_ = std::make_unique<TMainForm>(window_.get());
    if (!form_->FormCreate({"-auto"})) return false;
    window_->Show();
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() | KMOD_CAPS));
    ConfigData.TextSpeed = 2;  // pages typed at once
    form_->PlayerChoice = 1;
    form_->RootMode->State = 9;
    if (!RunUntil([&] { return Slg() && Slg()->ModeState != 0; })) return false;
    GameRandom().SetSeed(50);
    return true;
  }
  ~TAutoGame() {
    if (form_) form_->FormDestroy();
    form_.reset();
    window_.reset();
    PlatformShutdown();
    if (!old_.empty()) fs::current_path(old_);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  TSLGMode* Slg() const { return form_->SlgMode; }
  const TABmpSprite& Screen() const { return form_->Screen; }
  // Nothing of the strategy screen is composed or shown: the turn's own work
  // alone (scenes still paint, since their fades advance with the paints).
  void StopPainting() { painting_ = false; }
  // Time and frames spent while a scene (the main script at a hook) was current.
  double SceneSeconds = 0;
  long SceneFrames = 0;

  // Passes of the message loop, pressing the phase key in the player phases,
  // until done; false when the game stalls or leaves.
  template <typename Done>
  bool RunUntil(Done done, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      // a scene's waits and fades pass in a few frames; its messages are read
      // at once, a press a frame
      const bool scene = dynamic_cast<TAdvMode*>(form_->Current) != nullptr;
      clock_.Advance(scene ? 250 : 16);
      // a frame a scene begins is painted whole, also the one it hands back in
      form_->Screen.Enabled = painting_ || scene ? 1 : 0;
      const auto began = std::chrono::steady_clock::now();
      const bool framed = form_->ProcessOne() == TMainForm::TPass::Frame;
      if (scene) {
        SceneSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        SceneFrames += framed;
      }
      auto* adv = dynamic_cast<TAdvMode*>(form_->Current);
      if (framed && adv && adv->MessageShown() && window_->PostedCount() == 0) Press(vk::Space);
      TSLGMode* s = Slg();
      if (!s) return false;
      bool playerPhase = s->PhaseState == phase::kPrepare || s->PhaseState == phase::kCommand;
      if (playerPhase && form_->Current == s && s->ModeState == 99 && s->PhaseButton && s->PhaseButton->Enabled &&
          window_->PostedCount() == 0) {
        Press('E');
      }
    }
    return done();
  }
  // To the computer camps' economy of the turn (the phase after the preparation).
  bool ToComputerPhase(int turn) {
    for (int t = GameVars[gv::kTurn]; t < turn; ++t)
      if (!RunUntil([&] { return GameVars[gv::kTurn] == t + 1; })) return false;
    return RunUntil([&] { return Slg()->PhaseState == phase::kComProduction; });
  }

 private:
  void Press(int key) {
    TInputEvent e;
    e.kind = TInputEvent::KeyDown;
    e.key = key;
    window_->InjectInput(e);
  }
  TTestClock clock_;
  bool painting_ = true;
  fs::path dir_, old_;
  std::unique_ptr<TPlatformWindow> window_;
  std::unique_ptr<TMainForm> form_;
};

// What the computer phases change: the tables, the troops' records, the
// installations, new troops, the game variables and the generator.
class TSnapshot {
 public:
  explicit TSnapshot(const TSLGState& s)
      : camps_(CampData, CampData + CampCount), arms_(ArmsData, ArmsData + ArmsCount) {
    for (const TButai* b : s.ButaiList) troops_.push_back(b->Rec);
    for (const TInst* inst : s.InstList) insts_.push_back(inst->Info);
    std::copy(std::begin(GameVars), std::end(GameVars), vars_);
    seed_ = GameRandom().Seed();
  }
  void Restore(TSLGState& s) const {
    while (s.ButaiList.Count() > static_cast<int>(troops_.size())) s.RemoveButai(s.ButaiList.Last());
    for (int i = 0; i < s.ButaiList.Count(); ++i) s.ButaiList[i]->Rec = troops_[static_cast<std::size_t>(i)];
    for (int i = 0; i < s.InstList.Count(); ++i) s.InstList[i]->Info = insts_[static_cast<std::size_t>(i)];
    std::copy(camps_.begin(), camps_.end(), CampData);
    std::copy(arms_.begin(), arms_.end(), ArmsData);
    std::copy(std::begin(vars_), std::end(vars_), GameVars);
    GameRandom().SetSeed(seed_);
  }

 private:
  std::vector<CampRow> camps_;
  std::vector<ArmsRow> arms_;
  std::vector<TButaiRecord> troops_;
  std::vector<InstRow> insts_;
  int32_t vars_[sizeof(GameVars) / sizeof(GameVars[0])];
  uint32_t seed_;
};

void ComputerPhase(benchmark::State& state, int turn) {
  TAutoGame game;
  if (!game.Start() || !game.ToComputerPhase(turn)) {
    state.SkipWithError("the auto game did not reach the turn");
    return;
  }
  TSLGMode& s = *game.Slg();
  const TSnapshot snapshot(s);
  long runs = 0, allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    snapshot.Restore(s);
    state.ResumeTiming();
    long before = Allocations;
    s.ComProduction();
    s.ComThink();
    allocated += Allocations - before;
    ++runs;
  }
  state.counters["troops"] = s.ButaiList.Count();
  state.counters["allocs/run"] = runs ? static_cast<double>(allocated) / runs : 0;
}
}  // namespace

static void BM_ComputerPhaseTurn1(benchmark::State& state) { ComputerPhase(state, 1); }
BENCHMARK(BM_ComputerPhaseTurn1)->Unit(benchmark::kMillisecond);

static void BM_ComputerPhaseTurn50(benchmark::State& state) { ComputerPhase(state, 50); }
BENCHMARK(BM_ComputerPhaseTurn50)->Unit(benchmark::kMillisecond);

// Turn after turn from the first, each a whole turn of the main form: the
// phases, the hooks, the turn report and every battle, with nothing of the
// strategy screen painted; the share of the scenes at the hooks is counted apart.
static void WholeAutoTurn(benchmark::State& state, bool strategyShown) {
  TAutoGame game;
  if (!game.Start()) {
    state.SkipWithError("the auto game did not start");
    return;
  }
  if (!strategyShown) game.StopPainting();
  const uint64_t composed = game.Screen().ComposedFrames, presented = game.Screen().PresentedFrames;
  const uint64_t cleared = game.Screen().ClearedPixels;
  for (auto _ : state) {
    const int next = GameVars[gv::kTurn] + 1;
    if (!game.RunUntil([&] { return GameVars[gv::kTurn] == next; })) {
      state.SkipWithError("the auto game stalled");
      return;
    }
  }
  state.counters["turns"] = GameVars[gv::kTurn] - 1;
  const double turns = static_cast<double>(state.iterations());
  state.counters["scene_ms_per_turn"] = game.SceneSeconds * 1000 / turns;
  state.counters["scene_frames_per_turn"] = static_cast<double>(game.SceneFrames) / turns;
  state.counters["composed_per_turn"] = static_cast<double>(game.Screen().ComposedFrames - composed) / turns;
  state.counters["presented_per_turn"] = static_cast<double>(game.Screen().PresentedFrames - presented) / turns;
  // the clears' pixels counted in whole screens
  state.counters["cleared_screens_per_turn"] =
      static_cast<double>(game.Screen().ClearedPixels - cleared) / (800.0 * 600.0) / turns;
}
static void BM_WholeAutoTurn(benchmark::State& state) { WholeAutoTurn(state, false); }
BENCHMARK(BM_WholeAutoTurn)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same with every frame of the strategy screen painted too, as the game shows it.
static void BM_WholeAutoTurnShown(benchmark::State& state) { WholeAutoTurn(state, true); }
BENCHMARK(BM_WholeAutoTurnShown)->Unit(benchmark::kMillisecond)->Iterations(50);

BENCHMARK_MAIN();
