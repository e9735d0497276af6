// The save and load screen and the options screen come with the front end;
// until then their openers open nothing and the game goes on.
#include "strategy/SLGMode.h"

void TSLGMode::OpenSave() {}
void TSLGMode::OpenLoad() {}
void TSLGMode::OpenConfig() {}
