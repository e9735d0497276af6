/*
 * Runs the options dialog: Build lays out switches, arrows and knobs, and their handlers write
 * straight into ConfigData and redraw from it. Arrow clicks change the value first and let
 * PlaceKnobs move the knob, while a drag moves the knob first and derives the value from its
 * position. OK and a right click act only in State 2 and both end in Close, which saves, applies
 * and sets State to 99. As ConfigData already holds each change, there is no way out that discards
 * them.
 */
#include "frontend/ConfigMode.h"

#include <algorithm>

#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "frontend/FrontParts.h"
#include "platform/NumRules.h"

namespace {
constexpr int kDialogX = 235, kDialogY = 80;
// switch tags are the ConfigData index + 1
constexpr struct { int Tag, Y; } kSwitches[] = {{1, 30}, {2, 60}, {3, 90}, {6, 180}, {7, 210}, {8, 240}, {9, 270}};

// Reads ConfigData as a row of 32-bit fields, tag 1 being the first. The order of its fields must
// therefore match the tags in kSwitches.
int32_t& ConfigValue(int tag) { return reinterpret_cast<int32_t*>(&ConfigData)[tag - 1]; }
bool SoundSwitch(int tag) { return tag >= 1 && tag <= 3; }
}  // namespace

// For value 5 of 10 on a track from 100 to 201, 0.5 x 101 = 50.5 rounds to the even 50, so the
// knob stands at 150. Max must not be 0.
int32_t KnobXForValue(int32_t Value, int32_t Max, int32_t MinX, int32_t MaxX) {
  return MinX + static_cast<int32_t>(Round(static_cast<double>(Value) / Max * (MaxX - MinX)));
}

int32_t ValueForKnobX(int32_t X, int32_t Max, int32_t MinX, int32_t MaxX) {
  // A track without length would divide by zero.
  if (MaxX <= MinX) return 0;
  return static_cast<int32_t>(Round(static_cast<double>(Max) * (X - MinX) / (MaxX - MinX)));
}

TConfigMode::TConfigMode(TMode* AOwner) : TFrontScreen(AOwner) {
  State = 1;
  Name = "ConfigMode";
  // Kept so that Close can tell whether the music switch ended up different.
  BgmAtCreate = ConfigData.BgmOn;
}

TConfigMode::~TConfigMode() {
  if (Screen) Screen->Dirty = 1;
}

void TConfigMode::Build() {
  AddOwnPicture(*this, "Pic00000.jpg", 0, 0, 0, false)->Opacity = 128;
  Dialog = AddOwnPicture(*this, "Dlg_Config.jpg", kDialogX, kDialogY, 1, false);
  OnFirst = LoadImage("Btn_Cfg01.jpg", 4, 1);
  OffFirst = LoadImage("Btn_Cfg00.jpg", 4, 1);
  for (const auto& s : kSwitches) {
    // The button starts with the "off" cells; ShowSwitch below sets the pictures that fit the
    // stored value.
    TButtonSprite* b = AddCellButton(*this, OffFirst, kDialogX + 236, kDialogY + s.Y, 6, true, false);
    b->Tag = s.Tag;
    b->OnClick = [this](TObject* sender) { ToggleClick(sender); };
    ShowSwitch(b, ConfigValue(s.Tag));
    Switches[static_cast<std::size_t>(s.Tag - 1)] = b;
  }
  auto arrow = [this](const char* sheet, int x, int y, void (TConfigMode::*click)()) {
    TButtonSprite* b = AddSheetButton(*this, sheet, kDialogX + x, kDialogY + y, 6, true, false);
    b->OnClick = [this, click](TObject*) { (this->*click)(); };
    return b;
  };
  VolumeLeft = arrow("ScBtn_Lf.png", 176, 121, &TConfigMode::VolumeDownClick);
  VolumeRight = arrow("ScBtn_Rt.png", 296, 121, &TConfigMode::VolumeUpClick);
  SpeedLeft = arrow("ScBtn_Lf.png", 176, 151, &TConfigMode::SpeedDownClick);
  SpeedRight = arrow("ScBtn_Rt.png", 296, 151, &TConfigMode::SpeedUpClick);
  const int knob = LoadImage("ScBtn_HSlider.png", 4, 1);
  // Only a starting place; PlaceKnobs moves both knobs once the track is known.
  VolumeKnob = AddCellButton(*this, knob, VolumeLeft->X, kDialogY + 126, 6, true, false);
  SpeedKnob = AddCellButton(*this, knob, SpeedLeft->X, kDialogY + 156, 6, true, false);
  // a press starts the drag; the release fires the press again, and the mode's
  // mouse-up ends it after that
  VolumeKnob->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int) {
    VolumeDragging = 1;
    LastMouseX = X;
  };
  SpeedKnob->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int) {
    SpeedDragging = 1;
    LastMouseX = X;
  };
  // The track runs from the right edge of the left arrow to where the knob touches the right
  // arrow. With the arrows at 411 and 531, an arrow width of 20 and a knob width of 10, it is 431
  // to 521. The speed row has the same offsets and shares these limits. A missing picture counts
  // as width 0.
  const int leftW = VolumeLeft->Image ? VolumeLeft->Image->Width() : 0;
  const int knobW = VolumeKnob->Image ? VolumeKnob->Image->Width() : 0;
  KnobMinX = VolumeLeft->X + leftW;
  KnobMaxX = VolumeRight->X - knobW;
  PlaceKnobs();
  OkButton = AddSheetButton(*this, "Btn_Cfg_Ok.jpg", kDialogX + 85, kDialogY + 306, 2, false, true);
  OkButton->OnClick = [this](TObject*) { OkClick(); };
}

