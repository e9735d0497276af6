/*
 * Decodes an Ogg Vorbis stream held in memory into 44.1 kHz 16-bit stereo blocks, with timed loop
 * jumps and volume fades. ReadNextBlock picks half of a double buffer and calls Read, which looks
 * for a loop point inside the block, has Decode fill the bytes before and after the jump, and then
 * applies the volume. Decode repeats DecodeRaw, which converts the source format. One recursive
 * mutex guards the decoder, because locked methods call one another; Play and Pause only set
 * flags, which Read tests again once it holds the lock.
 */
#include "sound/OggDataLib.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/DebugLog.h"
#include "platform/Sjis.h"

// The decoder sees only the Ogg data: positions are relative to the byte after
// the loop header, so seeking to 0 never lands inside the header.
struct TOggSourceCallbacks {
  // Follows fread: the result counts whole items, not bytes. The zero test also keeps the division
  // from failing.
  static size_t Read(void* ptr, size_t size, size_t count, void* src) {
    if (size == 0 || count == 0) return 0;
    auto* d = static_cast<TOggData*>(src);
    return d->source_->Read(ptr, size * count) / size;
  }
  // Start-relative offsets count from sourceBase_: with a base of 200, SEEK_SET 0 goes to byte
  // 200. A target before the base is refused with -1.
  static int Seek(void* src, ogg_int64_t offset, int whence) {
    auto* d = static_cast<TOggData*>(src);
    TMemoryStream& s = *d->source_;
    int64_t base = whence == SEEK_SET   ? int64_t(d->sourceBase_)
                   : whence == SEEK_CUR ? int64_t(s.Position())
                   : whence == SEEK_END ? int64_t(s.Size())
                                        : -1;
    if (base < 0) return -1;
    int64_t to = base + int32_t(offset);
    if (to < int64_t(d->sourceBase_)) return -1;
    s.SetPosition(std::size_t(to));
    return 0;
  }
  // The decoder calls this from ov_clear, and it is here that an opened stream's source is freed.
  static int Close(void* src) {
    auto* d = static_cast<TOggData*>(src);
    delete d->source_;
    d->source_ = nullptr;
    return 0;
  }
  static long Tell(void* src) {
    auto* d = static_cast<TOggData*>(src);
    return long(d->source_->Position() - d->sourceBase_);
  }
};

namespace {
constexpr ov_callbacks kCallbacks = {TOggSourceCallbacks::Read, TOggSourceCallbacks::Seek, TOggSourceCallbacks::Close,
                                     TOggSourceCallbacks::Tell};
const TVorbisFileFuncs kNoLibrary{};
// Turns 0 to 1 into 0 to 255, clamping first: 0.5 gives 127.5, which rounds to 128.
int ClampGain(double g) { return int(std::nearbyint(std::clamp(g, 0.0, 1.0) * 255)); }
}  // namespace

// The size is cut to a multiple of 8 so that each half of the block holds whole 4-byte stereo
// frames: 163840 bytes make two halves of 81920.
TOggData::TOggData(int BufferBytes, const TVorbisFileFuncs* Lib)
    : libOverride_(Lib), block_(std::size_t(std::max(BufferBytes, 0) & ~7)) {
  SetVolume(1.0);
  Close();
}

TOggData::~TOggData() { Close(); }

// With no library bound, the empty table has null functions. Open tests the first one it needs and
// fails, so opened_ stays false and the other calls are not reached.
const TVorbisFileFuncs& TOggData::lib() const {
  if (libOverride_) return *libOverride_;
  const TVorbisFileFuncs* bound = VorbisFile();
  return bound ? *bound : kNoLibrary;
}

