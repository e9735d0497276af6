#pragma once
// What the front-end screens build themselves from.
#include <string_view>

#include "framework/Mode.h"
#include "framework/ModeTypes.h"

class TModeSprite;
class TButtonSprite;

// The front-end result codes a screen hands its parent.
namespace frontres {
constexpr int32_t kNewGame = 0;      // title: start a new game
constexpr int32_t kResume = 1;       // title: resume the saved game chosen on its load screen
constexpr int32_t kQuit = 4;         // title: end the program
constexpr int32_t kLoadChosen = 20;  // load screen: LoadFileName names the game
constexpr int32_t kClosed = 21;      // a screen closed
constexpr int32_t kMenu = 0x800000;  // in-game menu: + item
}  // namespace frontres

// A front-end screen that builds itself on its first frame (state 1), waits
// in state 2 while its handlers do the work, and is freed from state 99.
class TFrontScreen : public TMode {
 public:
  using TMode::TMode;
  void DoTimer(TObject* Sender, int LagCount) override;

 protected:
  virtual void Build() = 0;
};

// A button on cells First to First + 3 of the mode's image list (normal,
// hover, pressed, disabled).
TButtonSprite* AddCellButton(TMode& Owner, int First, int X, int Y, int Z, bool Keyed, bool Hover);
// The same with the cells cut from a 4 by 1 sheet.
TButtonSprite* AddSheetButton(TMode& Owner, std::string_view Sheet, int X, int Y, int Z, bool Keyed, bool Hover);
// A picture in a bitmap of its own, so that it can be reloaded or drawn into.
TModeSprite* AddOwnPicture(TMode& Owner, std::string_view Name, int X, int Y, int Z, bool Keyed);
// The pointer onto a point given from the form's corner; in full screen the
// caption the window had is taken off.
void PlacePointer(TMode& Mode, int X, int Y);
void FrontPlaySE(int Number);
void FrontPlayBGM(int Number);
