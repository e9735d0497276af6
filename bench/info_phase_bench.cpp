// One info phase on the sample scenario at turn 1: income, construction,
// production, development, jobs, contested areas and the cold wave of every
// area and troop, ending with the turn report (which nothing opens here).
// Counts the allocations of one call: the phase must not allocate per area.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "adventure/ScriptRecords.h"
#include "framework/YStorage.h"
#include "strategy/SLGState.h"
#include "strategy/StrategyVars.h"
#include "strategy/Tables.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_InfoPhaseTurn1(benchmark::State& state) {
  if (chdir(TAVRIN_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return;
  }
  OpenArchives();
  {
    TSLGState game;
    LoadedFromSave = 0;
    game.ResetGameVars();
    if (!game.StartGame()) {
      state.SkipWithError("the sample scenario did not load");
      CloseArchives();
      return;
    }
    PlayerCamp = game.Camps[kFirstMajorCamp].get();
    long calls = 0, allocated = 0;
    for (auto _ : state) {
      GameVars[gv::kTurn] = 1;
      GameState.ColdWaveTurns = 0;
      long before = allocations;
      game.InfoPhase();
      allocated += allocations - before;
      ++calls;
      MessageList.Clear();
    }
    state.counters["areas"] = AreaCount;
    state.counters["allocs/call"] = calls ? static_cast<double>(allocated) / calls : 0;
  }
  CloseArchives();
}
BENCHMARK(BM_InfoPhaseTurn1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
