#pragma once
// Which instruction set the blits' row loops use, and their AVX2 loops. The
// blits pick the best set the CPU has; every set gives the same bytes.
#include <cstdint>

enum class TBlitSimd { Scalar, Sse2, Avx2 };

// The best set this CPU runs.
TBlitSimd DetectedBlitSimd();
// The set the blits use now: the detected one unless lowered (held to it).
TBlitSimd BlitSimd();
void SetBlitSimd(TBlitSimd level);

// The AVX2 row loops: whole groups of eight pixels (BlendRowAvx2: of 32
// bytes; KeyedRowAvx2: the whole row); each returns how
// many it did, and the caller finishes the row.
// s and d point at the row's first source and destination pixel.
int AlphaRowAvx2(const uint8_t* s, uint8_t* d, int w);
// op1 is the opacity plus one (1..256).
int AlphaFadeRowAvx2(const uint8_t* s, uint8_t* d, int w, int op1);
// n bytes at the constant opacity a, 1..255.
int BlendRowAvx2(const uint8_t* s, uint8_t* d, int n, int a);
// key: the key colour's pixel word without its fourth byte.
int KeyedRowAvx2(const uint32_t* s, uint32_t* d, int w, uint32_t key);
// The keyed copy over a fill: key pixels take fill (a pixel word), whole
// groups of eight.
int KeyedFillRowAvx2(const uint32_t* s, uint32_t* d, int w, uint32_t key, uint32_t fill);
