// The mixer, the looping output buffer with its refills, and the whole chain
// into a sink the test pumps itself.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FakeDecoder.h"
#include "ManualSink.h"
#include "SoundTestUtil.h"
#include "framework/DebugLog.h"
#include "sound/OVPlayer.h"

namespace {
constexpr int kBuffer = 163840, kHalfFrames = kBuffer / 8;

std::unique_ptr<TOggData> Playing(double volume, int32_t frames = 30000) {
  auto d = std::make_unique<TOggData>(kBuffer, &fake::kFuncs);
  EXPECT_TRUE(d->Open(fake::Sound(44100, 2, frames)));
  d->SetVolume(volume);
  d->Play(true);
  return d;
}

TEST(Mixer, SumsTheSlotsAndClamps) {
  TOggPlayer m(kBuffer, 4);
  auto a = Playing(2.0), b = Playing(2.0);
  m.SetChannel(0, a.get());
  m.SetChannel(3, b.get());
  m.FillNext();
  auto* p = reinterpret_cast<const int16_t*>(m.GetBlock());
  // frame 127: each source is clamped to +-32766, the sum to +-32767
  EXPECT_EQ(p[2 * 127], 32767);
  EXPECT_EQ(p[2 * 127 + 1], -32767);

  auto c = Playing(0.5);
  m.SetChannel(0, c.get());
  m.SetVolume(3, 0.5);
  m.FillNext();
  p = reinterpret_cast<const int16_t*>(m.GetBlock());
  // b continues at its second block; c starts
  for (int k : {0, 1, 500, kHalfFrames - 1}) {
    int kb = (k + kHalfFrames) % 30000;
    EXPECT_EQ(p[2 * k], fake::Left(k) * 127 / 256 + fake::Left(kb) * 127 / 256) << k;
    EXPECT_EQ(p[2 * k + 1], fake::Right(k) * 127 / 256 + fake::Right(kb) * 127 / 256) << k;
  }
}

TEST(Mixer, SlotsHoldAStreamOnceAndEmptySlotsAreSilent) {
  TOggPlayer m(kBuffer, 4);
  auto s = Playing(1.0);
  m.SetChannel(0, s.get());
  m.SetChannel(2, s.get());
  EXPECT_EQ(m.Channel(0), nullptr);
  EXPECT_EQ(m.Channel(2), s.get());
  // requests to empty slots, or outside the table, do nothing
  m.Play(1, true);
  m.Stop(3);
  m.SetVolume(0, 2.0);
  m.SetChannel(7, s.get());
  m.Stop(2);  // a stopped stream contributes nothing
  m.FillNext();
  auto* p = reinterpret_cast<const int16_t*>(m.GetBlock());
  for (int i = 0; i < kBuffer / 4; ++i) ASSERT_EQ(p[i], 0);
}

struct ManualOutput {
  TDDSD ddsd;
  TManualSink* sink = new TManualSink;
  ManualOutput() {
    ddsd.ThreadedNotify = false;
    EXPECT_TRUE(ddsd.Initialize(std::unique_ptr<TSoundOutput>(sink)));
  }
  std::vector<int16_t> Pump(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    sink->Pump(out.data(), frames);
    return out;
  }
};

TEST(OutputBuffer, RefillsTheSecondHalfFirstThenAlternates) {
  ManualOutput o;
  TDDSDWaveData w(&o.ddsd, 44100, 16, true, kBuffer, false);
  std::vector<int> offsets;
  w.OnUpdate = [&](TDDSDWaveData* wave, int, int offset, int size) {
    offsets.push_back(offset);
    std::vector<int16_t> fill(size_t(size) / 2, int16_t(offsets.size() * 100));
    wave->WriteData(offset, fill.data(), size);
  };
  TDDSDChannel* ch = o.ddsd.GetChannel(0);
  ch->setWaveData(&w);
  ch->PlayLoop();
  EXPECT_EQ(w.NotifyStep(0), 0);
  EXPECT_EQ(offsets, std::vector<int>{kBuffer / 2});
  // a second start notification before the half point changes nothing
  ch->PlayLoop();
  EXPECT_EQ(w.NotifyStep(0), 0);
  EXPECT_EQ(offsets, std::vector<int>{kBuffer / 2});
  EXPECT_EQ(w.NotifyStep(0), -1);

  EXPECT_EQ(o.Pump(kHalfFrames)[0], 0);  // the first half starts silent
  EXPECT_EQ(w.NotifyStep(0), 1);
  EXPECT_EQ(offsets, (std::vector<int>{kBuffer / 2, 0}));
  auto second = o.Pump(kHalfFrames);
  EXPECT_EQ(second.front(), 100);
  EXPECT_EQ(second.back(), 100);
  EXPECT_EQ(w.NotifyStep(0), 0);
  EXPECT_EQ(o.Pump(kHalfFrames)[7], 200);
  EXPECT_EQ(w.NotifyStep(0), 1);
  EXPECT_EQ(offsets, (std::vector<int>{kBuffer / 2, 0, kBuffer / 2, 0}));
  ch->setWaveData(nullptr);
}

TEST(OutputBuffer, EffectsAndTheMasterVolumeJoinInTheCallback) {
  ManualOutput o;
  std::vector<int16_t> pcm(100, 2000);
  auto wav = MakeWav(pcm, 1, 44100);
  ASSERT_TRUE(o.ddsd.PlayEffect(wav.data(), wav.size(), false));
  o.ddsd.SetMasterVolume(0xFFFFu << 16 | 0x8000u);  // left at half
  auto out = o.Pump(150);
  EXPECT_EQ(out[0], 2000 * 0x8000 / 65535);
  EXPECT_EQ(out[1], 2000);
  EXPECT_EQ(out[2 * 99 + 1], 2000);
  EXPECT_EQ(out[2 * 100 + 1], 0);
  EXPECT_FALSE(o.ddsd.EffectPlaying());
  // a looping one starts over; a 22050 Hz one plays each frame twice
  ASSERT_TRUE(o.ddsd.PlayEffect(wav.data(), wav.size(), true));
  out = o.Pump(250);
  EXPECT_EQ(out[2 * 230 + 1], 2000);
  auto half = MakeWav({1, 2, 3}, 1, 22050);
  ASSERT_TRUE(o.ddsd.PlayEffect(half.data(), half.size(), false));
  out = o.Pump(8);
  EXPECT_EQ((std::vector<int16_t>{out[1], out[3], out[5], out[7], out[9], out[11], out[13]}),
            (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 0}));
  // what is not a PCM WAV plays nothing
  std::vector<uint8_t> junk(60, 7);
  EXPECT_FALSE(o.ddsd.PlayEffect(junk.data(), junk.size(), false));
  EXPECT_FALSE(o.ddsd.EffectPlaying());
  ClearDebugLog();
  EXPECT_EQ(o.ddsd.GetChannel(8), nullptr);
  EXPECT_TRUE(DebugLogContains("8"));
}

