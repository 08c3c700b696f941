#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The menu's reward screens are what their generator writes; a change to it needs the scene rewritten.
TEST(RewardsScreensScene, TheMenuSceneMatchesItsGenerator) {
    const std::string command =
        "python3 '" + std::string(CITYDRIVE_SOURCE_DIR) + "/tools/scenes/rewards_screens.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
