// Full-screen blits against SDL2's software blitter and pixman's SIMD
// compositor on the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// The paired benchmarks' arguments, in order: the pictures' width (at a 4:3
// height), the sprite-like fill, the opacity.
int Width(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int Height(const benchmark::State& state) { return Width(state) * 3 / 4; }
bool Sprite(const benchmark::State& state) { return state.range(1) != 0; }
int Opacity(const benchmark::State& state) { return static_cast<int>(state.range(2)); }

struct Pair {
  int w, h;
  TABitmap src{w, h}, dst{w, h};
  SDL_Surface* ssrc = nullptr;
  SDL_Surface* sdst = nullptr;

  Pair(int width, int height, bool sprite = false, Uint32 srcFormat = SDL_PIXELFORMAT_ARGB8888)
      : w(width), h(height) {
    Fill(src, 1, sprite);
    Fill(dst, 2);
    ssrc = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, srcFormat);
    sdst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // ARGB8888 in little-endian memory is blue, green, red, alpha: our byte order.
    for (int y = 0; y < h; ++y) {
      std::memcpy(static_cast<uint8_t*>(ssrc->pixels) + y * ssrc->pitch, src.ScanLine(y), 4 * w);
      std::memcpy(static_cast<uint8_t*>(sdst->pixels) + y * sdst->pitch, dst.ScanLine(y), 4 * w);
    }
  }
  explicit Pair(const benchmark::State& state, bool sprite = false, Uint32 srcFormat = SDL_PIXELFORMAT_ARGB8888)
      : Pair(Width(state), Height(state), sprite, srcFormat) {}
  ~Pair() {
    SDL_FreeSurface(ssrc);
    SDL_FreeSurface(sdst);
  }
  void SdlBlit(benchmark::State& state) {
    for (auto _ : state) {
      SDL_Rect r{0, 0, w, h};
      SDL_BlitSurface(ssrc, nullptr, sdst, &r);
      benchmark::ClobberMemory();
    }
  }
};

// The same pictures as pixman wants them, prepared once: premultiplied ARGB
// with alpha = 255 - our transparency, the destination opaque (as the back
// buffer is). `opaque` makes the source an x8r8g8b8 picture of the colours.
struct PixmanPair {
  int w, h;
  std::vector<uint32_t> sbits, dbits;
  pixman_image_t* src = nullptr;
  pixman_image_t* dst = nullptr;
  pixman_image_t* mask = nullptr;

  PixmanPair(const Pair& p, bool opaque) : w(p.w), h(p.h), sbits(size_t(w) * h), dbits(size_t(w) * h) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = p.src.ScanLine(y);
      const uint8_t* d = p.dst.ScanLine(y);
      for (int x = 0; x < w; ++x, s += 4, d += 4) {
        uint32_t a = opaque ? 255 : 255u - s[3];
        auto pre = [&](int k) { return (s[k] * a + 127) / 255; };
        sbits[size_t(y) * w + x] = (a << 24) | (pre(2) << 16) | (pre(1) << 8) | pre(0);
        dbits[size_t(y) * w + x] = 0xFF000000u | (uint32_t(d[2]) << 16) | (uint32_t(d[1]) << 8) | d[0];
      }
    }
    src = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h, sbits.data(), 4 * w);
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, dbits.data(), 4 * w);
  }
  PixmanPair(const benchmark::State& state, bool sprite, bool opaque = false)
      : PixmanPair(Pair(Width(state), Height(state), sprite), opaque) {}
  // A constant mask of the given opacity (0..255).
  void Mask(int opacity) {
    pixman_color_t c{0, 0, 0, static_cast<uint16_t>(opacity * 257)};
    mask = pixman_image_create_solid_fill(&c);
  }
  ~PixmanPair() {
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
  }
  void Composite(benchmark::State& state, pixman_op_t op) {
    for (auto _ : state) {
      pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
      benchmark::ClobberMemory();
    }
  }
};

void BM_DrawAlpha(benchmark::State& state) {
  Pair p(state, Sprite(state));
  for (auto _ : state) {
    DrawAlpha(p.src, 0, 0, p.w, p.h, 0, 0, p.dst);
    benchmark::ClobberMemory();
  }
}
void BM_SDL_PixelAlpha(benchmark::State& state) {
  Pair p(state, Sprite(state));
  SDL_SetSurfaceBlendMode(p.ssrc, SDL_BLENDMODE_BLEND);
  p.SdlBlit(state);
}
void BM_Pixman_Over(benchmark::State& state) {
  PixmanPair p(state, Sprite(state));
  p.Composite(state, PIXMAN_OP_OVER);
}

