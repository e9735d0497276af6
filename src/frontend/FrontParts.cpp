/*
 * Shared pieces for the front-end screens: helpers that put buttons and pictures on a mode, move
 * the pointer or pass sounds on to the main form, and the frame handler that takes a TFrontScreen
 * from building to being freed. A handler ends a screen by setting State to 99, and a later frame
 * frees it.
 */
#include "frontend/FrontParts.h"

#include "framework/ButtonSprite.h"
#include "framework/ConfigFile.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/Mode.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/Window.h"

TButtonSprite* AddCellButton(TMode& Owner, int First, int X, int Y, int Z, bool Keyed, bool Hover) {
  auto* b = new TButtonSprite;
  Owner.AddSpriteBmp(b, Owner.Images.GetImage(First), X, Y, Z, 255, Keyed, true);
  b->ImageIndex = First;
  b->NormalImage = Owner.Images.GetImage(First);
  b->HoverImage = Hover ? Owner.Images.GetImage(First + 1) : nullptr;
  b->PressedImage = Owner.Images.GetImage(First + 2);
  b->DisabledImage = Owner.Images.GetImage(First + 3);
  b->HoverEffect = Hover ? 1 : 0;
  return b;
}

TButtonSprite* AddSheetButton(TMode& Owner, std::string_view Sheet, int X, int Y, int Z, bool Keyed, bool Hover) {
  return AddCellButton(Owner, Owner.LoadImage(Sheet, 4, 1), X, Y, Z, Keyed, Hover);
}

TModeSprite* AddOwnPicture(TMode& Owner, std::string_view Name, int X, int Y, int Z, bool Keyed) {
  return Owner.AddSprite(new TModeSprite, Owner.Images.AddImage(Name), X, Y, Z, 255, Keyed, true);
}

void PlacePointer(TMode& Mode, int X, int Y) {
  if (!Mode.Form || !Mode.Form->Window) return;
  Mode.Form->Window->WarpMouseFromFrame(X, Y - CaptionHeight * (ConfigData.FullScreen ? 1 : 0));
}

void FrontPlaySE(int Number) {
  if (MainForm) MainForm->PlaySE(Number);
}

void FrontPlayBGM(int Number) {
  if (MainForm) MainForm->PlayBGM(Number);
}

// Build waits for the first frame, so values set on a new screen before then are already in place
// when it lays itself out. Free comes last because nothing here may touch the screen afterwards.
void TFrontScreen::DoTimer(TObject* Sender, int LagCount) {
  TMode::DoTimer(Sender, LagCount);
  if (State == 1) {
    Build();
    State = 2;
  } else if (State == 99) {
    Free();
  }
}
