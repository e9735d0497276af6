#pragma once
// The in-game menu over the strategy map: save, load, options, resume and
// back to the title, handed to the strategy mode as 0x800000 + item.
#include <array>

#include "frontend/FrontParts.h"

class TButtonSprite;
class TModeSprite;

class TGameMenuMode : public TFrontScreen {
 public:
  explicit TGameMenuMode(TMode* AOwner);
  ~TGameMenuMode() override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  void ItemClick(TObject* Sender);

  std::array<TButtonSprite*, 5> Items = {};

 protected:
  void Build() override;
};
