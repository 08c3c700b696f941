/*
 * Checks which level buttons of the garage are unlocked for a given stored level set and highest
 * level. Each test stores its preferences, starts a garage scene and activates the level
 * selection, since the buttons read the values when they are shown. The helper then reads the lock
 * icon and the button state of the three levels together, so both must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "frontend/GarageScene.h"
#include "frontend/LockingManager_VN.h"
#include "platform/ui/Button.h"

namespace frontend_test {
namespace {

// Which of the three level buttons show unlocked: no lock icon and taking presses.
std::vector<bool> Unlocked(GarageScene& s) {
    // Index 0 stands for Level1. The lock icon decides the result, and a button whose interactable
    // flag disagrees with it fails the test with its path.
    std::vector<bool> unlocked;
    for (int level = 1; level <= 3; ++level) {
        const std::string button = "/Garage/LevelSelection/Levels/Level" + std::to_string(level);
        const bool open = !s.Object(button + "/Lock").activeSelf();
        EXPECT_EQ(open, s.Object(button).GetComponent<cd::Button>()->interactable) << button;
        unlocked.push_back(open);
    }
    return unlocked;
}

TEST(LockingManager_VN, TheLevelSetInPlayUnlocksItsButtonsUpToItsHighestLevel) {
    struct Case {
        int levelMode;
        int first, snow, desert;
        std::vector<bool> unlocked;
    };
    // The 9s are decoys: they would unlock everything if the wrong set's value were read. In the
    // first row set 0 reads 2, so levels 1 and 2 open and level 3 stays locked.
    const std::vector<Case> cases = {
        {0, 2, 9, 9, {true, true, false}},
        {0, 0, 9, 9, {false, false, false}},
        {1, 9, 3, 0, {true, true, true}},
        {1, 9, 1, 9, {true, false, false}},
        {2, 9, 9, 2, {true, true, false}},
        {7, 9, 9, 9, {false, false, false}},  // an unknown set keeps the value read before: none yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.levelMode);
        // A new scene for each case, because a button that was unlocked once would stay so for the
        // next row.
        GarageScene s;
        PrefsManager::SetLevelMode(c.levelMode);
        PrefsManager::SetLevelLocking(c.first);
        PrefsManager::SetSnowLevelLocking(c.snow);
        PrefsManager::SetDesertLevelLocking(c.desert);
        s.Start();
        s.Object("/Garage/LevelSelection").SetActive(true);
        EXPECT_EQ(Unlocked(s), c.unlocked);
    }
}

// Read each time the buttons show; a button once unlocked is not locked again by a lower value.
TEST(LockingManager_VN, TheValueIsReadEachTimeTheButtonsShow) {
    GarageScene s;
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(1);
    s.Start();
    auto& levels = s.Object("/Garage/LevelSelection");
    levels.SetActive(true);
    EXPECT_EQ(Unlocked(s), (std::vector<bool>{true, false, false}));
    levels.SetActive(false);
    PrefsManager::SetLevelLocking(2);
    levels.SetActive(true);
    EXPECT_EQ(Unlocked(s), (std::vector<bool>{true, true, false}));
    levels.SetActive(false);
    // Set 5 is unknown, so showing the buttons again reads nothing new and Level3 keeps the 2 from
    // before.
    PrefsManager::SetLevelMode(5);
    levels.SetActive(true);
    EXPECT_EQ(
        s.Object("/Garage/LevelSelection/Levels/Level3").GetComponent<LockingManager_VN>()->LockingValue, 2);
}

}  // namespace
}  // namespace frontend_test
