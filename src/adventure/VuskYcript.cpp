/*
 * Step passes straight through to the base engine's Step.
 */
#include "adventure/VuskYcript.h"

bool TVuskYcript::Step() { return TYcript::Step(); }
