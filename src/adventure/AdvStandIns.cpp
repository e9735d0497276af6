// Pieces of the adventure mode whose real parts come later: the options
// screen (a child that closes at once, as if the player closed it); the voice
// is stopped through the main form.
#include "adventure/AdvMode.h"
#include "adventure/ScriptRecords.h"
#include "framework/MainFormBase.h"

namespace {

class TOptionsStandIn : public TMode {
 public:
  explicit TOptionsStandIn(TMode* AOwner) : TMode(AOwner) {
    State = 0;
    Name = "ConfigMode";
  }
  void DoTimer(TObject* Sender, int LagCount) override {
    TMode::DoTimer(Sender, LagCount);
    // "closed": the opener goes on
    if (ParentMode) ParentMode->Result = 21;
    Free();
  }
};

}  // namespace

TMode* TAdvMode::OpenOptionsScreen() { return new TOptionsStandIn(this); }

void TAdvMode::StopVoice() {
  if (MainForm) MainForm->StopVoice();
}

void TAdvMode::StopVoiceAndEffect() {
  StopVoice();
  if (MainForm) MainForm->PlaySE(0);
}

int32_t TAdvMode::CurrentMusic() { return AdvScene.Bgm; }
