#pragma once
// two peers: the sound knows nothing of the scenes
#include "adventure/AdvMode.h"
