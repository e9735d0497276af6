#pragma once
// The sound device: 44100 Hz, 16-bit stereo, fed by a renderer that SDL's
// audio thread calls for every chunk it plays.
#include <cstdint>

class TAudioRenderer {
 public:
  virtual ~TAudioRenderer() = default;
  // Fills Frames stereo frames; runs on the device's thread, so it only copies.
  virtual void Render(int16_t* Out, int Frames) = 0;
};

class TAudioDevice {
 public:
  TAudioDevice() = default;
  ~TAudioDevice() { Close(); }
  TAudioDevice(const TAudioDevice&) = delete;
  TAudioDevice& operator=(const TAudioDevice&) = delete;

  // Opens the default device, paused; false when there is none.
  bool Open(TAudioRenderer* Renderer);
  void Close();
  void Pause(bool Paused);
  // Keeps the renderer from running while the game thread changes what it reads.
  void Lock();
  void Unlock();
  bool IsOpen() const { return device_ != 0; }

 private:
  uint32_t device_ = 0;
};
