#pragma once
// The player reading a scene: while the adventure mode is current and shows a
// message, Space once a frame (the first press completes the page, the next
// turns it).
#include "adventure/AdvMode.h"
#include "framework/FormHarness.h"
#include "platform/Input.h"

// `framed`: the pass just run was a frame, so the last press has been handled.
template <class TForm>
void PressThroughSceneMessage(BasicFormHarness<TForm>& h, bool framed) {
  auto* adv = dynamic_cast<TAdvMode*>(h.form->Current);
  if (framed && adv && adv->MessageShown() && h.window.PostedCount() == 0) h.Key(vk::Space);
}
