#pragma once
// The engine as the adventure mode runs it.
#include "adventure/Ycript.h"

class TVuskYcript : public TYcript {
 public:
  bool Step() override;
};
