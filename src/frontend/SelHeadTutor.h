#pragma once
// Side selection: three buttons, one for each playable side, over a preview
// of the side under the mouse. The choice goes into the main form's
// PlayerChoice (1 to 3, or -1 after a right click); the root reads it.
#include <array>

#include "frontend/FrontParts.h"

class TButtonSprite;
class TModeSprite;

class TSelHeadTutorMode : public TFrontScreen {
 public:
  explicit TSelHeadTutorMode(TMode* AOwner);
  ~TSelHeadTutorMode() override;
  void SpriteRightClick(TModeSprite* Sprite) override;
  void ChoiceMouseEnter(TObject* Sender);
  void ChoiceMouseLeave(TObject* Sender);
  void ChoiceClick(TObject* Sender);

  int32_t Choice = 1;
  TModeSprite* Background = nullptr;
  std::array<TButtonSprite*, 3> Buttons = {};

 protected:
  void Build() override;
};
