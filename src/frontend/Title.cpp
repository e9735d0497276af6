/*
 * Runs as a state machine stepped by DoTimer: 1 builds the sprites, 13 loads a pair of pictures, 3
 * waits for the background's fade, 11 holds, 12 cross-fades, and then 13 comes round again or 4
 * brings up the menu. AfterFade tells state 3 where to go, so it is set in the same tick that
 * enters 3. Clicks are answered in 2 and 3. A child screen parks the machine in -1 until Result
 * says how it ended, and 99 frees the mode.
 */
#include "frontend/Title.h"

#include "framework/ABitmap.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "frontend/ConfigMode.h"
#include "frontend/FrontParts.h"
#include "frontend/Gallery.h"
#include "frontend/SaveLoad.h"
#include "platform/Tick.h"
#include "rules/records/ScriptRecords.h"

const std::array<TLogoRow, 4> LogoTable = {{
    {"qzlogo.jpg", 500},
    {"pic00099.jpg", 500},
    {"pic99998.jpg", 100},
    {"title.jpg", 500},
}};

namespace {
constexpr const char* kTitlePicture = "title.jpg";
constexpr int kButtonX = 600, kButtonY = 354, kButtonStep = 40;
constexpr uint32_t kStepMs = 50;
}  // namespace

TTitleMode::TTitleMode(TMode* AOwner) : TMode(AOwner) {
  State = 1;
  Name = "TitleMode";
  // With the constant redraw off, a change to the picture has to set Dirty, as DoTimer and KeyDown
  // do.
  if (Screen) Screen->AlwaysRedraw = 0;
}

void TTitleMode::BuildScreen() {
  Background = AddOwnPicture(*this, LogoTable[0].Picture, 0, 0, 0, false);
  Background->Opacity = 0;
  Background->FadeTo(0, 255, 1000);
  auto second = std::make_unique<TStgBitmap>();
  second->LoadFromStg(LogoTable[1].Picture);
  SecondPicture = second.get();
  // Images takes ownership here; SecondPicture stays a plain pointer to the same bitmap.
  Images.Append(std::move(second));
  const int first = LoadImage("ttlbtn.png", 4, 5);
  for (int k = 1; k <= 5; ++k) {
    // Each button takes four cells of the sheet: button 3 starts at first + 8 and stands at y 354
    // + 80 = 434.
    TButtonSprite* b = AddCellButton(*this, first + 4 * (k - 1), kButtonX, kButtonY + kButtonStep * (k - 1),
                                     k == 1 ? 1 : 2, true, true);
    b->Opacity = 0;
    b->Tag = k;
    Buttons[static_cast<std::size_t>(k - 1)] = b;
  }
  const TABitmap* img = Buttons[0]->Image;
  const int w = img ? img->Width() : 0, h = img ? img->Height() : 0;
  PlacePointer(*this, kButtonX + w / 2, kButtonY + h);
}

void TTitleMode::ShowMenu() {
  FrontPlayBGM(1);
  FrontPlaySE(0);
  for (TButtonSprite* b : Buttons) {
    b->SetVisible(true);
    b->FadeTo(0, 255, 500);
    b->OnClick = [this](TObject* Sender) { MenuButtonClick(Sender); };
  }
  if (MainForm) MainForm->TitleShown = 1;
  // State 3 passes on to 2 at the next tick, unless the opening fade is still running, as it is on
  // a later visit.
  AfterFade = 2;
  State = 3;
}

