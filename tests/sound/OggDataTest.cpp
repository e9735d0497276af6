// The Ogg stream over a decoder that serves exact PCM: loop points, format
// conversion, volume and ramp, the end of the data.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeDecoder.h"
#include "sound/OggDataLib.h"

namespace {
constexpr int kBuffer = 163840, kBlockFrames = kBuffer / 8;

// Plays `blocks` blocks and returns the frame numbers heard, -1 for silence.
std::vector<int64_t> Frames(TOggData& d, int blocks) {
  std::vector<int64_t> out;
  for (int b = 0; b < blocks; ++b) {
    int n = d.ReadNextBlock();
    const int16_t* p = d.BlockPtr();
    for (int f = 0; f < kBlockFrames; ++f)
      out.push_back(n > 0 && f * 4 < n ? fake::FrameOf(p[2 * f], p[2 * f + 1]) : -1);
  }
  return out;
}

// Frames 0.. up to the loop point, then JumpTo.. again, `times` times (-1: forever), then on to the end.
std::vector<int64_t> Expected(int64_t at, int64_t jumpTo, int times, int64_t end, size_t length) {
  std::vector<int64_t> out;
  int64_t f = 0;
  int done = 0;
  while (out.size() < length) {
    if (f == at && (times < 0 || done < times)) {
      f = jumpTo;
      ++done;
    }
    out.push_back(f < end ? f : -1);
    if (f < end) ++f;
  }
  return out;
}

TEST(OggData, LoopRecordsFireAsTheirCountsSay) {
  // one jump at most per block: the passages here are a block or longer
  const int32_t end = 32634;  // 0.74 s
  struct {
    const char* what;
    fake::TLoopRecord loop;
    int times;
    int64_t at, jumpTo;
  } cases[] = {
      {"without limit", {0.1f, 0.7f, -1}, -1, 30870, 4410},
      {"twice", {0.1f, 0.7f, 2}, 2, 30870, 4410},
      {"never", {0.1f, 0.7f, 0}, 0, 30870, 4410},
      // at the very start of a block: that block is all from JumpTo
      {"at a block start", {0.0f, float(kBlockFrames) / 44100, -1}, -1, kBlockFrames, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TOggData d(kBuffer, &fake::kFuncs);
    ASSERT_TRUE(d.Open(fake::Sound(44100, 2, end, {c.loop})));
    d.Play(false);
    auto heard = Frames(d, 6);
    auto want = Expected(c.at, c.jumpTo, c.times, end, heard.size());
    // the sound ends without Loop: the rest of that block is silence
    auto silent = std::find(want.begin(), want.end(), -1);
    std::fill(silent, want.end(), -1);
    ASSERT_EQ(heard.size(), want.size());
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], want[i]) << "frame " << i;
  }
}

TEST(OggData, AllZeroRecordsAndShortFilesAreNoLoop) {
  // a header of spare records plays straight through
  TOggData d(kBuffer, &fake::kFuncs);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30000, {}, true)));
  d.Play(false);
  auto heard = Frames(d, 2);
  for (int64_t i = 0; i < 30000; ++i) ASSERT_EQ(heard[size_t(i)], i);
  // under 200 bytes "ALPHAOGG" is the sound's own start, handed to the decoder
  auto s = std::make_unique<TMemoryStream>();
  std::string bytes = "ALPHAOGG" + std::string(150, '\x01');
  s->Write(bytes.data(), bytes.size());
  s->SetPosition(0);
  EXPECT_FALSE(d.Open(std::move(s)));
  EXPECT_EQ(fake::gFirstBytes, "ALPHAOGG");
  EXPECT_EQ(d.GetState(), 0);
  for (auto& l : d.Loops()) EXPECT_EQ(l.Count, 0);
}

TEST(OggData, FormatsComeOutAs44100HzStereo) {
  struct {
    int rate, channels;
    // output frame k holds source frame k / repeat; mono gives left in both
    int repeat;
    bool stereo;
  } cases[] = {{44100, 2, 1, true}, {44100, 1, 1, false}, {22050, 2, 2, true}, {22050, 1, 2, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    TOggData d(kBuffer, &fake::kFuncs);
    ASSERT_TRUE(d.Open(fake::Sound(c.rate, c.channels, 40000)));
    d.Play(true);
    for (int b = 0; b < 3; ++b) {
      ASSERT_EQ(d.ReadNextBlock(), kBuffer / 2);
      const int16_t* p = d.BlockPtr();
      for (int k = 0; k < kBlockFrames; ++k) {
        int64_t src = (int64_t(b) * kBlockFrames + k) / c.repeat % 40000;
        int16_t l = int16_t(fake::Left(src) * 254 / 256);
        int16_t r = int16_t((c.stereo ? fake::Right(src) : fake::Left(src)) * 254 / 256);
        ASSERT_EQ(p[2 * k], l) << "block " << b << " frame " << k;
        ASSERT_EQ(p[2 * k + 1], r) << "block " << b << " frame " << k;
      }
    }
  }
  // any other rate stops at its first block, silent, whatever a damaged header claims
  for (int rate : {32000, 0x7FFFFFFF}) {
    SCOPED_TRACE(rate);
    TOggData d(kBuffer, &fake::kFuncs);
    ASSERT_TRUE(d.Open(fake::Sound(rate, 2, 40000)));
    d.Play(true);
    EXPECT_LT(d.ReadNextBlock(), 0);
    EXPECT_EQ(d.GetState(), 1);
    for (int i = 0; i < kBlockFrames * 2; ++i) ASSERT_EQ(d.BlockPtr()[i], 0);
  }
}

TEST(OggData, VolumeAndGainsScaleEverySample) {
  struct {
    const char* what;
    double volume, master;
    int g;  // the gain in 1/256
  } cases[] = {
      {"unity", 1.0, 1.0, 254},
      {"half", 0.5, 1.0, 127},
      {"double, clamped", 2.0, 1.0, 508},
      {"master half", 1.0, 0.5, 127},  // 0.5 * 255 rounds to 128; 128 * 255 / 256 = 127
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TOggData d(kBuffer, &fake::kFuncs);
    ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30000)));
    d.SetVolume(c.volume);
    d.SetMasterGain(c.master);
    d.Play(false);
    d.ReadNextBlock();
    for (int k = 0; k < kBlockFrames; ++k) {
      int l = fake::Left(k) * c.g / 256, r = fake::Right(k) * c.g / 256;
      if (c.g > 255) l = std::clamp(l, -32766, 32766), r = std::clamp(r, -32766, 32766);
      ASSERT_EQ(d.BlockPtr()[2 * k], l);
      ASSERT_EQ(d.BlockPtr()[2 * k + 1], r);
    }
  }
}

