/*
 * Hands each line to one replaceable sink; while no sink is set, lines are dropped.
 */
#include "platform/Log.h"

namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
}  // namespace

void PlatformLog(const std::string& line) {
  if (Sink()) Sink()(line);
}

void SetPlatformLogSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }
