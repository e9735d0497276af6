/*
 * Registers the form as the global MainForm and forwards messages to it, doing nothing while there
 * is no form or window.
 */
#include "framework/MainFormBase.h"

#include "framework/StgLoaders.h"
#include "platform/Window.h"

TMainFormBase* MainForm = nullptr;
std::unique_ptr<TStgBitmap> SaveThumbnail;

TMainFormBase::TMainFormBase(TPlatformWindow* AWindow) : TModeForm(AWindow) { MainForm = this; }

TMainFormBase::~TMainFormBase() {
  // A newer form may have registered itself since; its pointer must survive.
  if (MainForm == this) MainForm = nullptr;
}

void TMainFormBase::PostMessage(uint32_t Msg) {
  if (Window) Window->PostMessage(Msg);
}

void AppProcessMessages() {
  if (MainForm) MainForm->ProcessMessages();
}
