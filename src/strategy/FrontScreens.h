#pragma once
// The front-end screens the strategy mode opens over its map: the in-game
// menu, the save and load screen (for SaveMode), the options. They live above
// the strategy game; the application supplies them while its main form lives.
#include "adventure/SceneScreens.h"

class TSLGMode;

class TStrategyScreens : public TSceneScreens {
 public:
  virtual TMode* OpenMenu(TSLGMode& owner) = 0;
  virtual TMode* OpenSaveLoad(TSLGMode& owner) = 0;

 protected:
  ~TStrategyScreens() = default;
};
// None without a front end: the menu, save and options buttons then do nothing.
extern TStrategyScreens* StrategyScreens;
