#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The main-menu scenario's scene is what its generator writes; a change to it needs the scene rewritten.
TEST(MainMenuFixtureScene, TheSceneMatchesItsGenerator) {
    const std::string command =
        "python3 '" + std::string(CITYDRIVE_SOURCE_DIR) + "/tools/scenes/main_menu_fixture.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
