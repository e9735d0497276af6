#pragma once
// a folder of no layer
#include "platform/Log.h"
