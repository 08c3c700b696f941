#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class DeviceTest : public ::testing::Test {
  protected:
    DeviceTest() { Device::Reset(); }
    ~DeviceTest() override { Device::Reset(); }
    test::TestWorld w;
};

TEST_F(DeviceTest, MachineFiguresCanBeOverriddenAndReset) {
    const int machineMemory = Device::SystemMemorySize();
    const std::string machineModel = Device::DeviceModel();
    EXPECT_GT(machineMemory, 0);
    EXPECT_FALSE(machineModel.empty());

    Device::SetSystemMemorySize(1200);
    Device::SetDeviceModel("Small Phone");
    Device::SetSystemMemorySize(-5);  // refused, with a warning
    EXPECT_EQ(Device::SystemMemorySize(), 1200);
    EXPECT_EQ(Device::DeviceModel(), "Small Phone");
    EXPECT_TRUE(w.log->Contains("memory size must be positive"));

    Device::Reset();
    EXPECT_EQ(Device::SystemMemorySize(), machineMemory);
    EXPECT_EQ(Device::DeviceModel(), machineModel);
}

TEST_F(DeviceTest, QualityLevelIsClampedWithAWarning) {
    const struct {
        int asked;
        int kept;
        bool warned;
    } cases[] = {{0, 0, false}, {3, 3, false}, {6, 6, false}, {7, 6, true}, {-1, 0, true}, {1000, 6, true}};
    for (const auto& c : cases) {
        w.log->Clear();
        Device::SetQualityLevel(c.asked);
        EXPECT_EQ(Device::GetQualityLevel(), c.kept) << c.asked;
        EXPECT_EQ(w.log->Contains("quality level"), c.warned) << c.asked;
    }
}

TEST_F(DeviceTest, QuitPauseAndOpenURLReachTheWorldAndTheLog) {
    EXPECT_EQ(Device::targetFrameRate(), -1);
    Device::OpenURL("market://details?id=com.example");
    EXPECT_EQ(Device::lastOpenedURL(), "market://details?id=com.example");
    EXPECT_TRUE(w.log->Contains("open URL market://details?id=com.example"));

    Device::SetApplicationPaused(true);
    EXPECT_TRUE(w.world.applicationPaused());
    Device::SetApplicationPaused(false);
    EXPECT_FALSE(w.world.applicationPaused());

    Device::Quit();
    EXPECT_TRUE(w.world.quitRequested());
    const int64_t frames = w.world.time().frameCount;
    w.Frames(5);
    EXPECT_EQ(w.world.time().frameCount, frames) << "no frame runs after quit";
}

}  // namespace
}  // namespace cd
