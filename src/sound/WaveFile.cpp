/*
 * Turns a WAV file in memory into 44100 Hz 16-bit stereo. DecodeWav walks the RIFF chunks for the
 * format and the samples, checks them, then takes the nearest earlier source frame for each output
 * frame, without interpolation.
 */
#include <cstring>

#include "sound/ddsd.h"

namespace {
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

bool DecodeWav(const uint8_t* Data, std::size_t Size, std::vector<int16_t>& Stereo) {
  Stereo.clear();
  if (!Data || Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0) return false;
  int channels = 0, rate = 0, bits = 0;
  const uint8_t* samples = nullptr;
  std::size_t sampleBytes = 0;
  for (std::size_t at = 12; at + 8 <= Size;) {
    uint32_t len = Get32(Data + at + 4);
    const uint8_t* body = Data + at + 8;
    std::size_t avail = Size - at - 8;
    if (std::memcmp(Data + at, "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
      if (Get16(body) != 1) return false;  // PCM only
      channels = Get16(body + 2);
      rate = int(Get32(body + 4));
      bits = Get16(body + 14);
    } else if (std::memcmp(Data + at, "data", 4) == 0) {
      samples = body;
      sampleBytes = std::min<std::size_t>(len, avail);  // a cut file plays what it has
    }
    if (len > avail) break;
    // Chunks are padded to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14.
    at += 8 + len + (len & 1);
  }
  if (!samples || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000)
    return false;
  const std::size_t frameBytes = std::size_t(channels * bits / 8);
  const std::size_t frames = sampleBytes / frameBytes;
  auto sample = [&](std::size_t frame, int c) -> int16_t {
    const uint8_t* p = samples + frame * frameBytes + std::size_t(c) * (bits / 8);
    // 8-bit samples are unsigned around 128: 128 becomes 0 and 255 becomes 32512.
    return bits == 8 ? int16_t((p[0] - 128) << 8) : int16_t(Get16(p));
  };
  const std::size_t outFrames = std::size_t(uint64_t(frames) * TDDSD::kRate / uint64_t(rate));
  Stereo.resize(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    // At 22050 Hz each source frame serves twice: output frames 2 and 3 both read frame 1.
    std::size_t src = std::size_t(uint64_t(i) * uint64_t(rate) / TDDSD::kRate);
    Stereo[2 * i] = sample(src, 0);
    // For mono this is channel 0 again, so both sides match.
    Stereo[2 * i + 1] = sample(src, channels - 1);
  }
  return true;
}
