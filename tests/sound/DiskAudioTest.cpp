// The whole game's sound through SDL's disk driver: a looping music with an
// effect over it, found sample for sample in what the device was given.
#include <gtest/gtest.h>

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
  EXPECT_TRUE(ReadWholeFile(p, bytes));
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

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
    FormHarness h({}, false);
    ASSERT_EQ(h.form->NoSound, 0);
    ConfigData.SeOn = ConfigData.BgmOn = ConfigData.VoiceOn = 1;
    ConfigData.Volume = 65535;
    h.form->ApplyConfig();
    h.form->PlayBGM(8);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    h.form->PlaySE(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
  }

  // what the music alone gives at the game's music volume, looping
  TOggData music(TOVPlayer::kBufferBytes);
  {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("sound/BGM08.ogg", bytes));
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