void BM_DrawAlphaFade(benchmark::State& state) {
  Pair p(state, Sprite(state));
  for (auto _ : state) {
    DrawAlphaFade(p.src, 0, 0, p.w, p.h, 0, 0, p.dst, static_cast<uint8_t>(Opacity(state)));
    benchmark::ClobberMemory();
  }
}
void BM_SDL_PixelAlphaMod(benchmark::State& state) {
  Pair p(state, Sprite(state));
  SDL_SetSurfaceBlendMode(p.ssrc, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(p.ssrc, 100);
  p.SdlBlit(state);
}
void BM_Pixman_OverConstMask(benchmark::State& state) {
  PixmanPair p(state, Sprite(state));
  p.Mask(Opacity(state));
  p.Composite(state, PIXMAN_OP_OVER);
}

void BM_BlendConst(benchmark::State& state) {
  Pair p(state);
  for (auto _ : state) {
    BlendConst(p.src, 0, 0, p.w, p.h, 0, 0, p.dst, 100);
    benchmark::ClobberMemory();
  }
}
// An opaque source with a surface-wide alpha (100, off SDL's 50% special case).
void BM_SDL_AlphaMod(benchmark::State& state) {
  Pair p(state, false, SDL_PIXELFORMAT_RGB888);
  SDL_SetSurfaceBlendMode(p.ssrc, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(p.ssrc, 100);
  p.SdlBlit(state);
}
// An opaque (x8r8g8b8) source through a constant mask of the same 100.
void BM_Pixman_OpaqueOverConstMask(benchmark::State& state) {
  PixmanPair p(state, false, true);
  p.Mask(100);
  p.Composite(state, PIXMAN_OP_OVER);
}

void BM_CopyKeyed(benchmark::State& state) {
  Pair p(state);
  for (auto _ : state) {
    CopyKeyed(p.src, 0, 0, p.w, p.h, 0, 0, p.dst, RGB(0, 255, 0));
    benchmark::ClobberMemory();
  }
}
// The keyed copy over a fill in one pass, against the fill and the keyed
// copy it stands for.
void BM_CopyKeyedOverFill(benchmark::State& state) {
  Pair p(state);
  for (auto _ : state) {
    CopyKeyedOverFill(p.src, 0, 0, p.w, p.h, 0, 0, p.dst, RGB(0, 255, 0), RGB(1, 2, 3));
    benchmark::ClobberMemory();
  }
}
void BM_FillThenCopyKeyed(benchmark::State& state) {
  Pair p(state);
  for (auto _ : state) {
    std::fill_n(p.dst.Row32(0), static_cast<std::size_t>(p.w) * p.h, PixelWord(RGB(1, 2, 3)));
    CopyKeyed(p.src, 0, 0, p.w, p.h, 0, 0, p.dst, RGB(0, 255, 0));
    benchmark::ClobberMemory();
  }
}
void BM_SDL_ColorKey(benchmark::State& state) {
  Pair p(state, false, SDL_PIXELFORMAT_RGB888);
  SDL_SetColorKey(p.ssrc, SDL_TRUE, SDL_MapRGB(p.ssrc->format, 0, 255, 0));
  p.SdlBlit(state);
}
// pixman has no colour key; its nearest is SRC from x8r8g8b8, a copy that
// sets every pixel's fourth byte as the keyed copy does.
void BM_Pixman_SrcX888(benchmark::State& state) {
  PixmanPair p(state, false, true);
  p.Composite(state, PIXMAN_OP_SRC);
}

// SDL has no rule wipe; its nearest is the per-pixel alpha blend above.
void BM_DrawRule(benchmark::State& state) {
  Pair p(kW, kH);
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

// Arguments: the picture width (640 by 480, and the back buffer's 800 by
// 600), then the sprite-like fill.
void Paired(benchmark::internal::Benchmark* b) { b->MinWarmUpTime(0.2)->ArgsProduct({{640, kW}, {0, 1}}); }
// Width, sprite-like fill, opacity (255 is how most sprites are drawn).
void Faded(benchmark::internal::Benchmark* b) { b->MinWarmUpTime(0.2)->ArgsProduct({{640, kW}, {0, 1}, {100, 255}}); }
// An opaque source: the width only.
void Opaque(benchmark::internal::Benchmark* b) { b->MinWarmUpTime(0.2)->Arg(640)->Arg(kW); }

}  // namespace

BENCHMARK(BM_DrawAlpha)->Apply(Paired);
BENCHMARK(BM_SDL_PixelAlpha)->Apply(Paired);
BENCHMARK(BM_Pixman_Over)->Apply(Paired);
BENCHMARK(BM_DrawAlphaFade)->Apply(Faded);
BENCHMARK(BM_SDL_PixelAlphaMod)->Apply(Paired);
BENCHMARK(BM_Pixman_OverConstMask)->Apply(Faded);
BENCHMARK(BM_BlendConst)->Apply(Opaque);
BENCHMARK(BM_SDL_AlphaMod)->Apply(Opaque);
BENCHMARK(BM_Pixman_OpaqueOverConstMask)->Apply(Opaque);
BENCHMARK(BM_CopyKeyed)->Apply(Opaque);
BENCHMARK(BM_CopyKeyedOverFill)->Apply(Opaque);
BENCHMARK(BM_FillThenCopyKeyed)->Apply(Opaque);
BENCHMARK(BM_SDL_ColorKey)->Apply(Opaque);
BENCHMARK(BM_Pixman_SrcX888)->Apply(Opaque);
BENCHMARK(BM_DrawRule)->MinWarmUpTime(0.2);
BENCHMARK(BM_DrawTextAA);

BENCHMARK_MAIN();
