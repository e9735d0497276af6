// The computer camps come later; until then they do nothing.
#include "strategy/SLGMode.h"

void TSLGMode::ComProduction() {}
void TSLGMode::ComThink() {}
