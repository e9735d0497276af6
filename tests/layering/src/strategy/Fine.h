#pragma once
// what may be: down, and within its own folder
#include "rules/objects/Drawn.h"
#include "strategy/Fine.h"
