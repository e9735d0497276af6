/*
 * Defines the process-wide values with what they hold until start-up changes them.
 */
#include "framework/Globals.h"

uint8_t DebugMode = 0;
uint8_t AutoPlay = 0;
int32_t CaptionHeight = 0;
std::string UiFontName;
std::string ExeDir;
uint8_t FullScreenActive = 0;
uint8_t SkipEffects = 0;
uint8_t BgmSettingChanged = 0;
