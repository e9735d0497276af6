#pragma once
// what the rules must not know
class TModeSprite {};
