#pragma once
// The game's number rules and the few string conversions it takes for granted.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// Halves round to the even neighbour.
inline int64_t Round(double x) { return static_cast<int64_t>(std::nearbyint(x)); }
inline int64_t Trunc(double x) { return static_cast<int64_t>(x); }

// A seedable linear congruential generator, the same sequence for the same seed.
class TRandom {
 public:
  explicit TRandom(uint32_t seed = 0) : seed_(seed) {}
  void SetSeed(uint32_t seed) { seed_ = seed; }
  uint32_t Seed() const { return seed_; }
  uint32_t Next() {
    seed_ = seed_ * 0x08088405u + 1u;
    return seed_;
  }
  // 0 .. n-1; 0 when n <= 0.
  int32_t Below(int32_t n) {
    uint32_t r = Next();
    if (n <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(r) * static_cast<uint64_t>(n)) >> 32);
  }
  // 0 <= x < 1.
  double Real() { return static_cast<double>(Next()) / 4294967296.0; }

 private:
  uint32_t seed_;
};

// The game's one generator (battles, computer camps, weighted choices); tests seed it.
TRandom& GameRandom();
// The second generator: game variable 1010 and text effects.
TRandom& EffectRandom();

// What Random and RandomReal draw from when set: tests script the draws with
// it. None (the default) is the game's generator.
class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  virtual int32_t Below(int32_t n) = 0;
  virtual double Real() = 0;
};
extern TRandomSource* GameRandomSource;

inline int32_t Random(int32_t n) { return GameRandomSource ? GameRandomSource->Below(n) : GameRandom().Below(n); }
inline double RandomReal() { return GameRandomSource ? GameRandomSource->Real() : GameRandom().Real(); }
void Randomize();  // seeds both generators from the clock

// Decimal, or hexadecimal after "$" (also "0x"); leading and trailing blanks are
// not allowed, as in the platform's conversion. Def on anything else or on overflow.
int32_t StrToIntDef(std::string_view s, int32_t def);
std::string IntToStr(int64_t v);

// Format with the platform's conversions: %d %u %x %s %f %e %g %n %%, flags "-",
// width and precision ("%0.3d" pads to three digits; "%f" has two decimals by default).
using FormatArg = std::variant<int64_t, double, std::string>;
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);
