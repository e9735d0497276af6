/*
 * Runs the sound output across several threads. The game thread attaches waves and starts or stops
 * them under the output's lock, while the device calls Render, which sums the playing channels
 * through AddTo, adds the effect and scales by the master volume. AddTo sets an event at each half
 * boundary; the wave's notification thread wakes in NotifyStep and calls OnUpdate to refill the
 * half just played. bufferLock_ keeps WriteData and the mixing apart.
 */
#include "sound/ddsd.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "framework/DebugLog.h"
#include "platform/Sjis.h"

namespace {
constexpr int kMixFrames = 1024;
}

// --- notification events ---

void TNotifyEvents::Set(int Index) {
  {
    std::lock_guard<std::mutex> g(lock_);
    bits_ |= 1u << Index;
  }
  cv_.notify_one();
}

int TNotifyEvents::WaitAny(int TimeoutMs) {
  std::unique_lock<std::mutex> g(lock_);
  if (!cv_.wait_for(g, std::chrono::milliseconds(TimeoutMs), [this] { return bits_ != 0; })) return -1;
  // The lowest event goes first and only its bit is cleared, so the others wait for the next call.
  for (int i = 0; i < 3; ++i)
    if (bits_ & (1u << i)) {
      bits_ &= ~(1u << i);
      return i;
    }
  return -1;
}

// --- streaming wave ---

TDDSDWaveData::TDDSDWaveData(TDDSD* DDSD, int, int, bool, int Bytes, bool)
    : ddsd_(DDSD), buffer_(std::size_t(std::max(Bytes, 8) & ~7)), half_(int(buffer_.size() / 2)) {
  if (ddsd_ && ddsd_->Initialized() && ddsd_->ThreadedNotify)
    thread_ = std::thread([this] {
      while (!terminated_) NotifyStep(100);
    });
}

TDDSDWaveData::~TDDSDWaveData() {
  // whoever played it has detached it, so the device no longer reads the buffer
  terminated_ = true;
  // A step waits at most 100 ms for an event, so an idle loop soon sees the flag.
  if (thread_.joinable()) thread_.join();
}

void TDDSDWaveData::WriteData(int Offset, const void* Data, int Size) {
  if (Offset < 0 || Size <= 0 || Offset >= Bytes()) return;
  std::lock_guard<std::mutex> g(bufferLock_);
  // A write past the end continues at the start: in a 1000-byte buffer, 200 bytes at offset 900
  // are split 100 and 100.
  int first = std::min(Size, Bytes() - Offset);
  std::memcpy(buffer_.data() + Offset, Data, std::size_t(first));
  if (Size > first) std::memcpy(buffer_.data(), static_cast<const uint8_t*>(Data) + first, std::size_t(Size - first));
}

// secondHalfDue_ makes the halves take turns. It begins true, so the event from Rewind refills the
// second half while the first plays, and the event at the middle then refills the first. A wake so
// late that the position has left the expected half skips that refill. Event 2, sent by a stop,
// makes the second half due again.
int TDDSDWaveData::NotifyStep(int TimeoutMs) {
  int e = events_.WaitAny(TimeoutMs);
  int pos = playPos_;
  if (e == 0) {
    // the play position passed the start: the second half has just been played
    if (pos <= half_ && secondHalfDue_) {
      DoUpdate(true);
      secondHalfDue_ = false;
    }
  } else if (e == 1) {
    if (pos >= half_ && !secondHalfDue_) {
      DoUpdate(false);
      secondHalfDue_ = true;
    }
  } else if (e == 2) {
    secondHalfDue_ = true;
  }
  return e;
}

void TDDSDWaveData::DoUpdate(bool SecondHalf) {
  if (!OnUpdate) return;
  if (SecondHalf)
    OnUpdate(this, channel_, half_, Bytes() - half_);
  else
    OnUpdate(this, channel_, 0, half_);
  ++refills_;
}

void TDDSDWaveData::Rewind() {
  playPos_ = 0;
  // This event refills only the second half, so the first must already hold its sound when play
  // starts.
  events_.Set(0);
}

void TDDSDWaveData::Stopped() { events_.Set(2); }

void TDDSDWaveData::AddTo(int32_t* Mix, int Frames) {
  std::lock_guard<std::mutex> g(bufferLock_);
  int pos = playPos_;
  const int bytes = Bytes();
  for (int f = 0; f < Frames; ++f) {
    const auto* s = reinterpret_cast<const int16_t*>(buffer_.data() + pos);
    Mix[2 * f] += s[0];
    Mix[2 * f + 1] += s[1];
    pos += 4;
    if (pos >= bytes) pos = 0;
    if (pos == half_ || pos == 0) {
      // the refill thread reads the position as soon as it wakes: it must see this one
      playPos_ = pos;
      events_.Set(pos == 0 ? 0 : 1);
    }
  }
  playPos_ = pos;
}

// --- channels ---

