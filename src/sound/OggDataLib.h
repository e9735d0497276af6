#pragma once
// One Ogg Vorbis sound held in memory, decoded block by block into its own
// double buffer as 44100 Hz 16-bit stereo, with the "ALPHAOGG" loop points,
// the rewind or stop at the end, and the volume ramp and gains.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/MemoryStream.h"
#include "sound/OggWuvorbisLib.h"

constexpr int32_t kOggUnityVolume = 722534400;  // volume 1.0
constexpr int kOggBytesPerSecond = 176400;      // 44100 Hz, two 16-bit channels
constexpr int kOggHeaderBytes = 200;

struct TOggLoop {
  float JumpTo = 0;   // where playback continues, seconds
  float At = 0;       // the loop point, seconds
  int32_t Count = 0;  // how often it fires; -1 without limit, 0 never
};

class TOggData {
 public:
  // Lib: the decoder's function table; the bound library when nullptr.
  explicit TOggData(int BufferBytes, const TVorbisFileFuncs* Lib = nullptr);
  ~TOggData();
  TOggData(const TOggData&) = delete;
  TOggData& operator=(const TOggData&) = delete;

  // Takes the stream; false, with the stream freed and this stream closed,
  // when there is none or the decoder cannot open it.
  bool Open(std::unique_ptr<TMemoryStream> Stream);
  void Close();
  void Play(bool ALoop);
  void Pause();
  void Stop();
  void Seek(double Seconds);
  double GetTime();
  bool IsSeekable();
  void SetVolume(double Volume) { FadeVolume(Volume, 0); }
  void FadeVolume(double Volume, double Seconds);
  double GetVolume() const { return double(cur_.load()) / kOggUnityVolume; }
  double GetTargetVolume() const { return double(target_.load()) / kOggUnityVolume; }
  void SetMasterGain(double Gain);
  void SetChannelGain(double Gain);
  int ReadNextBlock();
  const int16_t* BlockPtr() const { return reinterpret_cast<const int16_t*>(block_.data() + blockOffset_); }
  int Read(uint8_t* Buf, int Bytes);
  int GetState() const;
  int GetStatus() const { return playing_ ? GetState() : stateAtRead_.load(); }
  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  float TotalTime() const { return totalTime_; }
  const std::array<TOggLoop, 16>& Loops() const { return loops_; }
  int BufferBytes() const { return int(block_.size()); }

 private:
  void ReadLoopHeader(TMemoryStream& s);
  int Decode(uint8_t* Buf, int Bytes);
  int DecodeRaw(uint8_t* p, int remaining);
  void ApplyVolume(uint8_t* Buf, int Bytes);
  const TVorbisFileFuncs& lib() const;

  const TVorbisFileFuncs* libOverride_;
  std::recursive_mutex lock_;
  std::atomic<bool> opened_{false}, playing_{false}, loop_{false};
  std::atomic<uint8_t> stateAtRead_{0};
  std::atomic<int32_t> cur_{0}, target_{0}, step_{0};
  std::atomic<int> masterGain_{255}, channelGain_{255};
  // the fields below change only under the lock
  TMemoryStream* source_ = nullptr;  // owned by the decoder while open
  std::size_t sourceBase_ = 0;       // where the Ogg data starts in the source
  OggVorbis_File vf_{};
  std::vector<uint8_t> block_;
  int blockOffset_ = 0;
  std::array<int32_t, 16> counters_{};
  std::array<uint8_t, 4096> scratch_{};
  std::array<TOggLoop, 16> loops_{};
  int channels_ = 0, rate_ = 0;
  float totalTime_ = 0;

  friend struct TOggSourceCallbacks;
};