// Without the marker the base stays at the current position and all loops are zero; a Count of 0
// is never above its counter, so none of them fires.
void TOggData::ReadLoopHeader(TMemoryStream& s) {
  loops_ = {};
  sourceBase_ = s.Position();
  if (s.Size() - s.Position() < std::size_t(kOggHeaderBytes)) return;
  const uint8_t* p = s.Memory() + s.Position();
  if (std::memcmp(p, "ALPHAOGG", 8) != 0) return;
  for (int k = 0; k < 16; ++k) {
    // Entries are 12 bytes long after the 8-byte marker, so entry 2 has its fields at 32, 36 and
    // 40. Copying bytewise avoids unaligned reads.
    std::memcpy(&loops_[k].JumpTo, p + 8 + 12 * k, 4);
    std::memcpy(&loops_[k].At, p + 12 + 12 * k, 4);
    std::memcpy(&loops_[k].Count, p + 16 + 12 * k, 4);
  }
  sourceBase_ += kOggHeaderBytes;
  s.SetPosition(sourceBase_);
}

bool TOggData::Open(std::unique_ptr<TMemoryStream> Stream) {
  if (!Stream) return false;
  Close();
  std::lock_guard<std::recursive_mutex> g(lock_);
  ReadLoopHeader(*Stream);
  const TVorbisFileFuncs& f = lib();
  // Both the source and the base must be in place before the open call, which already reads
  // through the callbacks.
  source_ = Stream.release();
  if (!f.ov_open_callbacks || f.ov_open_callbacks(this, &vf_, nullptr, 0, kCallbacks) < 0) {
    // A failed open does not call the close callback, so the source is freed by hand.
    delete source_;
    source_ = nullptr;
    vf_ = {};
    loops_ = {};
    DebugLog(u8"ファイルの読み込みに失敗"_sj);
    return false;
  }
  f.ov_comment(&vf_, -1);
  f.ov_pcm_total(&vf_, -1);
  if (vorbis_info* vi = f.ov_info(&vf_, -1)) {
    channels_ = vi->channels;
    rate_ = int(vi->rate);
  }
  // a negative total is the decoder's error code, not a length
  totalTime_ = float(std::max(f.ov_time_total(&vf_, -1), 0.0));
  opened_ = true;
  return true;
}

void TOggData::Close() {
  // Pausing before taking the lock lets a read that has not yet started decoding give up early.
  Pause();
  std::lock_guard<std::recursive_mutex> g(lock_);
  channels_ = rate_ = 0;
  totalTime_ = 0;
  // a stream opened again starts its loops afresh
  counters_ = {};
  blockOffset_ = 0;
  opened_ = false;
  if (source_) lib().ov_clear(&vf_);  // its close callback frees the source
  source_ = nullptr;
  std::fill(block_.begin(), block_.end(), 0);
  vf_ = {};
}

void TOggData::Play(bool ALoop) {
  loop_ = ALoop;
  playing_ = true;
}

void TOggData::Pause() {
  playing_ = false;
  loop_ = false;
}

void TOggData::Stop() {
  Pause();
  std::lock_guard<std::recursive_mutex> g(lock_);
  Seek(0);
  counters_ = {};
  // under the lock, so never while the mixer adds this block
  std::fill(block_.begin(), block_.end(), 0);
}

void TOggData::Seek(double Seconds) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (!opened_) return;
  // The clamp uses the length found at opening; if that was 0, each seek goes to the start.
  Seconds = std::clamp(Seconds, 0.0, double(totalTime_));
  if (lib().ov_seekable(&vf_)) lib().ov_time_seek(&vf_, Seconds);
}

double TOggData::GetTime() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return opened_ ? lib().ov_time_tell(&vf_) : 0;
}

bool TOggData::IsSeekable() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return opened_ && lib().ov_seekable(&vf_) != 0;
}

// A fade starts from the volume reached so far and moves one step per output frame: two seconds
// are spread over 88200 steps. Under a hundredth of a second it is set at once, which also avoids
// dividing by zero.
void TOggData::FadeVolume(double Volume, double Seconds) {
  Volume = std::clamp(Volume, 0.0, 2.0);
  auto target = int32_t(Volume * kOggUnityVolume);
  std::lock_guard<std::recursive_mutex> g(lock_);
  target_ = target;
  if (Seconds < 0.01) {
    cur_ = target;
    step_ = 0;
  } else {
    step_ = int32_t((double(target) - cur_) / (Seconds * 44100));
  }
}

