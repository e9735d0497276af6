// Saving and loading a game of the sample scenario, and the save screen
// opening on 20 saved games. A game at turn 50 holds more troops than the
// opening: the start is grown by troops raised in every installation that
// holds one, as production would have done by then.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "SampleScenario.h"
#include "framework/Mode.h"
#include "frontend/SaveLoad.h"
#include "platform/Files.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/Tables.h"
#include "strategy/SaveGame.h"

namespace fs = std::filesystem;

namespace {

// Saves go to a folder of the benchmark's own, never among the player's.
struct TScratchFolder {
  fs::path dir;
  TScratchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "tavrin-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
  }
  ~TScratchFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The sample game as at turn 50: every troop of the start raised twice more
// in its own installation. The archives stay open; the current folder becomes
// the scratch folder.
bool StartTurn50(benchmark::State& state, TSLGState& game, const TScratchFolder& scratch) {
  if (!StartSampleScenario(state, game)) return false;
  std::error_code ec;
  fs::current_path(scratch.dir, ec);
  if (ec) {
    state.SkipWithError("no scratch folder");
    return false;
  }
  const int start = game.ButaiList.Count();
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < start; ++i) {
      TButai* b = game.ButaiList[i];
      if (b->Inst && !b->Carrier) game.NewButai(b->Inst, b->Rec.ArmsIndex);
    }
  GameVars[gv::kTurn] = 50;
  GameVars[gv::kHook] = 1;
  GameVars[gv::kPlayerCamp] = kFirstMajorCamp;
  PlayerCamp = game.Camps[kFirstMajorCamp].get();
  return true;
}

const char* kBenchSave = "Save/Tavrin000.sav";

void Save(TSLGState& game) {
  auto g = CaptureSavedGame(game, nullptr, MakeSaveHeader(SaveClock()));
  std::vector<uint8_t> bytes = EncodeSavedGame(*g);
  WriteFileAtomic(kBenchSave, bytes.data(), bytes.size());
  TABitmap thumb(kThumbnailWidth, kThumbnailHeight);
  WriteThumbnail(kBenchSave, thumb);
}

}  // namespace

// Runs `body` on the sample game at turn 50 in a scratch folder; the archives close after.
template <class TBody>
void OnTurn50(benchmark::State& state, TBody body) {
  TScratchFolder scratch;
  {
    TSLGState game;
    if (StartTurn50(state, game, scratch)) body(game);
  }
  CloseArchives();
}

static void BM_SaveTurn50(benchmark::State& state) {
  OnTurn50(state, [&](TSLGState& game) {
    for (auto _ : state) Save(game);
    state.counters["troops"] = game.ButaiList.Count();
    state.counters["bytes"] = static_cast<double>(fs::file_size(kBenchSave));
  });
}
BENCHMARK(BM_SaveTurn50)->Unit(benchmark::kMillisecond);

static void BM_LoadTurn50(benchmark::State& state) {
  OnTurn50(state, [&](TSLGState& game) {
    Save(game);
    for (auto _ : state) {
      if (!LoadSaveFile(kBenchSave, &game)) state.SkipWithError("the saved game was refused");
      game.RelinkObjects();
      game.LinkButai();
    }
    state.counters["troops"] = game.ButaiList.Count();
  });
}
BENCHMARK(BM_LoadTurn50)->Unit(benchmark::kMillisecond);

// The save screen's first frame: the scan of 20 files, the sort, the screen's
// pictures and four slots with thumbnails and texts.
static void BM_SaveScreenWith20Saves(benchmark::State& state) {
  OnTurn50(state, [&](TSLGState& game) {
    auto g = CaptureSavedGame(game, nullptr, MakeSaveHeader(SaveClock()));
    std::vector<uint8_t> bytes = EncodeSavedGame(*g);
    TABitmap thumb(kThumbnailWidth, kThumbnailHeight);
    for (int n = 0; n < 20; ++n) {
      WriteFileAtomic(SaveFilePath(n), bytes.data(), bytes.size());
      WriteThumbnail(SaveFilePath(n), thumb);
    }
    TMode root(nullptr);
    SaveMode = 0;
    for (auto _ : state) {
      auto* screen = new TSaveLoadMode(&root);
      screen->DoTimer(nullptr, 16);
      state.counters["entries"] = static_cast<double>(screen->Entries.size());
      delete screen;
    }
  });
}
BENCHMARK(BM_SaveScreenWith20Saves)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
