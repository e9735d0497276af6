#pragma once
// The music and voice player: three Ogg streams, the mixer that sums them and
// one streaming buffer that plays in a loop for the player's whole life.
#include <cstdint>
#include <memory>
#include <string>

#include "sound/OggDataLib.h"
#include "sound/OggPlayerLib.h"
#include "sound/ddsd.h"

class TStorage;

enum class TSoundOpen { NotFound, Opened, Undecodable };

// What the main form's sound operations use of the player (a test puts a
// recording one in its place).
class TSoundPlayerBase {
 public:
  virtual ~TSoundPlayerBase() = default;
  virtual TSoundOpen Open(int Index, const std::string& FileName) = 0;
  virtual void Play(int Index, bool Loop, double Volume) = 0;
  virtual void Stop(int Index) = 0;
  virtual void SetVolume(int Index, double Volume) = 0;
  // GetStatus of stream Index (the voice wait reads stream 2).
  virtual int GetStatus(int Index) = 0;
  // The sound effect from a WAV file's bytes; false when nothing plays.
  virtual bool PlayEffect(const uint8_t* Wav, std::size_t Size, bool Loop) = 0;
  virtual void StopEffect() = 0;
  virtual void SetMasterVolume(uint32_t Volume) = 0;
};

class TOVPlayer : public TSoundPlayerBase {
 public:
  static constexpr int kBufferBytes = 163840;
  static constexpr int kStreams = 3;
  // Lib: the decoder table for the streams (the bound library when nullptr).
  TOVPlayer(TDDSD* DDSD, int ChannelIndex, const TVorbisFileFuncs* Lib = nullptr);
  ~TOVPlayer() override;
  TOVPlayer(const TOVPlayer&) = delete;
  TOVPlayer& operator=(const TOVPlayer&) = delete;

  TStorage* Storage = nullptr;
  std::string Folder;

  TSoundOpen Open(int Index, const std::string& FileName) override;
  TSoundOpen LoadStream(int Index, std::unique_ptr<TMemoryStream> Stream);
  void Play(int Index, bool Loop, double Volume) override;
  void Stop(int Index) override;
  void SetVolume(int Index, double Volume) override { Mixer.SetVolume(Index, Volume); }
  int GetStatus(int Index) override;
  bool PlayEffect(const uint8_t* Wav, std::size_t Size, bool Loop) override;
  void StopEffect() override;
  void SetMasterVolume(uint32_t Volume) override;

  TOggData& Stream(int Index) { return *streams_[Index]; }
  TDDSDWaveData& Wave() { return *wave_; }
  TOggPlayer Mixer;

 private:
  void WaveUpdate(TDDSDWaveData* Sender, int Channel, int Offset, int Size);
  bool valid(int Index) const { return Index >= 0 && Index < kStreams; }

  TDDSD* ddsd_;
  int channelIndex_;
  std::unique_ptr<TOggData> streams_[kStreams];
  std::unique_ptr<TDDSDWaveData> wave_;
};