void TTitleMode::DoTimer(TObject* Sender, int LagCount) {
  TMode::DoTimer(Sender, LagCount);
  const uint32_t now = GetTickCount();
  switch (State) {
    case 1:
      if (Screen) Screen->Enabled = 0;
      BuildScreen();
      LogoIndex = 0;
      State = 13;
      break;
    case 13: {
      if (Screen) Screen->Enabled = 1;
      auto* bg = static_cast<TStgBitmap*>(Background->Image);
      if (MainForm && MainForm->TitleShown) {
        // a later visit shows the title at once, without the logos
        bg->LoadFromStg(kTitlePicture);
        State = 4;
      } else {
        const auto i = static_cast<std::size_t>(LogoIndex);
        bg->LoadFromStg(LogoTable[i].Picture);
        if (i + 1 < LogoTable.size()) SecondPicture->LoadFromStg(LogoTable[i + 1].Picture);
        State = 3;
      }
      AfterFade = 11;
      if (Screen) Screen->Dirty = 1;
      break;
    }
    case 3:
      if (Screen) Screen->Dirty = 1;
      if (Background->Fading) break;
      if (AfterFade == 2) {
        FrontPlayBGM(1);
        State = 2;
      } else {
        LastStep = now;
        State = 11;
      }
      break;
    case 11:
      if (TicksSince(LastStep, now) > LogoTable[static_cast<std::size_t>(LogoIndex)].HoldMs) {
        Weight = 0;
        LastStep = now;
        State = 12;
      }
      break;
    case 12:
      if (TicksSince(LastStep, now) <= kStepMs) break;
      LastStep = now;
      // Each blend lands on the result of the one before, so the 26 weights from 0 to 100 out of
      // 256 together leave under one percent of the old picture. At over 50 ms a step this takes
      // at least 1.3 seconds.
      BlendConst(*SecondPicture, 0, 0, 800, 600, 0, 0, *Background->Image, Weight);
      Weight += 4;
      if (Screen) Screen->Dirty = 1;
      if (Weight > 100) {
        // Three cross-fades join the four pictures. After the first two, state 13 loads the
        // picture just blended in as the new background and the following one into SecondPicture.
        ++LogoIndex;
        // the blends' rounding stops a level or two short of the title: take the picture itself
        if (LogoIndex >= 3) static_cast<TStgBitmap*>(Background->Image)->LoadFromStg(kTitlePicture);
        State = LogoIndex < 3 ? 13 : 4;
      }
      break;
    case 4:
      ShowMenu();
      break;
    case -1:
      if (Screen) Screen->Dirty = 1;
      if (Result == frontres::kLoadChosen) {
        // A chosen result without LoadedFromSave does not leave the title: the menu waits again.
        if (LoadedFromSave) {
          if (Root) Root->Result = frontres::kResume;
          State = 99;
        } else {
          State = 2;
        }
      } else if (Result == frontres::kClosed) {
        FrontPlayBGM(1);
        State = 2;
      }
      break;
    case 99:
      FrontPlayBGM(0);
      Free();
      break;
    default:
      break;  // 2: the menu waits for a click
  }
}

void TTitleMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  // Escape does nothing while state 12 is blending, or before BuildScreen has made Background.
  if (Key != vk::Escape || (State != 11 && State != 3) || !Background) return;
  static_cast<TStgBitmap*>(Background->Image)->LoadFromStg(kTitlePicture);
  // the title shows at once, not through the rest of the first fade
  Background->Fading = 0;
  Background->Opacity = 255;
  if (Screen) Screen->Dirty = 1;
  State = 4;
}

void TTitleMode::OpenChild(TMode* Child) {
  // From here MenuButtonClick refuses clicks, and DoTimer watches Result instead.
  State = -1;
  ShowUnder(Child);
}

void TTitleMode::MenuButtonClick(TObject* Sender) {
  if (State != 2 && State != 3) return;
  const int tag = static_cast<TModeSprite*>(Sender)->Tag;
  if (tag != 5) FrontPlaySE(102);
  switch (tag) {
    case 1:
      LoadedFromSave = 0;
      // New game and quit are reported to ParentMode; a loaded game is reported to Root, from
      // state -1.
      if (ParentMode) ParentMode->Result = frontres::kNewGame;
      State = 99;
      break;
    case 2:
      SaveMode = 0;
      OpenChild(new TSaveLoadMode(this));
      break;
    case 3:
      OpenChild(new TGalleryMode(this));
      break;
    case 4:
      OpenChild(new TConfigMode(this));
      break;
    case 5:
      LoadedFromSave = 0;
      if (ParentMode) ParentMode->Result = frontres::kQuit;
      State = 99;
      break;
    default:
      break;
  }
}
