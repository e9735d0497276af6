#include "adventure/AdvMode.h"

namespace {
constexpr int32_t kBackFromScript = 0x400000;
}

TAdvMode::TAdvMode(TMode* AOwner) : TMode(AOwner) { Name = "AdvMode"; }

void TAdvMode::DoTimer(TObject* Sender, int LagCount) {
  TMode::DoTimer(Sender, LagCount);
  // the stay point of the main script: the strategy mode decodes the result
  if (ParentMode) ParentMode->Result = kBackFromScript;
  Suspend();
}
