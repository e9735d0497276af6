/*
 * Supplies the drawing helpers and base behaviour of dialogs that run as child modes over the
 * strategy map. An opener sets the result base and sub-code; the first timer call of an OK dialog
 * then builds its sprites in State 1 and leaves it waiting in State 2. HandBack writes the result
 * into the parent mode and sets State 99, in which the timer frees the dialog. Buttons and keys
 * act through CanPress, so a dialog that is unbuilt or closing does not answer them.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "framework/DrawHelpers.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "platform/Sjis.h"
#include "platform/Window.h"
#include "strategy/MsgDlg.h"

// Old value, arrow, new value and bracketed difference stand at fixed offsets from X. A change
// from 12 to 15 draws 12, the arrow, 15 and then 3 in brackets; a loss carries its minus sign, a
// gain has no plus.
void DrawStatChange(TABitmap& Dest, const TFont& Font, int X, int Y, int NewValue, int OldValue,
                    const TABitmap& Strip) {
  char num[16];
  auto field = [&](int x, long long v) {
    std::snprintf(num, sizeof num, "%3lld", v);
    DrawDigits(Dest, x, Y, Strip, num);
  };
  field(X, OldValue);
  DrawTextSolid(Dest, X + 32, Y, Font, u8"⇒"_sj);
  field(X + 48, NewValue);
  // the strips hold no brackets: they are text, like the arrow
  DrawTextSolid(Dest, X + 80, Y, Font, "(");
  // Subtracted in 64 bits, since the difference of two ints may not fit an int.
  field(X + 92, static_cast<long long>(NewValue) - OldValue);
  DrawTextSolid(Dest, X + 124, Y, Font, ")");
}

TFont DialogFont(int Height, TColor Colour) {
  TFont font;
  font.Height = Height;
  font.Color = Colour;
  return font;
}

// Format must take exactly one int; text beyond 23 characters is cut off.
void DrawNumber(TABitmap& Dest, int X, int Y, const char* Format, int32_t Value, const TABitmap& Strip) {
  char text[24];
  std::snprintf(text, sizeof text, Format, Value);
  DrawDigits(Dest, X, Y, Strip, text);
}

TSLGDialog::TSLGDialog(TMode* AOwner) : TMode(AOwner) {
  State = 1;
  if (Screen) Screen->Animating = 0;
}

TSLGDialog::~TSLGDialog() {
  // the map under the dialog is drawn again whole, unless the window shows
  // it already; the map itself is as it was
  if (Screen) Screen->Dirty.RaiseFor();
}

// Depth 99 puts it just below dialog pictures at 100, and opacity 128 of 255 lets about half of
// the map through.
void TSLGDialog::AddDimmer() { AddPicture("pic00000.jpg", 0, 0, 99, false)->Opacity = 128; }

TModeSprite* TSLGDialog::AddPicture(std::string_view Name, int X, int Y, int Z, bool Keyed) {
  return AddSprite(new TModeSprite, Images.AddImage(Name), X, Y, Z, 255, Keyed, true);
}

// Only the places the labels already hold are refilled, so other sprites keep theirs. Labels A, B,
// C at places 2, 5 and 7 become C, B, A there.
void TSLGDialog::LayEachLabelOverTheNext(std::span<TModeSprite* const> Labels) {
  std::vector<TModeSprite*> labels;
  for (TModeSprite* label : Labels)
    if (label && std::find(Sprites.begin(), Sprites.end(), label) != Sprites.end()) labels.push_back(label);
  // the places the labels hold among the sprites take them in reverse
  std::size_t next = labels.size();
  for (TModeSprite*& sprite : Sprites)
    if (next > 0 && std::find(labels.begin(), labels.end(), sprite) != labels.end()) sprite = labels[--next];
}

// LoadImage returns the index of the first of four successive cells; the others are reached by
// adding 1 to 3.
TButtonSprite* AddFourCellButton(TMode& Owner, std::string_view Name, int X, int Y, int Z, bool Keyed) {
  int first = Owner.LoadImage(Name, 4, 1);
  auto* b = new TButtonSprite;
  Owner.AddSpriteBmp(b, Owner.Images.GetImage(first), X, Y, Z, 255, Keyed, true);
  b->NormalImage = Owner.Images.GetImage(first);
  b->HoverImage = Owner.Images.GetImage(first + 1);
  b->PressedImage = Owner.Images.GetImage(first + 2);
  b->DisabledImage = Owner.Images.GetImage(first + 3);
  b->HoverEffect = 1;
  return b;
}

TButtonSprite* TSLGDialog::AddButton(std::string_view Name, int X, int Y, int Z, bool Keyed, TNotifyEvent OnClick) {
  TButtonSprite* b = AddFourCellButton(*this, Name, X, Y, Z, Keyed);
  b->OnClick = std::move(OnClick);
  return b;
}

void TSLGDialog::PlacePointer(int X, int Y) {
  if (!Form || !Form->Window) return;
  Form->Window->WarpMouseFromFrame(X, Y - CaptionHeight * (ConfigData.FullScreen ? 1 : 0));
}

bool TSLGDialog::CapsLockOn() const { return Form && Form->Window && Form->Window->CapsLockOn(); }

bool TSLGDialog::CanPress(const TButtonSprite* Ok) const { return State == 2 && Ok && Ok->Enabled; }

void TSLGDialog::PlaySE(int No) {
  if (MainForm) MainForm->PlaySE(No);
}

void TSLGDialog::HandBack(int32_t Extra) {
  if (ParentMode) ParentMode->Result = ResultBase + SubCode + Extra;
  // Set even without a parent, so the dialog closes in any case.
  State = 99;
}

void TOkDialog::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TSLGDialog::KeyDown(Sender, Key, Shift);
  if (Key == vk::Space && CanPress(OkButton)) OkClick();
}

void TOkDialog::SpriteRightClick(TModeSprite*) {}

void TOkDialog::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  // Tested before the build step, so a dialog is not pressed in the call that builds it. If
  // OkClick sets State 99, this same call frees the dialog.
  if (CapsLockOn() && CanPress(OkButton)) OkClick();
  if (State == 1) {
    BuildDialog();
    State = 2;
  } else if (State == 99) {
    Free();
  }
}
