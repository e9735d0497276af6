#pragma once
// An output that plays only when a test pumps it, for sample-exact checks.
#include <cstdint>
#include <cstring>
#include <mutex>

#include "sound/ddsd.h"

class TManualSink : public TSoundOutput {
 public:
  bool Open(TAudioRenderer* Renderer) override;
  void Start() override;
  void Close() override;
  void Lock() override { lock_.lock(); }
  void Unlock() override { lock_.unlock(); }
  // Renders Frames stereo frames as the device would; silence before Start.
  void Pump(int16_t* Out, int Frames);

 private:
  std::mutex lock_;
  TAudioRenderer* renderer_ = nullptr;
  bool started_ = false;
};

inline bool TManualSink::Open(TAudioRenderer* Renderer) {
  std::lock_guard<std::mutex> g(lock_);
  renderer_ = Renderer;
  started_ = false;
  return true;
}
inline void TManualSink::Start() {
  std::lock_guard<std::mutex> g(lock_);
  started_ = true;
}
inline void TManualSink::Close() {
  std::lock_guard<std::mutex> g(lock_);
  renderer_ = nullptr;
  started_ = false;
}
inline void TManualSink::Pump(int16_t* Out, int Frames) {
  std::lock_guard<std::mutex> g(lock_);
  if (renderer_ && started_)
    renderer_->Render(Out, Frames);
  else
    std::memset(Out, 0, std::size_t(Frames) * 4);
}