void TOggData::SetMasterGain(double Gain) { masterGain_ = ClampGain(Gain); }
void TOggData::SetChannelGain(double Gain) { channelGain_ = ClampGain(Gain); }

// 0 is not opened, 1 paused, 2 playing once, 3 playing in a loop.
int TOggData::GetState() const {
  if (!opened_) return 0;
  if (!playing_) return 1;
  return loop_ ? 3 : 2;
}

int TOggData::ReadNextBlock() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  int half = int(block_.size() / 2);
  // Switches halves before reading, so the half delivered last stays intact during this read.
  // After Close the first block goes into the second half.
  blockOffset_ = blockOffset_ == 0 ? half : 0;
  return Read(block_.data() + blockOffset_, half);
}

int TOggData::Read(uint8_t* Buf, int Bytes) {
  stateAtRead_ = uint8_t(GetState());
  // Both volumes must be near zero: a fade-in starts silent too, but its target keeps it playing.
  if (GetVolume() < 0.01 && GetTargetVolume() < 0.01) Pause();
  if (!opened_ || !playing_) return 0;
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (!opened_ || !playing_) return 0;
  Bytes &= ~3;
  const TVorbisFileFuncs& f = lib();
  auto t = float(f.ov_time_tell(&vf_));
  float d = float(Bytes) / kOggBytesPerSecond;
  // a half-rate sound is cut on whole frames of its own
  int grain = rate_ == 22050 ? ~7 : ~3;
  int result = 0;
  bool fired = false;
  for (int i = 0; i < 16; ++i) {
    TOggLoop& l = loops_[i];
    // At most one jump is made per block. With t = 10.0 and d = 0.5, a loop at 10.2 fires; a Count
    // of -1 repeats without end, and 2 jumps twice before playing on.
    if (!fired && l.At >= t && t + d >= l.At && (l.Count == -1 || l.Count > counters_[i])) {
      fired = true;
      if (l.Count != -1) ++counters_[i];
      // Converts the time left into bytes and rounds down to whole frames: 1004 stays 1004 at
      // 44100 Hz but becomes 1000 at 22050 Hz, where one source frame fills 8 bytes.
      int n = int(std::nearbyint(double(l.At - t) * kOggBytesPerSecond)) & grain;
      n = std::clamp(n, 0, Bytes);
      int first = n > 0 ? Decode(Buf, n) : 0;
      if (first < 0) return first;
      if (!playing_) {
        // the data ended before the loop point: the rest of the block is silence too
        std::memset(Buf + n, 0, std::size_t(Bytes - n));
        result = first;
      } else {
        f.ov_time_seek(&vf_, l.JumpTo);
        int second = Decode(Buf + n, Bytes - n);
        if (second < 0) return second;
        result = first + second;
      }
    }
    // Once playback is past a loop point its count starts again, so an outer loop that jumps back
    // gets the inner repeats afresh.
    if (l.At < t) counters_[i] = 0;
  }
  if (!fired) result = Decode(Buf, Bytes);
  if (result < 0) return result;
  ApplyVolume(Buf, Bytes);
  return result;
}