TEST(Player, AStreamIsHeardOneHalfAfterItStarts) {
  ManualOutput o;
  TOVPlayer p(&o.ddsd, 0, &fake::kFuncs);
  ASSERT_EQ(p.LoadStream(0, fake::Sound(44100, 2, 32000)), TSoundOpen::Opened);
  p.Play(0, true, 1.0);
  EXPECT_EQ(p.GetStatus(0), 3);
  EXPECT_EQ(p.Wave().NotifyStep(0), 0);  // the second half gets the first block
  auto first = o.Pump(kHalfFrames);
  for (int16_t s : first) ASSERT_EQ(s, 0);
  EXPECT_EQ(p.Wave().NotifyStep(0), 1);
  auto second = o.Pump(kHalfFrames);
  EXPECT_EQ(p.Wave().NotifyStep(0), 0);
  auto third = o.Pump(kHalfFrames);
  for (int k = 0; k < kHalfFrames; ++k) {
    ASSERT_EQ(fake::FrameOf(second[2 * k], second[2 * k + 1]), k);
    ASSERT_EQ(fake::FrameOf(third[2 * k], third[2 * k + 1]), (k + kHalfFrames) % 32000);
  }
  // a new file on stream 0 takes slot 0 again
  ASSERT_EQ(p.LoadStream(0, fake::Sound(22050, 1, 1000)), TSoundOpen::Opened);
  EXPECT_EQ(p.Mixer.Channel(0), &p.Stream(0));
  EXPECT_EQ(p.Stream(0).GetState(), 1);
  auto bad = std::make_unique<TMemoryStream>();
  bad->Write("junk", 4);
  EXPECT_EQ(p.LoadStream(2, std::move(bad)), TSoundOpen::Undecodable);
  EXPECT_EQ(p.GetStatus(2), 0);
}

// The refill thread, the device's thread and the game thread at once: for the
// sanitizers, which see what a schedule reaches.
TEST(Player, RunsWhileTheGameStartsAndStopsStreams) {
  TDDSD ddsd;
  auto* sink = new TManualSink;
  ASSERT_TRUE(ddsd.Initialize(std::unique_ptr<TSoundOutput>(sink)));
  auto p = std::make_unique<TOVPlayer>(&ddsd, 0, &fake::kFuncs);
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<int16_t> out(2048);
    while (!stop) {
      sink->Pump(out.data(), 1024);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  auto wav = MakeWav(std::vector<int16_t>(500, 100), 1, 44100);
  for (int i = 0; i < 200; ++i) {
    int s = i % 2 ? 2 : 0;
    p->LoadStream(s, fake::Sound(i % 3 ? 44100 : 22050, 1 + i % 2, 5000 + i * 100));
    p->Play(s, i % 4 == 0, 0.5 + (i % 3) * 0.5);
    if (i % 5 == 0) p->Stop(s);
    if (i % 7 == 0) ddsd.PlayEffect(wav.data(), wav.size(), i % 2);
    (void)p->GetStatus(2);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  p.reset();  // detach, end the refill thread, free the buffer, while the device runs
  stop = true;
  device.join();
  ddsd.Shutdown();
}
}  // namespace

namespace {
TEST(WaveFile, OddFilesDecodeOrAreRefused) {
  auto good = MakeWav({100, -100, 200, -200}, 2, 44100);
  std::vector<uint8_t> cut(good.begin(), good.end() - 2);  // the data chunk claims more than is there
  std::vector<uint8_t> noFormat = good;
  std::memcpy(&noFormat[12], "junk", 4);
  std::vector<uint8_t> eightBit = good;
  eightBit[34] = 8;  // 8 bits a sample
  eightBit[32] = 2;  // block alignment
  std::vector<uint8_t> huge = good;
  uint32_t big = 0xFFFFFFF0u;
  std::memcpy(&huge[16], &big, 4);  // a format chunk longer than the file
  struct {
    const char* what;
    const std::vector<uint8_t>& bytes;
    bool ok;
    size_t samples;
  } cases[] = {{"good", good, true, 4},
               {"cut", cut, true, 2},
               {"no format", noFormat, false, 0},
               {"8 bits", eightBit, true, 8},
               {"format past the end", huge, false, 0},
               {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20), false, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int16_t> pcm;
    EXPECT_EQ(DecodeWav(c.bytes.data(), c.bytes.size(), pcm), c.ok);
    EXPECT_EQ(pcm.size(), c.samples);
  }
}
}  // namespace
