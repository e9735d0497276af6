/*
 * Connects a TAudioRenderer to SDL's audio device. Open leaves the device paused, so rendering
 * starts with Pause(false); the renderer is kept as a bare pointer and must live until Close.
 */
#include "platform/Audio.h"

#include <SDL.h>

namespace {
void Callback(void* user, Uint8* stream, int len) {
  // SDL counts bytes; a stereo frame is two 16-bit samples, so 4096 bytes are 1024 frames.
  static_cast<TAudioRenderer*>(user)->Render(reinterpret_cast<int16_t*>(stream), len / 4);
}
}  // namespace

bool TAudioDevice::Open(TAudioRenderer* Renderer) {
  // Reopening releases the earlier device first, so its handle is not lost.
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = Renderer;
  // SDL converts to whatever the device wants; we always hand it this format
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  return device_ != 0;
}

void TAudioDevice::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
}

void TAudioDevice::Pause(bool Paused) {
  if (device_) SDL_PauseAudioDevice(device_, Paused ? 1 : 0);
}
void TAudioDevice::Lock() {
  if (device_) SDL_LockAudioDevice(device_);
}
void TAudioDevice::Unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}
