#pragma once
// What the subsystems reach of the main form. The form itself lives in the
// application layer, above every subsystem; the screens and the strategy mode
// see it only through this base.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ModeForm.h"

class TStgBitmap;

constexpr uint32_t WM_SLGPHASE = 1034;  // WM_USER + 10
constexpr uint32_t WM_SLGSTEP = 1035;   // WM_USER + 11

class TMainFormBase : public TModeForm {
 public:
  explicit TMainFormBase(TPlatformWindow* Window);
  ~TMainFormBase() override;

  uint8_t TitleShown = 0;     // set by the title screen when it first shows its menu
  int32_t PlayerChoice = -1;  // the side chosen, 1 to 3, or -1 when cancelled

  void PostMessage(uint32_t Msg);
  // Cleared by a script's STOP: the game runs no further frame.
  uint8_t FrameTimerEnabled = 1;
  // Applies the configuration to the window and the sound.
  virtual void ApplyConfig() {}
  // The sound operations: effects and music by number, voices by name. Silent
  // here; the application's form plays them.
  virtual void PlayBGM(int Number) { PlayBGMEx(Number, true); }
  virtual void PlayBGMEx(int /*Number*/, bool /*Loop*/) {}
  virtual void PlaySE(int Number) { PlaySE(Number, false); }
  virtual void PlaySE(int /*Number*/, bool /*Loop*/) {}
  // An empty name stops the voice.
  virtual void PlayVoice(const std::string& /*Name*/, bool /*Loop*/) {}
  void StopVoice() { PlayVoice(std::string(), false); }
  // The voice stream's status: 2 while a voice plays once, 0 without sound.
  virtual int VoiceStatus() { return 0; }
  // The options screen changes the sound switches only while a sound device exists.
  virtual bool HasSoundDevice() const { return false; }
  // Handles the posted messages and input events that are waiting, without frames.
  virtual void ProcessMessages() = 0;
  // The strategy mode is gone: its waiting messages go with it.
  virtual void ForgetSlgMode(TMode* Mode) = 0;
};

extern TMainFormBase* MainForm;
// The 130 by 100 picture the strategy mode draws the save thumbnail into.
extern std::unique_ptr<TStgBitmap> SaveThumbnail;

// Handles the waiting window messages (long scans call it).
void AppProcessMessages();
