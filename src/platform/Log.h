#pragma once
// The platform layer reports through a sink that the framework's debug log installs.
#include <functional>
#include <string>

// `line` is Shift-JIS, like every text of the game.
void PlatformLog(const std::string& line);
void SetPlatformLogSink(std::function<void(const std::string&)> sink);
