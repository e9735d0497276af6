// The script engine: preparing a script of the full 13,000 lines, and running
// simple statements (SET, INC, IF) one step at a time.
#include <benchmark/benchmark.h>

#include <string>

#include "adventure/VuskYcript.h"

namespace {

// Statements that all survive the filter: a label, a command, keywords.
std::string FullScript() {
  std::string text;
  for (int i = 0; i < kScriptLineCount; ++i) {
    switch (i % 5) {
      case 0: text += ":SCENE" + std::to_string(i) + "\r\n"; break;
      case 1: text += "MSG \x83\x5c\x98\x41\x8c\x52 (#12=#13+1) text\r\n"; break;
      case 2: text += "IF (#1=1) (#2>3) (#7^&4)\r\n"; break;
      case 3: text += "  INC #5 #6\r\n"; break;
      default: text += "// a comment with GOTO in it\r\n"; break;
    }
  }
  return text;
}

void BM_PrepareFullScript(benchmark::State& state) {
  const std::string text = FullScript();
  TStringList lines;
  TVuskYcript y;
  y.Lines = &lines;
  y.AddOperation("MSG", nullptr, nullptr);
  for (auto _ : state) {
    lines.SetText(text);
    y.PrepareHighSearch();
    benchmark::DoNotOptimize(y.Records.data());
  }
}
BENCHMARK(BM_PrepareFullScript)->Unit(benchmark::kMillisecond);

void BM_MillionStatements(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += "SET #1 = 5\nINC #2\nIF (#2>3) (#1=5)\nINC #3 #1\n";
  TStringList lines;
  TVuskYcript y;
  y.Lines = &lines;
  lines.SetText(text);
  y.PrepareHighSearch();
  for (auto _ : state) {
    for (int n = 0; n < 1000000; n += lines.Count()) {
      GameState.ScriptPC = 0;
      while (GameState.ScriptPC < lines.Count()) y.Step();
    }
    benchmark::DoNotOptimize(GameVars[3]);
  }
}
BENCHMARK(BM_MillionStatements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
