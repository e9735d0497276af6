#pragma once
// Small builders shared by the sound tests.
#include <cstdint>
#include <cstring>
#include <vector>

// A 16-bit PCM WAV file of the given samples (interleaved when stereo).
inline std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int rate) {
  std::vector<uint8_t> w(44 + samples.size() * 2);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, uint32_t(w.size() - 8));
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, uint16_t(channels));
  put32(24, uint32_t(rate));
  put32(28, uint32_t(rate * channels * 2));
  put16(32, uint16_t(channels * 2));
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, uint32_t(samples.size() * 2));
  std::memcpy(&w[44], samples.data(), samples.size() * 2);
  return w;
}