void TOggData::ApplyVolume(uint8_t* Buf, int Bytes) {
  // Two full gains give 255 * 255 / 256 = 254, so the product stays just under unity.
  const int g0 = masterGain_ * channelGain_ / 256;
  int32_t cur = cur_, target = target_, step = step_;
  auto* s = reinterpret_cast<int16_t*>(Buf);
  if (step == 0) {
    // a steady volume, the usual case: one gain for the whole block
    const int g = (cur / 2822400) * g0 / 256;
    // Only a gain above 255 can push a sample out of range: 20000 at gain 508 would be 39687 and
    // is held at 32766.
    if (g > 255) {
      for (int i = 0, n = Bytes / 2; i < n; ++i) s[i] = int16_t(std::clamp(s[i] * g / 256, -32766, 32766));
    } else {
      for (int i = 0, n = Bytes / 2; i < n; ++i) s[i] = int16_t(s[i] * g / 256);
    }
    return;
  }
  for (int i = 0, frames = Bytes / 4; i < frames; ++i) {
    if (step != 0) {
      // Lands exactly on the target when less than a step remains: from 95 towards 100 in tens, it
      // goes to 100 and the fade ends.
      if (std::abs(int64_t(target) - cur) < std::abs(int64_t(step))) {
        cur = target;
        step = 0;
      }
      cur += step;
    }
    int g = (cur / 2822400) * g0 / 256;
    for (int c = 0; c < 2; ++c) {
      int v = s[2 * i + c] * g / 256;
      if (g > 255) v = std::clamp(v, -32766, 32766);
      s[2 * i + c] = int16_t(v);
    }
  }
  // Kept for the next block, which carries the fade on from here.
  cur_ = cur;
  step_ = step;
}

// Fills the whole request, since the decoder may return less than asked. The result counts decoded
// bytes only, not the silence added at the end; a negative one is an error, after Stop.
int TOggData::Decode(uint8_t* Buf, int Bytes) {
  int remaining = Bytes;
  uint8_t* p = Buf;
  bool rewound = false;
  while (remaining > 0) {
    int n = DecodeRaw(p, remaining);
    if (n < 0) {
      Stop();
      return n;
    }
    if (n == 0) {
      // A second empty read straight after rewinding ends the loop, as a sound without data would
      // otherwise spin here forever.
      if (loop_ && !rewound) {
        lib().ov_time_seek(&vf_, 0);
        rewound = true;
        continue;
      }
      // the end of the data, or a sound that gives nothing even from its start
      Pause();
      // Rewinds for the next Play. Stop would not do here: it clears the whole block, including
      // what was just decoded into it.
      lib().ov_time_seek(&vf_, 0);
      std::memset(p, 0, std::size_t(remaining));
      return Bytes - remaining;
    }
    rewound = false;
    p += n;
    remaining -= n;
  }
  return Bytes;
}

int TOggData::DecodeRaw(uint8_t* p, int remaining) {
  const TVorbisFileFuncs& f = lib();
  int bitstream = 0;
  auto read = [&](uint8_t* to, int bytes) {
    return int(f.ov_read(&vf_, reinterpret_cast<char*>(to), bytes, 0, 2, 1, &bitstream));
  };
  const auto* in = reinterpret_cast<const int16_t*>(scratch_.data());
  auto* out = reinterpret_cast<int16_t*>(p);
  // a damaged header may claim any rate: only these four are keyed
  const bool known = (rate_ == 44100 || rate_ == 22050) && (channels_ == 1 || channels_ == 2);
  // The key is the rate times ten plus the channels, so 22050 Hz mono is 220501. Other formats
  // return -1, which makes Decode stop the stream.
  switch (known ? rate_ * 10 + channels_ : 0) {
    case 441002:
      return read(p, remaining);
    case 441001: {
      int n = read(scratch_.data(), std::min(remaining / 2, 4096));
      for (int i = 0; i < n / 2; ++i) out[2 * i] = out[2 * i + 1] = in[i];
      return n > 0 ? 2 * n : n;
    }
    case 220502: {
      int n = read(scratch_.data(), std::min(remaining / 2, 4096));
      for (int i = 0; i < n / 4; ++i) {
        out[4 * i] = out[4 * i + 2] = in[2 * i];
        out[4 * i + 1] = out[4 * i + 3] = in[2 * i + 1];
      }
      return n > 0 ? 2 * n : n;
    }
    case 220501: {
      // Each 2-byte sample becomes 8 bytes, doubled for the rate and again for stereo, so a
      // quarter is read: 8192 bytes wanted need 2048. Zero and errors are passed on unscaled.
      int n = read(scratch_.data(), std::min(remaining / 4, 4096));
      for (int i = 0; i < n / 2; ++i) out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = out[4 * i + 3] = in[i];
      return n > 0 ? 4 * n : n;
    }
    default:
      return -1;
  }
}