void TConfigMode::ShowSwitch(TButtonSprite* b, int32_t Value) {
  // The four cells of a sheet have consecutive image numbers: the first is the normal look, +2 the
  // pressed and +3 the disabled one. Any value other than 0 shows as on.
  const int first = Value != 0 ? OnFirst : OffFirst;
  b->NormalImage = Images.GetImage(first);
  b->PressedImage = Images.GetImage(first + 2);
  b->DisabledImage = Images.GetImage(first + 3);
  b->ImageIndex = first;
  b->SetImage(b->NormalImage);
  if (Screen) Screen->Dirty = 1;
}

void TConfigMode::PlaceKnobs() {
  // a value from a foreign file still puts its knob on the track
  auto place = [this](TButtonSprite* knob, int32_t value, int32_t max) {
    // std::clamp needs a lower limit that is not above the upper one, and KnobMaxX can fall below
    // KnobMinX when the pictures leave no room. Only the knob is limited here; the value in
    // ConfigData stays as it is.
    if (knob)
      knob->SetX(std::clamp(KnobXForValue(value, max, KnobMinX, KnobMaxX), KnobMinX, std::max(KnobMinX, KnobMaxX)));
  };
  place(VolumeKnob, ConfigData.Volume, kVolumeMax);
  place(SpeedKnob, ConfigData.TextSpeed, kTextSpeedMax);
  if (Screen) Screen->Dirty = 1;
}

void TConfigMode::ToggleClick(TObject* Sender) {
  auto* b = static_cast<TButtonSprite*>(Sender);
  const int tag = b->Tag;
  // Without a sound device the click changes neither the value nor the picture.
  if (SoundSwitch(tag) && !(MainForm && MainForm->HasSoundDevice())) return;
  // A reference, so the assignment below changes ConfigData itself. 0 and 1 swap; a negative value
  // can leave a remainder of -1, as -2 does, and the max turns that into 0.
  int32_t& v = ConfigValue(tag);
  // in 64 bits: a value read from a foreign file cannot overflow
  v = std::max<int32_t>(0, static_cast<int32_t>((int64_t(v) + 1) % 2));
  ShowSwitch(b, v);
}

// The value stops at the ends instead of passing them: 500 goes down to 0, and from 65535 the
// first step gives 64535.
void TConfigMode::VolumeDownClick() {
  ConfigData.Volume =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t(ConfigData.Volume) - kVolumeStep, 0, kVolumeMax));
  PlaceKnobs();
}

void TConfigMode::VolumeUpClick() {
  // in 64 bits: a value read from a foreign file cannot overflow
  ConfigData.Volume =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t(ConfigData.Volume) + kVolumeStep, 0, kVolumeMax));
  PlaceKnobs();
}

void TConfigMode::SpeedDownClick() {
  ConfigData.TextSpeed = static_cast<int32_t>(std::clamp<int64_t>(int64_t(ConfigData.TextSpeed) - 1, 0, kTextSpeedMax));
  PlaceKnobs();
}

void TConfigMode::SpeedUpClick() {
  ConfigData.TextSpeed = static_cast<int32_t>(std::clamp<int64_t>(int64_t(ConfigData.TextSpeed) + 1, 0, kTextSpeedMax));
  PlaceKnobs();
}

// The knob moves by the distance since the last event: at 440, with the mouse going from 445 to
// 450, it lands on 445. PlaceKnobs is not used, as it would snap the knob to the rounded value: on
// a track of 90 pixels a text speed step is 9 wide, so a move of one pixel would be undone each
// time.
void TConfigMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  TButtonSprite* knob = VolumeDragging ? VolumeKnob : SpeedDragging ? SpeedKnob : nullptr;
  if (knob) {
    const int32_t x = std::clamp(knob->X + X - LastMouseX, KnobMinX, std::max(KnobMinX, KnobMaxX));
    LastMouseX = X;
    knob->SetX(x);
    if (knob == VolumeKnob)
      ConfigData.Volume = ValueForKnobX(x, kVolumeMax, KnobMinX, KnobMaxX);
    else
      ConfigData.TextSpeed = ValueForKnobX(x, kTextSpeedMax, KnobMinX, KnobMaxX);
    if (Screen) Screen->Dirty = 1;
  }
  TMode::MouseMove(Sender, Shift, X, Y);
}

void TConfigMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Only the left button ends a drag, and it clears both flags whichever knob was held.
  if (Button == mbLeft) VolumeDragging = SpeedDragging = 0;
  TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TConfigMode::OkClick() {
  // Close sets State to 99, so a further click does not save again.
  if (State != 2) return;
  FrontPlaySE(102);
  Close();
}

void TConfigMode::SpriteRightClick(TModeSprite* Sprite) {
  TMode::SpriteRightClick(Sprite);
  if (State == 2) Close();
}

void TConfigMode::Close() {
  // Compares with the value at creation, so switching the music off and on again counts as no
  // change.
  BgmSettingChanged = ConfigData.BgmOn != BgmAtCreate ? 1 : 0;
  if (ParentMode) ParentMode->Result = frontres::kClosed;
  SaveConfig();
  if (MainForm) MainForm->ApplyConfig();
  State = 99;
}
