// Decoding one music file through our stream against libvorbisfile's own read
// loop, and the mixer summing four playing streams.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <filesystem>

#include "platform/Files.h"
#include "sound/OggDataLib.h"
#include "sound/OggPlayerLib.h"

namespace {
std::vector<uint8_t> Music(const char* name) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(std::filesystem::path(TAVRIN_SAMPLE_SOUND) / name, bytes, 1 << 26)) std::abort();
  return bytes;
}

struct TMem {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};
size_t MemRead(void* p, size_t size, size_t count, void* src) {
  auto* m = static_cast<TMem*>(src);
  size_t n = std::min(size * count, m->bytes->size() - m->pos);
  std::memcpy(p, m->bytes->data() + m->pos, n);
  m->pos += n;
  return n / size;
}
int MemSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<TMem*>(src);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->pos) : int64_t(m->bytes->size());
  m->pos = size_t(std::clamp<int64_t>(base + off, 0, int64_t(m->bytes->size())));
  return 0;
}
long MemTell(void* src) { return long(static_cast<TMem*>(src)->pos); }

// libvorbisfile alone: the whole file into one 81920-byte block after another.
void BM_OvReadLoop(benchmark::State& state) {
  auto bytes = Music("BGM02.ogg");
  std::vector<char> block(81920);
  int64_t total = 0;
  for (auto _ : state) {
    TMem mem{&bytes};
    OggVorbis_File vf;
    ov_open_callbacks(&mem, &vf, nullptr, 0, {MemRead, MemSeek, nullptr, MemTell});
    int bs = 0;
    for (;;) {
      int got = 0;
      while (got < int(block.size())) {
        long n = ov_read(&vf, block.data() + got, int(block.size()) - got, 0, 2, 1, &bs);
        if (n <= 0) break;
        got += int(n);
      }
      if (got == 0) break;
      total += got;
      benchmark::DoNotOptimize(block.data());
    }
    ov_clear(&vf);
  }
  state.SetBytesProcessed(total);
}
BENCHMARK(BM_OvReadLoop)->Unit(benchmark::kMillisecond);

// The same file through our stream: the bound library, the block reads, the volume step.
void BM_OggDataDecode(benchmark::State& state) {
  if (!InitVorbisFileDLL("libwuvorbis.so").empty()) std::abort();
  auto bytes = Music("BGM02.ogg");
  TOggData d(163840);
  int64_t total = 0;
  for (auto _ : state) {
    auto s = std::make_unique<TMemoryStream>();
    s->Assign(bytes.data(), bytes.size());
    d.Open(std::move(s));
    d.Play(false);
    while (d.GetState() == 2) total += d.ReadNextBlock();
  }
  state.SetBytesProcessed(total);
}
BENCHMARK(BM_OggDataDecode)->Unit(benchmark::kMillisecond);

// One refill of the mixer with four looping musics: 20480 frames, 0.464 s of sound.
void BM_MixFourStreams(benchmark::State& state) {
  if (!InitVorbisFileDLL("libwuvorbis.so").empty()) std::abort();
  std::unique_ptr<TOggData> streams[4];
  TOggPlayer mixer(163840, 4);
  const char* names[] = {"BGM01.ogg", "BGM02.ogg", "BGM03.ogg", "BGM04.ogg"};
  for (int i = 0; i < 4; ++i) {
    streams[i] = std::make_unique<TOggData>(163840);
    auto s = std::make_unique<TMemoryStream>();
    s->Assign(Music(names[i]));
    streams[i]->Open(std::move(s));
    streams[i]->SetVolume(0.5);
    streams[i]->Play(true);
    mixer.SetChannel(i, streams[i].get());
  }
  for (auto _ : state) {
    mixer.FillNext();
    benchmark::DoNotOptimize(mixer.GetBlock());
  }
  // time per second of sound mixed (decoding included)
  state.counters["per_audio_second"] = benchmark::Counter(double(state.iterations()) * 20480.0 / 44100.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixFourStreams)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
