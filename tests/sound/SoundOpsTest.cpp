// The main form's sound operations over a player that records what it is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "SoundTestUtil.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/FormHarness.h"
#include "framework/Globals.h"
#include "rules/records/ScriptRecords.h"
#include "sound/OVPlayer.h"

namespace {
// Stands in for the real player: the requests are written to the log as short text lines in the
// order they come, so a test can compare whole call sequences. Status queries are the exception
// and leave no line.
struct TRecordingPlayer : TSoundPlayerBase {
  std::vector<std::string>& log;
  // Both sets are matched against the exact name passed to Open, extension and case included. A
  // name in both counts as undecodable, since that set is looked up first.
  std::set<std::string> missing, undecodable;
  // An effect arrives as bytes without a name, so its size is the only mark by which one can be
  // made to fail. At 0 every effect that has bytes is accepted.
  std::size_t undecodableEffectSize = 0;
  explicit TRecordingPlayer(std::vector<std::string>& l) : log(l) {}
  TSoundOpen Open(int i, const std::string& name) override {
    log.push_back("open " + std::to_string(i) + " " + name);
    if (undecodable.count(name)) return TSoundOpen::Undecodable;
    return missing.count(name) ? TSoundOpen::NotFound : TSoundOpen::Opened;
  }
  void Play(int i, bool loop, double v) override {
    // Volumes are logged in tenths and cut to a whole number, which keeps floating-point text out
    // of the expected lists: 0.5 becomes "5" and 1.0 becomes "10".
    log.push_back("play " + std::to_string(i) + (loop ? " loop " : " once ") + std::to_string(int(v * 10)));
  }
  void Stop(int i) override { log.push_back("stop " + std::to_string(i)); }
  void SetVolume(int i, double v) override {
    log.push_back("volume " + std::to_string(i) + " " + std::to_string(int(v * 10)));
  }
  // A fixed answer that differs from 0, so a test can tell whether the form asked the player or
  // answered by itself.
  int GetStatus(int) override { return 2; }
  bool PlayEffect(const uint8_t*, std::size_t size, bool loop) override {
    // Logged before the result is decided, so a refused effect still shows up in the expected
    // calls.
    log.push_back("effect " + std::to_string(size) + (loop ? " loop" : ""));
    return size != undecodableEffectSize;
  }
  void StopEffect() override { log.push_back("stop effect"); }
  void SetMasterVolume(uint32_t v) override {
    char t[32];
    std::snprintf(t, sizeof t, "master %08X", v);
    log.push_back(t);
  }
};

struct SoundOps : testing::Test {
  std::vector<std::string> log;  // outlives the form, whose shut-down still stops the music
  FormHarness h;
  // Not owned: SetUp moves the player into the form, and this pointer is good only while the form
  // keeps it.
  TRecordingPlayer* player = nullptr;
  size_t wav5 = 0, wav12 = 0;
  const std::string junk = "RIFF, but not a wave";

  void SetUp() override {
    // A directory that is already there is not an error, so each test can run this again.
    std::filesystem::create_directory("sound");
    auto write = [](const char* name, size_t frames) {
      auto w = MakeWav(std::vector<int16_t>(frames, 1000), 1, 44100);
      // The temporary stream closes at the end of the statement, so the file is complete before
      // the form reads it.
      std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), long(w.size()));
      return w.size();
    };
    // A 44-byte header plus two bytes a mono frame gives 64 bytes here and 84 for the next file.
    // With the 20 bytes of junk, the three sizes differ, so the size in the log identifies the
    // effect.
    wav5 = write("sound/SE005.wav", 10);
    wav12 = write("sound/se012.WAV", 20);  // names are found without regard to case
    std::ofstream("sound/SE013.wav", std::ios::binary) << junk;
    auto p = std::make_unique<TRecordingPlayer>(log);
    player = p.get();
    player->missing = {"BGM07.ogg", "nobody.ogg"};
    player->undecodable = {"BGM09.ogg", "broken.ogg"};
    player->undecodableEffectSize = junk.size();
    h.form->SoundPlayer = std::move(p);
    h.form->NoSound = 0;
    // The switches and the scene's music number are globals that the tests change, so they are set
    // afresh here and no test depends on the one before.
    ConfigData.SeOn = ConfigData.BgmOn = ConfigData.VoiceOn = 1;
    AdvScene.Bgm = 0;
    h.form->CurBgm = h.form->CurSe = 0;
    h.form->CurVoice.clear();
  }
  // The calls one step made.
  std::vector<std::string> Calls(const std::function<void(TMainForm&)>& step) {
    // Drops what earlier steps and the test's own preparation logged, so the returned copy holds
    // this step alone.
    log.clear();
    step(*h.form);
    return log;
  }
};

