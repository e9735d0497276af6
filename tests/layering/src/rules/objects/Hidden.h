#pragma once
// a rule that holds a sprite and a mode above it without including either
class TModeSprite;
class TSLGMode;
