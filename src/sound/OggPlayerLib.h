#pragma once
// The software mixer: a few slots of Ogg streams summed into a double buffer
// of 16-bit stereo frames, one half per refill.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class TOggData;

class TOggPlayer {
 public:
  static constexpr int kMaxChannels = 8;
  TOggPlayer(int BufferBytes, int ChannelCount);
  ~TOggPlayer();
  TOggPlayer(const TOggPlayer&) = delete;
  TOggPlayer& operator=(const TOggPlayer&) = delete;

  void Reset();
  void SetChannel(int Index, TOggData* Data);
  void ClearChannel(int Index) { SetChannel(Index, nullptr); }
  TOggData* Channel(int Index) const;
  void Play(int Index, bool Loop);
  void Stop(int Index);
  void SetVolume(int Index, double Volume);
  void SetChannelGain(int Index, double Gain);
  void SetMasterGain(double Gain);
  int Mix(int16_t* Dest, int Bytes);
  void FillNext();
  const uint8_t* GetBlock() const { return buffer_.data() + half_; }
  int BufferBytes() const { return int(buffer_.size()); }
  bool Busy() const { return busy_; }

 private:
  int channelCount_;
  // written on the game thread under mixLock_; the mix reads it under the same lock
  TOggData* slots_[kMaxChannels] = {};
  std::vector<uint8_t> buffer_;
  int half_ = 0;
  std::atomic<bool> busy_{false};
  std::mutex mixLock_;
};
