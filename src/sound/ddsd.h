#pragma once
// The sound output: a fixed set of channels, each playing a looping streaming
// buffer whose halves a notification thread refills as they are played; the
// device's callback only copies from the buffers, adds the current sound
// effect and applies the master volume.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Audio.h"

// Where the output stage's frames go: the sound device, or a sink a test pumps.
class TSoundOutput {
 public:
  virtual ~TSoundOutput() = default;
  virtual bool Open(TAudioRenderer* Renderer) = 0;
  virtual void Start() = 0;
  virtual void Close() = 0;
  // Keeps the renderer from running while the game thread changes what it reads.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

class TSdlSoundOutput : public TSoundOutput {
 public:
  bool Open(TAudioRenderer* Renderer) override { return device_.Open(Renderer); }
  void Start() override { device_.Pause(false); }
  void Close() override { device_.Close(); }
  void Lock() override { device_.Lock(); }
  void Unlock() override { device_.Unlock(); }

 private:
  TAudioDevice device_;
};

// Three auto-reset events with a wait for any of them.
class TNotifyEvents {
 public:
  void Set(int Index);
  // The lowest set event, reset, or -1 when none came within TimeoutMs.
  int WaitAny(int TimeoutMs);

 private:
  std::mutex lock_;
  std::condition_variable cv_;
  unsigned bits_ = 0;
};

class TDDSD;

class TDDSDWaveData {
 public:
  // Only 16-bit stereo at the device's rate is streamed here; the effects flag
  // has no counterpart.
  TDDSDWaveData(TDDSD* DDSD, int Rate, int Bits, bool Stereo, int Bytes, bool Effects);
  ~TDDSDWaveData();
  TDDSDWaveData(const TDDSDWaveData&) = delete;
  TDDSDWaveData& operator=(const TDDSDWaveData&) = delete;

  // The refill: (wave, channel, offset, size) of the half just played.
  std::function<void(TDDSDWaveData*, int, int, int)> OnUpdate;
  void WriteData(int Offset, const void* Data, int Size);
  // One pass of the notification loop; the event handled, or -1. The thread
  // runs it; a test whose output has no thread runs it itself.
  int NotifyStep(int TimeoutMs);
  int Bytes() const { return int(buffer_.size()); }
  int Half() const { return half_; }
  int PlayPosition() const { return playPos_; }
  int Channel() const { return channel_; }
  // Halves refilled so far.
  unsigned Refills() const { return refills_; }

 private:
  friend class TDDSD;
  friend class TDDSDChannel;
  void Rewind();
  void Stopped();
  // Adds Frames frames from the play position into Mix; called by the output
  // stage, under the output's lock.
  void AddTo(int32_t* Mix, int Frames);
  void DoUpdate(bool SecondHalf);

  TDDSD* ddsd_;
  std::vector<uint8_t> buffer_;
  int half_;
  std::mutex bufferLock_;
  std::atomic<int> playPos_{0};
  TNotifyEvents events_;
  bool secondHalfDue_ = true;  // the notification thread's own
  std::atomic<bool> terminated_{false};
  std::atomic<unsigned> refills_{0};
  std::thread thread_;
  int channel_ = 0;
};

class TDDSDChannel {
 public:
  // Attaches a streaming wave, or detaches with nullptr.
  void setWaveData(TDDSDWaveData* Wave);
  void Stop();
  void PlayLoop();
  TDDSDWaveData* Wave() const { return wave_; }
  bool Playing() const { return playing_; }

 private:
  friend class TDDSD;
  TDDSD* ddsd_ = nullptr;
  int index_ = 0;
  // changed under the output's lock
  TDDSDWaveData* wave_ = nullptr;
  bool playing_ = false;
};

class TDDSD : public TAudioRenderer {
 public:
  static constexpr int kRate = 44100;
  explicit TDDSD(int ChannelCount = 8);
  ~TDDSD() override;
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  // Opens the output and starts it; false (and uninitialised) without a device.
  bool Initialize(std::unique_ptr<TSoundOutput> Output);
  void Shutdown();
  bool Initialized() const { return output_ != nullptr; }
  // Waves start a notification thread unless this is off (a test then steps them).
  bool ThreadedNotify = true;
  int ChannelCount() const { return int(channels_.size()); }
  TDDSDChannel* GetChannel(int Index);
  TSoundOutput* Output() const { return output_.get(); }

  // The sound effect: a WAV file's bytes, played at once in place of the one before.
  bool PlayEffect(const uint8_t* Wav, std::size_t Size, bool Loop);
  void StopEffect();
  bool EffectPlaying() const { return effectPlaying_; }
  // Left volume in the low 16 bits, right in the high 16 (0xFFFF full).
  void SetMasterVolume(uint32_t Volume) { masterVolume_ = Volume; }
  uint32_t MasterVolume() const { return masterVolume_; }

  void Render(int16_t* Out, int Frames) override;

 private:
  struct TEffect {
    std::vector<int16_t> pcm;  // 44100 Hz stereo
    std::size_t pos = 0;
    bool loop = false;
  };
  friend class TDDSDChannel;
  void LockOutput();
  void UnlockOutput();

  std::vector<TDDSDChannel> channels_;
  std::unique_ptr<TSoundOutput> output_;
  std::unique_ptr<TEffect> effect_;  // swapped under the output's lock
  std::atomic<bool> effectPlaying_{false};
  std::atomic<uint32_t> masterVolume_{0xFFFFFFFFu};
  std::vector<int32_t> mix_;
};

// A WAV file (PCM, 8 or 16 bits, mono or stereo, any rate) as 44100 Hz stereo;
// false for anything else.
bool DecodeWav(const uint8_t* Data, std::size_t Size, std::vector<int16_t>& Stereo);
