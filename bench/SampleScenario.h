#pragma once
// What the strategy benchmarks share: a count of every allocation, and the
// sample scenario the build packs into the game folder, started fresh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/YStorage.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

inline std::atomic<long> Allocations{0};

// The counting replacements hand malloc's blocks to free, which GCC takes for
// a mismatch once it sees both sides.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++Allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// Opens the sample's archives and starts a new game on them; false (with the
// benchmark marked as skipped) when the game folder or its scenario is missing.
// The archives stay open until CloseArchives.
inline bool StartSampleScenario(benchmark::State& state, TSLGState& game) {
  if (chdir(TAVRIN_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return false;
  }
  OpenArchives();
  LoadedFromSave = 0;
  game.ResetGameVars();
  if (game.StartGame()) return true;
  state.SkipWithError("the sample scenario did not load");
  return false;
}
