// Programs that link the application have the front end's screens wired from
// the start, as the game has them from start-up, also for modes made without a
// main form.
#include <gtest/gtest.h>

#include "game/FrontScreens.h"

namespace {
struct FrontScreensEnv : ::testing::Environment {
  void SetUp() override { ConnectFrontScreens(); }
};
[[maybe_unused]] const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new FrontScreensEnv);
}  // namespace
