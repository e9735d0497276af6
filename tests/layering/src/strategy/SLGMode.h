/*
 * Gives the strategy layer a bare mode class, which rules/objects/Drawn.h reaches up to include.
 */
#pragma once
class TSLGMode : public TBase {};
