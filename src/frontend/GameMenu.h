#pragma once
// The in-game menu over the strategy map: save, load, options, resume and
// back to the title, handed to the strategy mode as 0x800000 + item.
#include <array>

#include "framework/Mode.h"

class TButtonSprite;
class TModeSprite;

class TGameMenuMode : public TMode {
 public:
  explicit TGameMenuMode(TMode* AOwner);
  ~TGameMenuMode() override;
  void DoTimer(TObject* Sender, int LagCount) override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  void ItemClick(TObject* Sender);

  std::array<TButtonSprite*, 5> Items = {};

 private:
  void BuildMenu();
};
