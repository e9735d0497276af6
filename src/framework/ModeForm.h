#pragma once
// The window framework: owns the root mode and the compositor, runs the
// current mode and routes input to sprites and modes.
#include <cstdint>
#include <vector>

#include "framework/Compositor.h"
#include "framework/ModeTypes.h"

class TMode;
class TModeSprite;
class TPlatformWindow;

class TModeForm : public TObject {
 public:
  explicit TModeForm(TPlatformWindow* Window);
  ~TModeForm() override;

  TNotifyEvent OnFrame;
  TMode* RootMode = nullptr;
  TModeSprite* Captured = nullptr;
  TModeSprite* Hover = nullptr;
  TMode* Current = nullptr;
  int32_t MouseX = 0, MouseY = 0;
  uint8_t LeftDown = 0, RightDown = 0;
  int32_t PressX = 0, PressY = 0;
  TABmpSprite Screen;
  TModeSprite* HintSprite = nullptr;
  TPlatformWindow* Window = nullptr;

  virtual void FrameTick(TObject* Sender, int LagCount);
  virtual void HandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  virtual void HandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void HandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void HandleKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void HandleKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void HandleMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void HandleMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);

  void ResetInput();
  void PaintScreen();
  void UpdateHover();
  TModeSprite* SpriteAt() const;

  // The mode framework tells the form when the current mode changes.
  void SetCurrent(TMode* Mode);

  // Steps and handlers nest: a step that handles the waiting messages runs
  // handlers inside itself. A mode freed in any of them is deleted once the
  // outermost has returned, so no step runs on in a deleted mode.
  class TStep {
   public:
    explicit TStep(TModeForm& Form) : form_(Form) { ++form_.depth_; }
    ~TStep() {
      if (--form_.depth_ == 0) form_.DeleteFreedModes();
    }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;

   private:
    TModeForm& form_;
  };
  void DeferDelete(TMode* Mode) { freed_.push_back(Mode); }
  // A mode deleted by any other way leaves the queue.
  void ForgetFreed(TMode* Mode);
  // Deletes the freed modes unless a step is still running.
  void DeleteFreedModes();

 private:
  std::vector<TMode*> freed_;
  int depth_ = 0;
};
