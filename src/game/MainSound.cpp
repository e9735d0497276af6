// The main form's sound operations: names from numbers, the three switches,
// and what is playing now, so that a repeated request does nothing.
#include <cstdio>

#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "game/Main.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "sound/OVPlayer.h"

namespace {
constexpr int kMusicStream = 0, kVoiceStream = 2;

std::string NumberedName(const char* format, int No) {
  char name[32];
  // The precision pads with zeros but does not cut: effect 7 gives SE007.wav and 1234 gives
  // SE1234.wav.
  std::snprintf(name, sizeof name, format, No);
  return name;
}
}  // namespace

void TMainForm::PlaySE(int No, bool Loop) {
  if (NoSound || !SoundPlayer) return;
  // Zero stops, and is tested before the switch so that ApplyConfig can silence a sound after SeOn
  // has become 0.
  if (No == 0) {
    SoundPlayer->StopEffect();
    CurSe = 0;
    return;
  }
  if (ConfigData.SeOn == 0) return;
  // Unlike music, an effect asked for again starts over; CurSe only tells whether one has to be
  // stopped first.
  if (CurSe != 0) SoundPlayer->StopEffect();
  std::string name = NumberedName("SE%.3d.wav", No);
  if (SeStream && SeStream->LoadFromStg(name) && !SoundPlayer->PlayEffect(SeStream->Memory(), SeStream->Size(), Loop))
    DebugLog("Err:Cannot decode the sound effect " + name);
  DebugLog(name);
  CurSe = No;
}

void TMainForm::PlayBGMEx(int No, bool Loop) {
  if (NoSound || !SoundPlayer) return;
  if (No == 0) {
    SoundPlayer->Stop(kMusicStream);
    CurBgm = 0;
    return;
  }
  // A repeated number leaves the track running without a restart, and its Loop argument is then
  // ignored.
  if (No == CurBgm || ConfigData.BgmOn == 0) return;
  if (CurBgm != 0) SoundPlayer->Stop(kMusicStream);
  SoundPlayer->SetVolume(kMusicStream, 0.5);
  std::string name = NumberedName("BGM%.2d.ogg", No);
  TSoundOpen r = SoundPlayer->Open(kMusicStream, name);
  if (r == TSoundOpen::Undecodable) {
    // nothing is current, so asking again tries again
    DebugLog("Err:Cannot decode music " + name);
    CurBgm = 0;
    return;
  }
  if (r == TSoundOpen::Opened) SoundPlayer->Play(kMusicStream, Loop, 0.5);
  // Remembered apart from CurBgm, which a stop clears, so that ApplyConfig can bring the track
  // back.
  AdvScene.Bgm = uint16_t(No);
  CurBgm = No;
}

void TMainForm::PlayVoice(const std::string& Name, bool Loop) {
  if (NoSound || !SoundPlayer) return;
  if (Name.empty()) {
    // a bare ".ogg" line would read as a broken file name
    DebugLog("Voice stopped");
    SoundPlayer->Stop(kVoiceStream);
    CurVoice.clear();
    return;
  }
  std::string file = Name + ".ogg";
  DebugLog(file);
  // Comes after the log line, so a repeated or switched-off voice is still logged.
  if (Name == CurVoice || ConfigData.VoiceOn == 0) return;
  if (!CurVoice.empty()) SoundPlayer->Stop(kVoiceStream);
  // A name containing "loop" in either case repeats even when the caller passed false.
  if (SjisFind(SjisUpper(Name), "LOOP") != std::string::npos) Loop = true;
  TSoundOpen r = SoundPlayer->Open(kVoiceStream, file);
  if (r == TSoundOpen::Undecodable) {
    DebugLog("Err:Cannot decode voice " + file);
    CurVoice.clear();
    return;
  }
  if (r == TSoundOpen::Opened) SoundPlayer->Play(kVoiceStream, Loop, 1.0);
  // Also reached when Open gave neither Opened nor Undecodable: nothing plays, but the same name
  // is then treated as a repeat.
  CurVoice = Name;
}

// Without a device or player the status is 0.
int TMainForm::VoiceStatus() { return NoSound || !SoundPlayer ? 0 : SoundPlayer->GetStatus(kVoiceStream); }

bool TMainForm::SetMasterVolume(uint32_t Volume) {
  if (!SoundPlayer) return false;
  SoundPlayer->SetMasterVolume(Volume);
  return true;
}