TEST(OggData, AFadeStepsEveryFrameAndSilencePauses) {
  TOggData d(kBuffer, &fake::kFuncs);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30000)));
  d.Play(true);
  d.FadeVolume(0, 0.1);  // 4410 frames, a step of 163840 each
  d.ReadNextBlock();
  const int16_t* p = d.BlockPtr();
  EXPECT_EQ(p[2 * 100 + 1], fake::Right(100) * ((722534400 - 101 * 163840) / 2822400 * 254 / 256) / 256);
  for (int k = 4409; k < kBlockFrames; ++k) ASSERT_EQ(p[2 * k + 1], 0) << k;
  EXPECT_DOUBLE_EQ(d.GetVolume(), 0);
  // the next block finds the volume at 0 and pauses; a new volume does not restart it
  EXPECT_EQ(d.ReadNextBlock(), 0);
  EXPECT_EQ(d.GetState(), 1);
  d.SetVolume(1);
  EXPECT_EQ(d.ReadNextBlock(), 0);
  d.Play(false);
  EXPECT_EQ(d.ReadNextBlock(), (30000 - kBlockFrames) * 4);
}

TEST(OggData, TheEndWithoutLoopLeavesSilenceAndStatusOneReadLate) {
  TOggData d(kBuffer, &fake::kFuncs);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30000)));
  d.Play(false);
  EXPECT_EQ(d.GetStatus(), 2);
  EXPECT_EQ(d.ReadNextBlock(), kBuffer / 2);
  EXPECT_EQ(d.ReadNextBlock(), (30000 - kBlockFrames) * 4);  // the tail is silence, not counted
  EXPECT_EQ(d.BlockPtr()[2 * (30000 - kBlockFrames)], 0);
  EXPECT_EQ(d.GetState(), 1);
  EXPECT_EQ(d.GetStatus(), 2);  // the voice wait holds until the next refill
  d.ReadNextBlock();
  EXPECT_EQ(d.GetStatus(), 1);
  // played again, it starts from its beginning
  d.Play(false);
  auto heard = Frames(d, 1);
  EXPECT_EQ(heard[0], 0);
  EXPECT_EQ(heard[kBlockFrames - 1], kBlockFrames - 1);
}

TEST(OggData, ALoopPointPastTheEndLeavesSilenceAfterTheEnd) {
  // 1.5 s of sound, a loop point at 1.6 s: the fourth block holds the end and the loop point
  const int32_t end = 66150;
  TOggData d(kBuffer, &fake::kFuncs);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, end, {{0.1f, 1.6f, -1}})));
  d.Play(false);
  Frames(d, 3);
  EXPECT_EQ(d.ReadNextBlock(), (end - 3 * kBlockFrames) * 4);
  EXPECT_EQ(d.GetState(), 1);
  // the mixer adds the whole half: nothing of an earlier block may be left in it
  const int16_t* p = d.BlockPtr();
  for (int k = end - 3 * kBlockFrames; k < kBlockFrames; ++k) ASSERT_EQ(p[2 * k], 0) << "frame " << k;
}

TEST(OggData, StopRewindsAndRearmsTheLoops) {
  TOggData d(kBuffer, &fake::kFuncs);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30870, {{0.1f, 0.5f, 1}})));
  d.Play(true);
  Frames(d, 2);  // the loop has fired once
  d.Stop();
  for (int i = 0; i < kBuffer / 2; ++i) ASSERT_EQ(d.BlockPtr()[i], 0);
  d.Play(false);
  auto heard = Frames(d, 2);
  EXPECT_EQ(heard[22049], 22049);
  EXPECT_EQ(heard[22050], 4410);  // armed again
}

TEST(OggData, AnUndecodableFileLeavesTheStreamClosed) {
  TOggData d(kBuffer, &fake::kFuncs);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30000)));
  auto bad = std::make_unique<TMemoryStream>();
  bad->Write("not a sound at all", 18);
  EXPECT_FALSE(d.Open(std::move(bad)));
  EXPECT_EQ(d.GetState(), 0);
  d.Play(true);
  EXPECT_EQ(d.ReadNextBlock(), 0);
  EXPECT_FALSE(d.Open(nullptr));
}

TEST(OggData, ALengthTheDecoderCannotTellIsNoLength) {
  TVorbisFileFuncs f = fake::kFuncs;
  f.ov_time_total = [](OggVorbis_File*, int) { return double(OV_EINVAL); };
  TOggData d(kBuffer, &f);
  ASSERT_TRUE(d.Open(fake::Sound(44100, 2, 30000)));
  EXPECT_EQ(d.TotalTime(), 0);
  d.Play(false);
  d.Seek(0.5);
  d.Stop();
  EXPECT_EQ(d.GetState(), 1);
}
}  // namespace
