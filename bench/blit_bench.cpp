// Full-screen blits against SDL2's software blitter on the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "framework/ABitmap.h"
#include "framework/ABitmapEtcs.h"
#include "platform/Sjis.h"
#include "SpriteFill.h"

namespace {

constexpr int kW = 800, kH = 600;

// Random bytes; with sprite set, byte 3 is mostly 0 or 255 with soft edges,
// as in a real sprite.
void Fill(TBitmap& b, uint32_t seed, bool sprite = false) {
  uint32_t s = seed;
  for (int y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x, p += 4) {
      for (int k = 0; k < 4; ++k) {
        s = s * 1664525u + 1013904223u;
        p[k] = static_cast<uint8_t>(s >> 24);
      }
      if (sprite) p[3] = SpriteAlpha(x, y);
    }
  }
}

struct Pair {
  TABitmap src{kW, kH}, dst{kW, kH};
  SDL_Surface* ssrc = nullptr;
  SDL_Surface* sdst = nullptr;

  explicit Pair(bool sprite = false, Uint32 srcFormat = SDL_PIXELFORMAT_ARGB8888) {
    Fill(src, 1, sprite);
    Fill(dst, 2);
    ssrc = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, srcFormat);
    sdst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    // ARGB8888 in little-endian memory is blue, green, red, alpha: our byte order.
    for (int y = 0; y < kH; ++y) {
      std::memcpy(static_cast<uint8_t*>(ssrc->pixels) + y * ssrc->pitch, src.ScanLine(y), 4 * kW);
      std::memcpy(static_cast<uint8_t*>(sdst->pixels) + y * sdst->pitch, dst.ScanLine(y), 4 * kW);
    }
  }
  ~Pair() {
    SDL_FreeSurface(ssrc);
    SDL_FreeSurface(sdst);
  }
  void SdlBlit(benchmark::State& state) {
    for (auto _ : state) {
      SDL_Rect r{0, 0, kW, kH};
      SDL_BlitSurface(ssrc, nullptr, sdst, &r);
      benchmark::ClobberMemory();
    }
  }
};

void BM_DrawAlpha(benchmark::State& state) {
  Pair p(state.range(0) != 0);
  for (auto _ : state) {
    DrawAlpha(p.src, 0, 0, kW, kH, 0, 0, p.dst);
    benchmark::ClobberMemory();
  }
}
void BM_SDL_PixelAlpha(benchmark::State& state) {
  Pair p(state.range(0) != 0);
  SDL_SetSurfaceBlendMode(p.ssrc, SDL_BLENDMODE_BLEND);
  p.SdlBlit(state);
}

void BM_DrawAlphaFade(benchmark::State& state) {
  Pair p(state.range(0) != 0);
  for (auto _ : state) {
    DrawAlphaFade(p.src, 0, 0, kW, kH, 0, 0, p.dst, static_cast<uint8_t>(state.range(1)));
    benchmark::ClobberMemory();
  }
}
void BM_SDL_PixelAlphaMod(benchmark::State& state) {
  Pair p(state.range(0) != 0);
  SDL_SetSurfaceBlendMode(p.ssrc, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(p.ssrc, 100);
  p.SdlBlit(state);
}

void BM_BlendConst(benchmark::State& state) {
  Pair p;
  for (auto _ : state) {
    BlendConst(p.src, 0, 0, kW, kH, 0, 0, p.dst, 100);
    benchmark::ClobberMemory();
  }
}
// An opaque source with a surface-wide alpha (100, off SDL's 50% special case).
void BM_SDL_AlphaMod(benchmark::State& state) {
  Pair p(false, SDL_PIXELFORMAT_RGB888);
  SDL_SetSurfaceBlendMode(p.ssrc, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(p.ssrc, 100);
  p.SdlBlit(state);
}

void BM_CopyKeyed(benchmark::State& state) {
  Pair p;
  for (auto _ : state) {
    CopyKeyed(p.src, 0, 0, kW, kH, 0, 0, p.dst, RGB(0, 255, 0));
    benchmark::ClobberMemory();
  }
}
void BM_SDL_ColorKey(benchmark::State& state) {
  Pair p(false, SDL_PIXELFORMAT_RGB888);
  SDL_SetColorKey(p.ssrc, SDL_TRUE, SDL_MapRGB(p.ssrc->format, 0, 255, 0));
  p.SdlBlit(state);
}

// SDL has no rule wipe; its nearest is the per-pixel alpha blend above.
void BM_DrawRule(benchmark::State& state) {
  Pair p;
  TBitmap rule;
  rule.SetPixelFormat(TPixelFormat::pf8bit);
  rule.Resize(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rule.ScanLine(y)[x] = static_cast<uint8_t>((x + y) & 255);
  for (auto _ : state) {
    DrawRule(p.src, 0, 0, kW, kH, 0, 0, rule, p.dst, 128, 4);
    benchmark::ClobberMemory();
  }
}

// One line of the message window, for scale; glyphs come from the cache.
void BM_DrawTextAA(benchmark::State& state) {
  TABitmap dst(kW, kH);
  TFont font;
  font.Name = u8"ＭＳ ゴシック"_sj;
  font.Height = -16;
  const std::string& text = u8"独立勢力の進軍が始まった。ヨーロッパ戦線"_sj;
  for (auto _ : state) {
    DrawTextAA(dst, 10, 10, font, text);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_DrawAlpha)->MinWarmUpTime(0.2)->Arg(0)->Arg(1);
BENCHMARK(BM_SDL_PixelAlpha)->MinWarmUpTime(0.2)->Arg(0)->Arg(1);
// Arguments: sprite-like fill, opacity (255 is how most sprites are drawn).
BENCHMARK(BM_DrawAlphaFade)->MinWarmUpTime(0.2)->ArgsProduct({{0, 1}, {100, 255}});
BENCHMARK(BM_SDL_PixelAlphaMod)->MinWarmUpTime(0.2)->Arg(0)->Arg(1);
BENCHMARK(BM_BlendConst)->MinWarmUpTime(0.2);
BENCHMARK(BM_SDL_AlphaMod)->MinWarmUpTime(0.2);
BENCHMARK(BM_CopyKeyed)->MinWarmUpTime(0.2);
BENCHMARK(BM_SDL_ColorKey)->MinWarmUpTime(0.2);
BENCHMARK(BM_DrawRule)->MinWarmUpTime(0.2);
BENCHMARK(BM_DrawTextAA);

BENCHMARK_MAIN();
