#pragma once
// a rule that draws, and one that reaches a screen
#include "framework/ModeSprite.h"
#include "strategy/SLGMode.h"
