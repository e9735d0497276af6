#pragma once
// A main form that keeps the sound effects it was asked for.
#include <vector>

#include "game/Main.h"

struct SeForm : TMainForm {
  using TMainForm::TMainForm;
  std::vector<int> se;
  void PlaySE(int No) override { se.push_back(No); }
};
