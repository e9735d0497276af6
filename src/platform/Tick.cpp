/*
 * Serves a millisecond tick from the steady clock, or from a replacement source while one is set.
 */
#include "platform/Tick.h"

#include <chrono>

namespace {
std::function<uint32_t()>& Source() {
  static std::function<uint32_t()> s;
  return s;
}
}  // namespace

uint32_t GetTickCount() {
  if (Source()) return Source()();
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickSource(std::function<uint32_t()> source) { Source() = std::move(source); }

TTestClock::TTestClock(uint32_t start) : now_(start) {
  // The source holds a pointer to this object, so the destructor has to remove it.
  SetTickSource([this] { return now_; });
}

TTestClock::~TTestClock() { SetTickSource({}); }
