#pragma once
// The gallery. Until it is built this is a stand-in that closes on its first
// frame, as if the player had closed it at once.
#include "framework/Mode.h"

class TGalleryMode : public TMode {
 public:
  explicit TGalleryMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
};
