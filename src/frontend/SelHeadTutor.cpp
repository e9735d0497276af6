/*
 * Shows three picture buttons and replaces the background with the picture numbered like the
 * button under the mouse. A click and a right click both act only while State is 2, and both move
 * it to 99 after setting the main form's PlayerChoice, so a second press changes nothing.
 */
#include "frontend/SelHeadTutor.h"

#include <string>

#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/MainFormBase.h"
#include "frontend/FrontParts.h"

namespace {
// Numbered("PlSelBG0", 2) gives "PlSelBG02.jpg": the zero belongs to the stem, so k has to stay a
// single digit.
std::string Numbered(const char* stem, int k) { return stem + std::to_string(k) + ".jpg"; }
constexpr int kButtonX[3] = {34, 91, 148};
constexpr int kButtonY = 543;
}  // namespace

TSelHeadTutorMode::TSelHeadTutorMode(TMode* AOwner) : TFrontScreen(AOwner) {
  State = 1;
  Name = "SelHeadTutor";
  Choice = 1;
}

TSelHeadTutorMode::~TSelHeadTutorMode() {
  if (Screen) Screen->AlwaysRedraw = 0;
}

void TSelHeadTutorMode::Build() {
  Background = AddOwnPicture(*this, "PlSelBG01.jpg", 0, 0, 100, false);
  for (int k = 1; k <= 3; ++k) {
    TButtonSprite* b = AddSheetButton(*this, Numbered("PlSelBtn0", k), kButtonX[k - 1], kButtonY, 103, false, true);
    b->Tag = k;
    b->OnMouseEnter = [this](TObject* s) { ChoiceMouseEnter(s); };
    b->OnMouseLeave = [this](TObject* s) { ChoiceMouseLeave(s); };
    b->OnClick = [this](TObject* s) { ChoiceClick(s); };
    Buttons[static_cast<std::size_t>(k - 1)] = b;
  }
  PlacePointer(*this, 70, 590);
}

void TSelHeadTutorMode::ChoiceMouseEnter(TObject* Sender) {
  const int tag = static_cast<TModeSprite*>(Sender)->Tag;
  if (tag < 1 || tag > 3 || !Background) return;
  // the preview stays when the mouse leaves
  ReloadSprite(Background, Numbered("PlSelBG0", tag), 0, 0, 100, 255, false, true);
}

void TSelHeadTutorMode::ChoiceMouseLeave(TObject*) {
  // Sender is ignored and all three buttons are checked: one still showing its pressed picture
  // goes back to the hover picture if it is the current Choice, else to the normal one.
  for (TButtonSprite* b : Buttons)
    if (b && b->Image == b->PressedImage) b->SetImage(b->Tag == Choice ? b->HoverImage : b->NormalImage);
}

void TSelHeadTutorMode::ChoiceClick(TObject* Sender) {
  if (State != 2) return;
  Choice = static_cast<TModeSprite*>(Sender)->Tag;
  if (MainForm) MainForm->PlayerChoice = Choice;
  FrontPlaySE(102);
  State = 99;
}

void TSelHeadTutorMode::SpriteRightClick(TModeSprite* Sprite) {
  TMode::SpriteRightClick(Sprite);
  if (State != 2) return;
  if (MainForm) MainForm->PlayerChoice = -1;
  State = 99;
}
