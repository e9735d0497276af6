// The computer camps' thinking display: the mini-map stands in for the map
// while they plan, and each area they work on is shown at once, unless Caps
// Lock is on (the player lets the computer hurry).
#include "framework/Compositor.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "platform/Window.h"
#include "strategy/SLGMode.h"

void TSLGMode::BeginThinking() {
  if (MapSprite) MapSprite->SetVisible(false);
}

void TSLGMode::ThinkAboutArea(int areaIndex) {
  if (Form && Form->Window && Form->Window->CapsLockOn()) return;
  ShowThinkingArea(areaIndex);
  if (Screen) Screen->Dirty = 1;
  if (!Form) return;
  Form->PaintScreen();
  // the planning runs inside one step: the window's events are taken in here,
  // so that the desktop sees a live window and Caps Lock is read afresh
  if (Form->Window) Form->Window->PumpSystemEvents();
}

void TSLGMode::EndThinking() {
  if (MiniMapSprite) MiniMapSprite->SetVisible(false);
  if (MapSprite) MapSprite->SetVisible(true);
}