using V = std::vector<std::string>;

// The rows run in order on one form, each starting from the state the last one left. A stop clears
// the form's current number but not the scene's, and a missing file stays current while an
// undecodable one does not. That is why "undecodable again" has no "stop 0": nothing is current by
// then.
TEST_F(SoundOps, MusicRepeatsNothingAndKeepsTheScenesNumber) {
  struct {
    const char* what;
    std::function<void(TMainForm&)> step;
    V calls;
    int curBgm, sceneBgm;
  } steps[] = {
      {"start", [](TMainForm& f) { f.PlayBGM(3); }, {"volume 0 5", "open 0 BGM03.ogg", "play 0 loop 5"}, 3, 3},
      {"again", [](TMainForm& f) { f.PlayBGM(3); }, {}, 3, 3},
      {"stop", [](TMainForm& f) { f.PlayBGM(0); }, {"stop 0"}, 0, 3},
      {"restart", [](TMainForm& f) { f.PlayBGM(3); }, {"volume 0 5", "open 0 BGM03.ogg", "play 0 loop 5"}, 3, 3},
      {"once",
       [](TMainForm& f) { f.PlayBGMEx(5, false); },
       {"stop 0", "volume 0 5", "open 0 BGM05.ogg", "play 0 once 5"},
       5,
       5},
      {"switch off", [](TMainForm& f) { ConfigData.BgmOn = 0, f.PlayBGM(4); }, {}, 5, 5},
      {"switch on, long number",
       [](TMainForm& f) { ConfigData.BgmOn = 1, f.PlayBGM(123); },
       {"stop 0", "volume 0 5", "open 0 BGM123.ogg", "play 0 loop 5"},
       123,
       123},
      {"missing file", [](TMainForm& f) { f.PlayBGM(7); }, {"stop 0", "volume 0 5", "open 0 BGM07.ogg"}, 7, 7},
      {"missing again", [](TMainForm& f) { f.PlayBGM(7); }, {}, 7, 7},
      // an undecodable file leaves nothing current, so asking again tries again
      {"undecodable", [](TMainForm& f) { f.PlayBGM(9); }, {"stop 0", "volume 0 5", "open 0 BGM09.ogg"}, 0, 7},
      {"undecodable again", [](TMainForm& f) { f.PlayBGM(9); }, {"volume 0 5", "open 0 BGM09.ogg"}, 0, 7},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(Calls(s.step), s.calls);
    EXPECT_EQ(h.form->CurBgm, s.curBgm);
    EXPECT_EQ(AdvScene.Bgm, s.sceneBgm);
  }
}

// Unlike music, an effect that fails to decode stays current, so the stop after it still reaches
// the player. A missing file never gets that far: "missing" makes no call, yet 1000 becomes the
// current number. The off switch blocks new effects but not a stop.
TEST_F(SoundOps, EffectsRestartEveryTime) {
  struct {
    const char* what;
    std::function<void(TMainForm&)> step;
    V calls;
    int curSe;
  } steps[] = {
      {"first", [](TMainForm& f) { f.PlaySE(5); }, {"effect " + std::to_string(wav5)}, 5},
      {"another", [](TMainForm& f) { f.PlaySE(12, false); }, {"stop effect", "effect " + std::to_string(wav12)}, 12},
      {"same again",
       [](TMainForm& f) { f.PlaySE(12, true); },
       {"stop effect", "effect " + std::to_string(wav12) + " loop"},
       12},
      {"undecodable", [](TMainForm& f) { f.PlaySE(13); }, {"stop effect", "effect " + std::to_string(junk.size())}, 13},
      {"stop", [](TMainForm& f) { f.PlaySE(0); }, {"stop effect"}, 0},
      {"missing", [](TMainForm& f) { f.PlaySE(1000); }, {}, 1000},
      {"switch off", [](TMainForm& f) { ConfigData.SeOn = 0, f.PlaySE(5); }, {}, 1000},
      {"stop with the switch off", [](TMainForm& f) { f.PlaySE(0); }, {"stop effect"}, 0},
  };
  ClearDebugLog();
  for (auto& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(Calls(s.step), s.calls);
    EXPECT_EQ(h.form->CurSe, s.curSe);
  }
  EXPECT_TRUE(DebugLogContains("SE1000.wav"));
  // The log has the name as the form builds it, not the spelling of the file on disk, se012.WAV.
  EXPECT_TRUE(DebugLogContains("SE012.wav"));
  EXPECT_TRUE(DebugLogContains("Err:Cannot decode the sound effect SE013.wav"));
  EXPECT_FALSE(DebugLogContains("Err:Cannot decode the sound effect SE012.wav"));
}

