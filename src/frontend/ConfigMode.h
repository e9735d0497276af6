#pragma once
// The options screen: switches over ConfigData (voice, music and effects only
// with a sound device; voice wait, visual effects, full screen, skipping seen
// scenes), the master volume and the text speed as knobs between arrows.
// Every change lands in ConfigData at once; closing saves and applies them.
#include <array>
#include <cstdint>

#include "framework/ConfigFile.h"
#include "frontend/FrontParts.h"

class TButtonSprite;
class TModeSprite;

constexpr int32_t kVolumeStep = 1000;

// Where a knob stands for a value: Min + Round(Value / Max x (MaxX - MinX)),
// halves to even.
int32_t KnobXForValue(int32_t Value, int32_t Max, int32_t MinX, int32_t MaxX);
// The value a knob at X gives: Round(Max x (X - MinX) / (MaxX - MinX)).
int32_t ValueForKnobX(int32_t X, int32_t Max, int32_t MinX, int32_t MaxX);

class TConfigMode : public TFrontScreen {
 public:
  explicit TConfigMode(TMode* AOwner);
  ~TConfigMode() override;
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void SpriteRightClick(TModeSprite* Sprite) override;

  void ToggleClick(TObject* Sender);
  void VolumeDownClick();
  void VolumeUpClick();
  void SpeedDownClick();
  void SpeedUpClick();
  void OkClick();

  int32_t BgmAtCreate = 0;
  TModeSprite* Dialog = nullptr;
  TButtonSprite* VolumeKnob = nullptr;
  TButtonSprite* SpeedKnob = nullptr;
  TButtonSprite* VolumeLeft = nullptr;
  TButtonSprite* VolumeRight = nullptr;
  TButtonSprite* SpeedLeft = nullptr;
  TButtonSprite* SpeedRight = nullptr;
  TButtonSprite* OkButton = nullptr;
  std::array<TButtonSprite*, 9> Switches = {};  // by tag - 1; none for tags 4 and 5
  uint8_t VolumeDragging = 0, SpeedDragging = 0;
  int32_t LastMouseX = 0;
  int32_t KnobMinX = 0, KnobMaxX = 0;
  int OnFirst = 0, OffFirst = 0;

 protected:
  void Build() override;

 private:
  void ShowSwitch(TButtonSprite* Switch, int32_t Value);
  void PlaceKnobs();
  void Close();
};
