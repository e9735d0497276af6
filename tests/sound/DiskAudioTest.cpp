// The whole game's sound through SDL's disk driver: a looping music with an
// effect over it, found sample for sample in what the device was given.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SoundTestUtil.h"
#include "framework/ConfigFile.h"
#include "framework/FormHarness.h"
#include "platform/Files.h"
#include "sound/OVPlayer.h"

namespace {
namespace fs = std::filesystem;

struct EnvVar {
  std::string name, old;
  bool had;
  EnvVar(const char* n, const std::string& v) : name(n) {
    const char* o = getenv(n);
    had = o != nullptr;
    if (had) old = o;
    setenv(n, v.c_str(), 1);
  }
  ~EnvVar() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

std::vector<int16_t> ReadSamples(const fs::path& p) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(p, bytes, 1 << 26));
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// SDL's output, with the device held before the last frame of each half of the
// looping buffer until the other half has been refilled. The disk driver then
// writes what the game asked for however late a loaded machine runs the refill
// thread, and the test waits for frames played rather than for time.
class TPacedOutput : public TSdlSoundOutput, public TAudioRenderer {
 public:
  bool Open(TAudioRenderer* Renderer) override {
    ddsd_ = dynamic_cast<TDDSD*>(Renderer);
    return ddsd_ && TSdlSoundOutput::Open(this);
  }
  void Render(int16_t* Out, int Frames) override {
    while (Frames > 0) {
      int n = Frames;
      TDDSDChannel* ch = ddsd_->GetChannel(0);
      TDDSDWaveData* w = ch->Playing() ? ch->Wave() : nullptr;
      if (w != wave_) wave_ = w, ends_ = 0;
      if (w) {
        int inHalf = w->PlayPosition() % w->Half();
        if (inHalf == w->Half() - 4) {
          // the half that comes next was asked for when this one began
          ++ends_;
          auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
          while (w->Refills() < ends_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          n = 1;
        } else {
          n = std::min(n, (w->Half() - 4 - inHalf) / 4);
        }
      }
      ddsd_->Render(Out, n);
      played_ += n;
      Out += 2 * n;
      Frames -= n;
    }
  }
  int64_t Played() const { return played_; }
  // Waits until Frames more frames have been played.
  bool Play(int64_t Frames) {
    const int64_t target = played_ + Frames;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (played_ < target && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return played_ >= target;
  }

 private:
  TDDSD* ddsd_ = nullptr;
  // the device's thread's own
  TDDSDWaveData* wave_ = nullptr;
  unsigned ends_ = 0;
  std::atomic<int64_t> played_{0};
};

struct TPacedForm : TMainForm {
  using TMainForm::TMainForm;
  TPacedOutput* output = nullptr;
  std::unique_ptr<TSoundOutput> MakeSoundOutput() override {
    auto o = std::make_unique<TPacedOutput>();
    output = o.get();
    return o;
  }
};

TEST(DiskAudio, AnEffectOverLoopingMusicComesOutAtItsLevel) {
  const fs::path built = fs::path(TAVRIN_BINARY_DIR);
  ScopedTempDir dir;
  const fs::path raw = dir.dir / "device.raw";
  EnvVar driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw.string());
  // the archive as the game ships it, and a short music and a tone as loose files, which come first
  fs::copy_file(built / "game/Sound_QV.nsr", "Sound_QV.nsr");
  fs::create_directory("sound");
  fs::copy_file(built / "sample-out/soundgen/sound/VO_NAR_03.ogg", "sound/BGM08.ogg");
  std::vector<int16_t> tone(11025);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(std::lround(6000 * std::cos(i * 2 * M_PI * 440 / 44100)));
  auto wav = MakeWav(tone, 1, 44100);
  std::ofstream("sound/SE500.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));

  {
    BasicFormHarness<TPacedForm> h({}, false);
    ASSERT_EQ(h.form->NoSound, 0);
    ASSERT_NE(h.form->output, nullptr);
    ConfigData.SeOn = ConfigData.BgmOn = ConfigData.VoiceOn = 1;
    ConfigData.Volume = 65535;
    h.form->ApplyConfig();
    h.form->PlayBGM(8);
    ASSERT_TRUE(h.form->output->Play(44100 * 18 / 10));
    h.form->PlaySE(500);
    ASSERT_TRUE(h.form->output->Play(44100 * 22 / 10));
  }

  // what the music alone gives at the game's music volume, looping
  TOggData music(TOVPlayer::kBufferBytes);
  {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("sound/BGM08.ogg", bytes, 1 << 26));
    auto s = std::make_unique<TMemoryStream>();
    s->Assign(std::move(bytes));
    ASSERT_TRUE(music.Open(std::move(s)));
  }
  music.SetVolume(0.5);
  music.Play(true);
  std::vector<int16_t> m;
  for (int b = 0; b < 12; ++b) {
    music.ReadNextBlock();
    m.insert(m.end(), music.BlockPtr(), music.BlockPtr() + TOVPlayer::kBufferBytes / 4);
  }

  std::vector<int16_t> out = ReadSamples(raw);
  ASSERT_GT(out.size(), 44100u * 2 * 2);
  // the music starts after silence (where it lies depends on when the device started)
  const size_t half = TOVPlayer::kBufferBytes / 4;
  size_t loud = 0;  // compared where the music is loud: it opens with a little silence
  while (std::abs(m[loud]) < 1000) ++loud;
  size_t start = 0;
  for (size_t o = 2; o + loud + 4000 < out.size() && !start; o += 2)
    if (std::equal(m.begin() + long(loud), m.begin() + long(loud + 4000), out.begin() + long(o + loud))) start = o;
  ASSERT_GT(start, 0u) << "the music was not found";
  for (size_t i = 0; i < start; ++i) ASSERT_EQ(out[i], 0) << i;

  // what is left over the music is the tone, whole and at its own level, once
  // shut-down stops the music: the two halves played after that are not the music's
  size_t end = std::min(out.size(), start + m.size()) - 2 * half;
  ASSERT_GT(end, start + size_t(3 * 44100 / 2) * 2) << "the music did not loop";
  size_t effect = 0;
  for (size_t i = start; i < end && !effect; ++i)
    if (out[i] != m[i - start]) effect = i;
  ASSERT_GT(effect, 0u) << "the effect was not found";
  ASSERT_EQ(effect % 2, 0u);
  ASSERT_LT(effect + tone.size() * 2, end);
  int peak = 0;
  for (size_t i = start; i < end; ++i) {
    int residual = out[i] - m[i - start];
    size_t j = i >= effect ? (i - effect) / 2 : tone.size();
    ASSERT_EQ(residual, j < tone.size() ? tone[j] : 0)
        << "sample " << i << " (music from " << start << ", effect from " << effect << ")";
    peak = std::max(peak, int(std::abs(m[i - start])));
  }
  EXPECT_GT(peak, 4000);  // the music is heard too
}
}  // namespace

namespace {
// The game thread switching sounds, damaged files among them, while the device
// and the refill thread run; then shut-down while a voice plays.
TEST(DiskAudio, TheGameSwitchesSoundsWhileTheDeviceRuns) {
  const fs::path built = fs::path(TAVRIN_BINARY_DIR);
  ScopedTempDir dir;
  EnvVar driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", (dir.dir / "device.raw").string());
  fs::copy_file(built / "game/Sound_QV.nsr", "Sound_QV.nsr");
  fs::create_directory("sound");
  std::vector<uint8_t> good;
  ASSERT_TRUE(ReadWholeFile(built / "sample-out/soundgen/sound/BGM02.ogg", good, 1 << 26));
  auto put = [](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  };
  put("sound/BGM10.ogg", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 3)));  // cut short
  put("sound/BGM11.ogg", std::vector<uint8_t>(5000, 0x4F));                                          // garbage
  std::vector<uint8_t> past(200, 0);
  std::memcpy(past.data(), "ALPHAOGG", 8);
  const float jump = 0.5f, at = 1000.0f;
  const int32_t always = -1;
  std::memcpy(&past[8], &jump, 4);
  std::memcpy(&past[12], &at, 4);
  std::memcpy(&past[16], &always, 4);
  past.insert(past.end(), good.begin(), good.end());
  put("sound/BGM12.ogg", past);  // a loop point past the end
  put("sound/VO_EMPTY.ogg", {});
  put("sound/SE501.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});

  FormHarness h({}, false);
  ASSERT_EQ(h.form->NoSound, 0);
  ConfigData.SeOn = ConfigData.BgmOn = ConfigData.VoiceOn = 1;
  h.form->ApplyConfig();
  const char* voices[] = {"VO_GER_01", "VO_SIREN_LOOP", "VO_EMPTY", "VO_SOV_02", "VO_NAR_01"};
  for (int i = 0; i < 80; ++i) {
    h.form->PlayBGM(1 + i % 12);
    if (i % 3 == 0) h.form->PlayBGM(0);
    h.form->PlayVoice(voices[i % 5], false);
    if (i % 4 == 0) h.form->StopVoice();
    h.form->PlaySE(i % 2 ? 102 : 501);
    std::this_thread::sleep_for(std::chrono::milliseconds(i % 7 * 5));  // across a few refills
  }
  h.form->PlayBGM(11);
  EXPECT_EQ(h.form->CurBgm, 0);  // undecodable: asked again, it is tried again
  h.form->PlayVoice("VO_NAR_01", false);
  EXPECT_EQ(h.form->VoiceStatus(), 2);
}
}  // namespace

namespace {
TEST(DiskAudio, WithoutADeviceTheGameIsSilentAndTheVoiceWaitEnds) {
  EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
  FormHarness h;
  EXPECT_EQ(h.form->NoSound, 1);
  EXPECT_EQ(h.form->SoundPlayer, nullptr);
  EXPECT_EQ(ConfigData.BgmOn + ConfigData.SeOn + ConfigData.VoiceOn, 0);
  ConfigData.SeOn = ConfigData.BgmOn = ConfigData.VoiceOn = 1;
  h.form->PlayBGM(1);
  h.form->PlayVoice("VO_NAR_01", false);
  h.form->PlaySE(102);
  EXPECT_EQ(h.form->CurBgm, 0);
  EXPECT_EQ(h.form->CurVoice, "");
  EXPECT_EQ(h.form->VoiceStatus(), 0);
}
}  // namespace
