/*
 * Closes the gallery on its first frame: it logs a line, hands the parent kClosed and frees
 * itself.
 */
#include "framework/DebugLog.h"
#include "frontend/FrontParts.h"
#include "frontend/Gallery.h"

TGalleryMode::TGalleryMode(TMode* AOwner) : TMode(AOwner) {
  State = 1;
  Name = "GalleryMode";
}

void TGalleryMode::DoTimer(TObject* Sender, int LagCount) {
  TMode::DoTimer(Sender, LagCount);
  DebugLog("Gallery: not built yet, closed");
  if (ParentMode) ParentMode->Result = frontres::kClosed;
  Free();
}
