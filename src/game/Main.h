#pragma once
// The main form: start-up, shut-down, the frame's own work, the top-level
// flow and the global keys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/MainFormBase.h"
#include "platform/Window.h"

class TSLGMode;
class TStgMemoryStream;
class TDDSD;
class TSoundOutput;
class TSoundPlayerBase;
class TDebugWin;
class TDebugWinView;

class TMainForm : public TMainFormBase {
 public:
  explicit TMainForm(TPlatformWindow* Window);
  ~TMainForm() override;

  TSLGMode* SlgMode = nullptr;
  std::unique_ptr<TStgMemoryStream> SeStream;
  std::unique_ptr<TDDSD> DDSD1;
  // the music and voice player; only with a sound device
  std::unique_ptr<TSoundPlayerBase> SoundPlayer;
  uint8_t NoSound = 0;
  int32_t CurBgm = 0, CurSe = 0;
  std::string CurVoice;
  // Other windows' rectangles have no counterpart here: the list stays empty.
  std::vector<int32_t> WindowRects;
  uint32_t LastTick = 0;
  // The developer window ("-debug"): its commands, and its widgets when the program installed them.
  std::unique_ptr<TDebugWin> DebugWin;
  std::unique_ptr<TDebugWinView> DebugView;
  // Draws the developer window; it goes on drawing while the frame timer is off.
  void DrawDebugWin();

  // Runs start-up; false when the program must end at once.
  bool FormCreate(const std::vector<std::string>& Args);
  void FormDestroy();
  void FormShow();
  void FormPaint();
  void AppActivate();
  void ApplyConfig() override;

  using TMainFormBase::PlaySE;
  void PlaySE(int No, bool Loop) override;
  void PlayBGMEx(int No, bool Loop) override;
  void PlayVoice(const std::string& Name, bool Loop) override;
  int VoiceStatus() override;
  // Where the sound device's frames go: SDL's device (a test paces its own).
  virtual std::unique_ptr<TSoundOutput> MakeSoundOutput();
  // Left volume in the low 16 bits, right in the high 16.
  bool SetMasterVolume(uint32_t Volume);
  bool HasSoundDevice() const override { return NoSound == 0; }
  // Full screen at Width by Height, or back to the window while full screen is on.
  bool ToggleDisplayMode(int Width, int Height);
  void WMSlgPhase();
  void WMSlgStep();
  void FrameTick(TObject* Sender, int LagCount) override;
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  // The message loop: one posted message, else one input event, else a frame.
  enum class TPass { Message, Input, Frame, Idle };
  TPass ProcessOne();
  // Handles everything waiting, then runs frames until `frames` have run.
  void RunFrames(int frames);
  void ProcessMessages() override;
  // Runs until the window closes.
  void Run();
  void Close();
  bool Closed() const;

  void ForgetSlgMode(TMode* Mode) override;

 private:
  void StepRootFlow();
  void Dispatch(const TInputEvent& e);
  void HandlePosted(const TPostedMessage& m);
  void StartStrategyGame();
  bool created_ = false;
  uint32_t frameStart_ = 0;
};

// Sets DebugMode and AutoPlay from the command line: exactly one argument,
// compared case-sensitively.
void ParseCommandLine(const std::vector<std::string>& Args);
