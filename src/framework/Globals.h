#pragma once
// Process-wide values that start-up creates or sets.
#include <cstdint>
#include <string>

extern uint8_t DebugMode;         // "-debug"
extern uint8_t AutoPlay;          // "-auto"
extern int32_t CaptionHeight;     // caption height in pixels
extern std::string UiFontName;    // the interface font (Shift-JIS)
extern std::string ExeDir;        // the program's folder, with a trailing separator
extern uint8_t FullScreenActive;  // 1 while the display mode has been changed
extern uint8_t SkipEffects;       // 1 while visual effects are off
extern uint8_t BgmSettingChanged; // set by the options screen