// Voices use stream 2, music stream 0. The check for a repeated voice is case-sensitive, while the
// search for "loop" in the name is not: "siren_lOoP" loops although the flag passed is false. A
// missing voice stays current, so the next request stops stream 2 first; an undecodable one leaves
// the name empty.
TEST_F(SoundOps, VoicesByNameLoopWhenTheNameSaysSo) {
  struct {
    const char* what;
    std::function<void(TMainForm&)> step;
    V calls;
    const char* curVoice;
  } steps[] = {
      {"first",
       [](TMainForm& f) { f.PlayVoice("VO_GER_01", false); },
       {"open 2 VO_GER_01.ogg", "play 2 once 10"},
       "VO_GER_01"},
      {"again", [](TMainForm& f) { f.PlayVoice("VO_GER_01", false); }, {}, "VO_GER_01"},
      {"case differs",
       [](TMainForm& f) { f.PlayVoice("vo_ger_01", false); },
       {"stop 2", "open 2 vo_ger_01.ogg", "play 2 once 10"},
       "vo_ger_01"},
      {"loop by name",
       [](TMainForm& f) { f.PlayVoice("siren_lOoP", false); },
       {"stop 2", "open 2 siren_lOoP.ogg", "play 2 loop 10"},
       "siren_lOoP"},
      {"stop", [](TMainForm& f) { f.StopVoice(); }, {"stop 2"}, ""},
      {"missing", [](TMainForm& f) { f.PlayVoice("nobody", true); }, {"open 2 nobody.ogg"}, "nobody"},
      {"undecodable", [](TMainForm& f) { f.PlayVoice("broken", false); }, {"stop 2", "open 2 broken.ogg"}, ""},
      {"switch off", [](TMainForm& f) { ConfigData.VoiceOn = 0, f.PlayVoice("VO_GBR_01", false); }, {}, ""},
  };
  ClearDebugLog();
  for (auto& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(Calls(s.step), s.calls);
    EXPECT_EQ(h.form->CurVoice, s.curVoice);
  }
  // The last row left voices switched off, but the player's status still comes through.
  EXPECT_EQ(h.form->VoiceStatus(), 2);
  // a stop names no file
  const auto lines = DebugLogLines();
  // Counts lines that are exactly ".ogg", which is what an empty voice name with the extension
  // added would give.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(".ogg")), 0);
  EXPECT_TRUE(DebugLogContains("Voice stopped"));
}

// With the change flag set, applying the configuration stops and reopens the music even though the
// same number is already playing. The 16-bit volume goes to the player in both halves of the
// master value: 0x1234 becomes 0x12341234.
TEST_F(SoundOps, ConfigurationStopsWhatIsSwitchedOffAndSetsTheVolume) {
  h.form->PlayBGM(4);
  h.form->PlayVoice("VO_NAR_01", false);
  ConfigData.Volume = 0x1234;
  BgmSettingChanged = 1;
  // The expected list on the next line is in parentheses because the macro would otherwise split
  // it at the commas between its braces.
  EXPECT_EQ(Calls([](TMainForm& f) { f.ApplyConfig(); }),
            (V{"stop 0", "volume 0 5", "open 0 BGM04.ogg", "play 0 loop 5", "master 12341234"}));
  BgmSettingChanged = 0;
  ConfigData.VoiceOn = ConfigData.BgmOn = ConfigData.SeOn = 0;
  // The effect is stopped although none was started. The scene's number survives the switch-off,
  // which is what lets the music come back below.
  EXPECT_EQ(Calls([](TMainForm& f) { f.ApplyConfig(); }), (V{"stop 2", "stop 0", "stop effect", "master 12341234"}));
  EXPECT_EQ(AdvScene.Bgm, 4);
  // switched on again through the options screen, the scene's music returns
  ConfigData.BgmOn = 1;
  BgmSettingChanged = 1;
  // Index 2 expects exactly two calls before the file is opened.
  EXPECT_EQ(Calls([](TMainForm& f) { f.ApplyConfig(); })[2], "open 0 BGM04.ogg");
  // SetUp does not reset this global, so the test puts it back itself.
  BgmSettingChanged = 0;
}

TEST_F(SoundOps, WithoutADeviceEveryCallDoesNothing) {
  h.form->NoSound = 1;
  EXPECT_EQ(Calls([](TMainForm& f) {
              f.PlayBGM(3);
              f.PlayBGM(0);
              f.PlaySE(5);
              f.PlaySE(0);
              f.PlayVoice("VO_GER_01", true);
              f.StopVoice();
            }),
            V{});
  // The recording player would answer 2, so this 0 comes from the form without asking it.
  EXPECT_EQ(h.form->VoiceStatus(), 0);  // the voice wait ends at once
  EXPECT_EQ(h.form->CurBgm, 0);
}
}  // namespace
