/*
 * Checks the per-world device object: machine figures that can be overridden, a clamped quality
 * level, and calls that act on the world or its log. Overrides live in the device, so removing it
 * or making another world brings back the starting values. Warnings are checked through the
 * world's captured log.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class DeviceTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    // Must stay below w, whose device it is initialised from.
    Device& device = w.device();
};

TEST_F(DeviceTest, MachineFiguresCanBeOverriddenAndAFreshDeviceReadsThemAgain) {
    // Read before any override, because the same getters return the overriding values afterwards.
    const int machineMemory = device.SystemMemorySize();
    const std::string machineModel = device.DeviceModel();
    EXPECT_GT(machineMemory, 0);
    EXPECT_FALSE(machineModel.empty());

    device.SetSystemMemorySize(1200);
    device.SetDeviceModel("Small Phone");
    device.SetSystemMemorySize(-5);  // refused, with a warning
    EXPECT_EQ(device.SystemMemorySize(), 1200);
    EXPECT_EQ(device.DeviceModel(), "Small Phone");
    EXPECT_TRUE(w.log->Contains("memory size must be positive"));

    // The state is the world's device's: one made anew starts from the machine again.
    w.Remove<Device>();
    // The member reference belonged to the removed device, so from here on the device is fetched
    // through w, which makes a new one.
    EXPECT_EQ(w.device().SystemMemorySize(), machineMemory);
    EXPECT_EQ(w.device().DeviceModel(), machineModel);
    EXPECT_EQ(w.device().GetQualityLevel(), Device::kQualityLevelCount - 1);
}

TEST_F(DeviceTest, QualityLevelIsClampedWithAWarning) {
    const struct {
        int asked;
        int kept;
        bool warned;
    } cases[] = {{0, 0, false}, {3, 3, false}, {6, 6, false}, {7, 6, true}, {-1, 0, true}, {1000, 6, true}};
    // Levels run from 0 to 6, so 7 becomes 6 and -1 becomes 0, each with a warning. Clearing the
    // log first keeps an earlier case's warning from counting for this one.
    for (const auto& c : cases) {
        w.log->Clear();
        device.SetQualityLevel(c.asked);
        EXPECT_EQ(device.GetQualityLevel(), c.kept) << c.asked;
        EXPECT_EQ(w.log->Contains("quality level"), c.warned) << c.asked;
    }
}

TEST_F(DeviceTest, QuitPauseAndOpenURLReachTheWorldAndTheLog) {
    EXPECT_EQ(device.targetFrameRate(), -1);
    device.OpenURL("market://details?id=com.example");
    EXPECT_EQ(device.lastOpenedURL(), "market://details?id=com.example");
    EXPECT_TRUE(w.log->Contains("open URL market://details?id=com.example"));

    device.SetApplicationPaused(true);
    EXPECT_TRUE(w.world.applicationPaused());
    device.SetApplicationPaused(false);
    EXPECT_FALSE(w.world.applicationPaused());

    device.Quit();
    EXPECT_TRUE(w.world.quitRequested());
    // Taken after Quit, so the five frames requested next must leave the count unchanged.
    const int64_t frames = w.world.time().frameCount;
    w.Frames(5);
    EXPECT_EQ(w.world.time().frameCount, frames) << "no frame runs after quit";
}

TEST_F(DeviceTest, EachWorldHasItsOwnDevice) {
    device.SetSystemMemorySize(1024);
    device.SetInternetReachability(NetworkReachability::NotReachable);
    {
        // Created after the first device was changed, so its default reachability shows that
        // nothing carries over. It is destroyed before the final checks, which therefore also
        // cover the end of a second world.
        test::TestWorld other;
        EXPECT_NE(&other.device(), &device);
        EXPECT_EQ(other.device().internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
        other.device().SetSystemMemorySize(2048);
    }
    EXPECT_EQ(device.SystemMemorySize(), 1024);
    EXPECT_EQ(device.internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace cd
