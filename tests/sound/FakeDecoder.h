#pragma once
// A decoder that serves exact PCM: the stream holds "FAKE", rate, channels and
// frame count; frame i carries i in both channels as multiples of 256, so the
// unity gain of 254/256 keeps it exact and the frame can be read back.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/MemoryStream.h"
#include "sound/OggWuvorbisLib.h"

namespace fake {

struct TState {
  int rate = 44100, channels = 2;
  int64_t frames = 0, pos = 0;
  int maxFramesPerRead = 1000;  // like a real decoder, a packet at a time
  void* src = nullptr;
  ov_callbacks cb{};
  vorbis_info vi{};
};

inline std::string gFirstBytes;  // what the decoder read first when opening

inline int16_t Left(int64_t i) { return int16_t((i % 128) * 256); }
inline int16_t Right(int64_t i) { return int16_t((i / 128 % 256 - 128) * 256); }
// The frame number from two samples that went through a gain of g/256.
inline int64_t FrameOf(int16_t l, int16_t r, int g = 254) { return l / g + (r / g + 128) * 128; }

inline TState* St(OggVorbis_File* vf) { return static_cast<TState*>(vf->datasource); }

inline int Open(void* src, OggVorbis_File* vf, const char*, long, ov_callbacks cb) {
  char head[16] = {};
  size_t got = cb.read_func(head, 1, 16, src);
  gFirstBytes.assign(head, std::min<size_t>(got, 8));
  if (got < 16 || std::memcmp(head, "FAKE", 4) != 0) return -132;
  auto* s = new TState;
  std::memcpy(&s->rate, head + 4, 4);
  std::memcpy(&s->channels, head + 8, 4);
  int32_t frames;
  std::memcpy(&frames, head + 12, 4);
  s->frames = frames;
  s->src = src;
  s->cb = cb;
  s->vi.channels = s->channels;
  s->vi.rate = s->rate;
  std::memset(vf, 0, sizeof *vf);
  vf->datasource = s;
  return 0;
}
inline int Clear(OggVorbis_File* vf) {
  if (TState* s = St(vf)) {
    s->cb.close_func(s->src);
    delete s;
  }
  vf->datasource = nullptr;
  return 0;
}
inline long Read(OggVorbis_File* vf, char* buf, int length, int, int, int, int*) {
  TState* s = St(vf);
  int64_t n = std::min<int64_t>({length / (2 * s->channels), s->frames - s->pos, s->maxFramesPerRead});
  auto* out = reinterpret_cast<int16_t*>(buf);
  for (int64_t k = 0; k < n; ++k) {
    int64_t i = s->pos + k;
    if (s->channels == 1)
      out[k] = Left(i);
    else {
      out[2 * k] = Left(i);
      out[2 * k + 1] = Right(i);
    }
  }
  s->pos += n;
  return long(n * 2 * s->channels);
}

inline TVorbisFileFuncs Funcs() {
  TVorbisFileFuncs f;
  f.ov_open_callbacks = Open;
  f.ov_clear = Clear;
  f.ov_read = Read;
  f.ov_info = [](OggVorbis_File* vf, int) { return &St(vf)->vi; };
  f.ov_comment = [](OggVorbis_File*, int) -> vorbis_comment* { return nullptr; };
  f.ov_pcm_total = [](OggVorbis_File* vf, int) -> ogg_int64_t { return St(vf)->frames; };
  f.ov_time_total = [](OggVorbis_File* vf, int) { return double(St(vf)->frames) / St(vf)->rate; };
  f.ov_time_tell = [](OggVorbis_File* vf) { return double(St(vf)->pos) / St(vf)->rate; };
  f.ov_time_seek = [](OggVorbis_File* vf, double s) {
    St(vf)->pos = std::min<int64_t>(int64_t(s * St(vf)->rate + 0.5), St(vf)->frames);
    return 0;
  };
  f.ov_seekable = [](OggVorbis_File*) -> long { return 1; };
  return f;
}
inline const TVorbisFileFuncs kFuncs = Funcs();

struct TLoopRecord {
  float jumpTo, at;
  int32_t count;
};

// A fake sound, optionally behind a loop header.
inline std::unique_ptr<TMemoryStream> Sound(int rate, int channels, int32_t frames,
                                            const std::vector<TLoopRecord>& loops = {}, bool header = false) {
  auto s = std::make_unique<TMemoryStream>();
  if (header || !loops.empty()) {
    uint8_t h[200] = {};
    std::memcpy(h, "ALPHAOGG", 8);
    for (size_t k = 0; k < loops.size(); ++k) {
      std::memcpy(h + 8 + 12 * k, &loops[k].jumpTo, 4);
      std::memcpy(h + 12 + 12 * k, &loops[k].at, 4);
      std::memcpy(h + 16 + 12 * k, &loops[k].count, 4);
    }
    s->Write(h, 200);
  }
  s->Write("FAKE", 4);
  s->Write(&rate, 4);
  s->Write(&channels, 4);
  s->Write(&frames, 4);
  s->SetPosition(0);
  return s;
}

}  // namespace fake