void TDDSDChannel::setWaveData(TDDSDWaveData* Wave) {
  if (!ddsd_ || !ddsd_->Initialized()) return;
  if (Wave && Wave == wave_) return;
  // Stopping while wave_ is still the old wave lets that wave get its stop event.
  Stop();
  ddsd_->LockOutput();
  wave_ = Wave;
  if (Wave) Wave->channel_ = index_;
  ddsd_->UnlockOutput();
}

void TDDSDChannel::Stop() {
  if (!ddsd_ || !ddsd_->Initialized()) return;
  ddsd_->LockOutput();
  bool was = playing_;
  playing_ = false;
  ddsd_->UnlockOutput();
  if (was && wave_) wave_->Stopped();
}

void TDDSDChannel::PlayLoop() {
  if (!ddsd_ || !ddsd_->Initialized() || !wave_) return;
  ddsd_->LockOutput();
  playing_ = true;
  // Done inside the lock, since a running AddTo would store its own position over the 0.
  wave_->Rewind();
  ddsd_->UnlockOutput();
}

// --- the component ---

TDDSD::TDDSD(int ChannelCount) : channels_(std::size_t(std::max(ChannelCount, 1))), mix_(2 * kMixFrames) {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    channels_[i].ddsd_ = this;
    channels_[i].index_ = int(i);
  }
}

TDDSD::~TDDSD() { Shutdown(); }

bool TDDSD::Initialize(std::unique_ptr<TSoundOutput> Output) {
  Shutdown();
  if (!Output || !Output->Open(this)) return false;
  output_ = std::move(Output);
  output_->Start();
  return true;
}

void TDDSD::Shutdown() {
  if (!output_) return;
  // Detaching needs output_ to exist still, as setWaveData returns at once without an output.
  for (TDDSDChannel& c : channels_) c.setWaveData(nullptr);
  // closing waits for a callback that is running; nothing reads our buffers after it
  output_->Close();
  output_.reset();
  effect_.reset();
  effectPlaying_ = false;
}

TDDSDChannel* TDDSD::GetChannel(int Index) {
  if (Index < 0 || Index >= ChannelCount()) {
    DebugLog(u8"チャンネル番号"_sj + std::to_string(Index) + u8"は無効です、0～"_sj +
             std::to_string(ChannelCount() - 1) + u8"の範囲で指定してください"_sj);
    return nullptr;
  }
  return &channels_[std::size_t(Index)];
}

void TDDSD::LockOutput() {
  if (output_) output_->Lock();
}
void TDDSD::UnlockOutput() {
  if (output_) output_->Unlock();
}

bool TDDSD::PlayEffect(const uint8_t* Wav, std::size_t Size, bool Loop) {
  if (!Initialized()) return false;
  auto e = std::make_unique<TEffect>();
  // Decoded before the lock is taken, so the device is not held up; a WAV that fails also ends the
  // current effect.
  if (!DecodeWav(Wav, Size, e->pcm)) {
    StopEffect();
    return false;
  }
  e->loop = Loop;
  LockOutput();
  effect_.swap(e);
  effectPlaying_ = !effect_->pcm.empty();
  UnlockOutput();
  return true;  // the old effect is freed here, outside the device's lock
}

void TDDSD::StopEffect() {
  std::unique_ptr<TEffect> old;
  LockOutput();
  old.swap(effect_);
  effectPlaying_ = false;
  UnlockOutput();
}

void TDDSD::Render(int16_t* Out, int Frames) {
  const uint32_t vol = masterVolume_;
  const int32_t volL = int32_t(vol & 0xFFFF), volR = int32_t(vol >> 16);
  while (Frames > 0) {
    // mix_ holds 1024 frames, so a request for 2500 is done as 1024, 1024 and 452.
    int n = std::min(Frames, kMixFrames);
    int32_t* m = mix_.data();
    std::fill(m, m + 2 * n, 0);
    for (TDDSDChannel& c : channels_)
      if (c.playing_ && c.wave_) c.wave_->AddTo(m, n);
    if (TEffect* e = effect_.get(); e && effectPlaying_) {
      for (int f = 0; f < n; ++f) {
        if (e->pos >= e->pcm.size()) {
          if (!e->loop || e->pcm.empty()) {
            effectPlaying_ = false;
            break;
          }
          e->pos = 0;
        }
        m[2 * f] += e->pcm[e->pos];
        m[2 * f + 1] += e->pcm[e->pos + 1];
        e->pos += 2;
      }
    }
    for (int f = 0; f < n; ++f) {
      // Clipping before scaling keeps the product within 32 bits: -32768 * 65535 is -2147450880.
      // With volL at 32768, a sum of 40000 becomes 32767, then 16383.
      Out[2 * f] = int16_t(std::clamp(m[2 * f], -32768, 32767) * volL / 65535);
      Out[2 * f + 1] = int16_t(std::clamp(m[2 * f + 1], -32768, 32767) * volR / 65535);
    }
    Out += 2 * n;
    Frames -= n;
  }
}
