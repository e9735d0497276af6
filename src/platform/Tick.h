#pragma once
#include <cstdint>
#include <functional>

// The platform's millisecond tick (wraps after 2^32 ms).
uint32_t GetTickCount();
// Tests replace the clock; an empty function restores the real one.
void SetTickSource(std::function<uint32_t()> source);

// Milliseconds from `start` to `now`, correct across the 32-bit wrap.
inline uint32_t TicksSince(uint32_t start, uint32_t now) { return now - start; }

// A clock for tests: starts at `start` and moves only when told.
class TTestClock {
 public:
  explicit TTestClock(uint32_t start = 1000);
  ~TTestClock();
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t now) { now_ = now; }
  uint32_t Now() const { return now_; }

 private:
  uint32_t now_;
};
