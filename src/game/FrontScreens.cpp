/*
 * Builds the front end's option, menu and save screens on request, through one static object that
 * ConnectFrontScreens installs behind both global pointers.
 */
#include "game/FrontScreens.h"

#include "adventure/SceneScreens.h"
#include "frontend/ConfigMode.h"
#include "frontend/GameMenu.h"
#include "frontend/SaveLoad.h"
#include "strategy/FrontScreens.h"
#include "strategy/SLGMode.h"

namespace {
class TFrontScreens final : public TStrategyScreens {
 public:
  TMode* OpenOptions(TMode& owner) override { return new TConfigMode(&owner); }
  TMode* OpenMenu(TSLGMode& owner) override { return new TGameMenuMode(&owner); }
  TMode* OpenSaveLoad(TSLGMode& owner) override {
    auto* screen = new TSaveLoadMode(&owner);
    // Set before the screen is returned, so the caller gets it with owner and strategy mode in
    // place.
    screen->SlgMode = &owner;
    return screen;
  }
};
TFrontScreens Screens;
}  // namespace

void ConnectFrontScreens() {
  StrategyScreens = &Screens;
  SceneScreens = &Screens;
}
