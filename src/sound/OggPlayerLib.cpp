/*
 * Adds up to eight slotted Ogg streams into one 16-bit stereo block. FillNext flips halves and
 * calls Mix, which asks each stream for its next block, sums the samples and clips them. mixLock_
 * guards the slots and is taken before a stream's own lock. The slots are plain pointers the
 * player never deletes, so a stream must leave its slot before it is destroyed.
 */
#include "sound/OggPlayerLib.h"

#include <algorithm>
#include <cstring>

#include "sound/OggDataLib.h"

// Rounds the size down to a multiple of 8 so that both halves hold whole 4-byte frames: 1003
// becomes 1000, two halves of 500.
TOggPlayer::TOggPlayer(int BufferBytes, int ChannelCount)
    : channelCount_(std::clamp(ChannelCount, 0, kMaxChannels)), buffer_(std::size_t(std::max(BufferBytes, 0) & ~7)) {
  Reset();
}

TOggPlayer::~TOggPlayer() { Reset(); }

void TOggPlayer::Reset() {
  std::lock_guard<std::mutex> g(mixLock_);
  std::fill(std::begin(slots_), std::end(slots_), nullptr);
  std::fill(buffer_.begin(), buffer_.end(), 0);
}

void TOggPlayer::SetChannel(int Index, TOggData* Data) {
  if (Index < 0 || Index >= channelCount_) return;
  std::lock_guard<std::mutex> g(mixLock_);
  // A stream sits in one slot at most, or each mix would read two of its blocks.
  if (Data)
    for (int i = 0; i < channelCount_; ++i)
      if (slots_[i] == Data) slots_[i] = nullptr;
  slots_[Index] = Data;
}

// Only the game thread changes the slots, so it reads them without the lock.
TOggData* TOggPlayer::Channel(int Index) const { return Index >= 0 && Index < channelCount_ ? slots_[Index] : nullptr; }

void TOggPlayer::Play(int Index, bool Loop) {
  if (TOggData* d = Channel(Index)) d->Play(Loop);
}
void TOggPlayer::Stop(int Index) {
  if (TOggData* d = Channel(Index)) d->Stop();
}
void TOggPlayer::SetVolume(int Index, double Volume) {
  if (TOggData* d = Channel(Index)) d->SetVolume(Volume);
}
void TOggPlayer::SetChannelGain(int Index, double Gain) {
  if (TOggData* d = Channel(Index)) d->SetChannelGain(Gain);
}
void TOggPlayer::SetMasterGain(double Gain) {
  for (int i = 0; i < channelCount_; ++i)
    if (TOggData* d = slots_[i]) d->SetMasterGain(Gain);
}

int TOggPlayer::Mix(int16_t* Dest, int Bytes) {
  std::lock_guard<std::mutex> g(mixLock_);
  busy_ = true;
  // each source stays locked while it is added, so a stop cannot clear its block under us
  TOggData* sources[kMaxChannels];
  const int16_t* blocks[kMaxChannels];
  int count = 0;
  for (int i = 0; i < channelCount_; ++i) {
    TOggData* d = slots_[i];
    if (!d) continue;
    d->Lock();
    // A block is half the stream's own buffer, so a longer request would run past it.
    if (d->ReadNextBlock() > 0 && Bytes <= d->BufferBytes() / 2) {
      sources[count] = d;
      blocks[count++] = d->BlockPtr();
    } else {
      d->Unlock();
    }
  }
  const int samples = Bytes / 2 & ~1;
  if (count == 0) {
    std::memset(Dest, 0, std::size_t(samples) * 2);
  } else {
    for (int s = 0; s < samples; ++s) {
      int sum = 0;
      for (int k = 0; k < count; ++k) sum += blocks[k][s];
      // Held at the limit rather than wrapped: 30000 + 10000 gives 32767.
      Dest[s] = int16_t(std::clamp(sum, -32767, 32767));
    }
  }
  for (int k = 0; k < count; ++k) sources[k]->Unlock();
  busy_ = false;
  return Bytes;
}

void TOggPlayer::FillNext() {
  int half = int(buffer_.size() / 2);
  half_ = half_ == 0 ? half : 0;
  Mix(reinterpret_cast<int16_t*>(buffer_.data() + half_), half);
}
