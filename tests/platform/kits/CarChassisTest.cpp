#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kits/vehicles/CarCamera.h"
#include "platform/kits/vehicles/CarCameraSettings.h"
#include "platform/kits/vehicles/CarChassis.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/DashboardInputs.h"
#include "platform/kits/vehicles/DrivingControls.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures";

// The car with its visible body on a child, the camera rig and the HUD's controls and dashboard.
class CarChassisTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    CarController* car = nullptr;
    CarChassis* chassis = nullptr;
    DrivingControls* controls = nullptr;

    void SetUp() override {
        SceneFile::Build(kFixtures / "car_on_ground.json");
        SceneFile::Build(kFixtures / "car_hud.json");
        car = GameObject::Find("Car")->GetComponent<CarController>().get();
        controls = GameObject::Find("/HUD/Controls")->GetComponent<DrivingControls>().get();
        ASSERT_TRUE(car && controls);
        GameObject& body = GameObject::Create("Body");
        body.transform().SetParent(&car->transform(), false);
        chassis = &body.AddComponent<CarChassis>();
        car->engineStartDelay = 0.0f;
        car->StartEngine();
        w.Seconds(1.0);
    }
    // How far the body leans against the car: nose up and right side up are positive.
    float NoseUp() const { return chassis->transform().forward().y - car->transform().forward().y; }
    float RightUp() const { return chassis->transform().right().y - car->transform().right().y; }
};

TEST_F(CarChassisTest, BodyLeansBackSpeedingUpForwardBrakingAndOutOfTurns) {
    controls->GasDown();
    w.Seconds(1.0);
    EXPECT_GT(NoseUp(), 0.01f) << "squats under power";
    controls->GasUp();
    controls->BrakeDown();
    w.Seconds(0.5);
    EXPECT_LT(NoseUp(), -0.01f) << "dives under braking";
    controls->BrakeUp();
    controls->GasDown();
    w.Seconds(3.0);
    controls->RightDown();
    w.Seconds(1.0);
    EXPECT_GT(RightUp(), 0.01f) << "a right turn rolls it out to the left";
    chassis->SetEnabled(false);
    EXPECT_NEAR(NoseUp(), 0.0f, 1e-4f) << "switched off, it sits straight";
    EXPECT_NEAR(RightUp(), 0.0f, 1e-4f);
}

TEST_F(CarChassisTest, SceneFilesWireTheCameraControlsAndDashboard) {
    auto& rig = *GameObject::Find("CarCamera")->GetComponent<CarCamera>();
    EXPECT_EQ(rig.distance, 7.0f);
    rig.playerCar = Ref<CarController>(*car);  // the level sets it as the player gets in
    w.Frames(1);
    auto& lens = *GameObject::Find("/CarCamera/Lens")->GetComponent<Camera>();
    EXPECT_EQ(lens.farClipPlane, 800.0f);
    EXPECT_EQ(rig.transform().GetChild(1).gameObject().name(), "NitroEffect");

    auto& settings = car->gameObject().AddComponent<CarCameraSettings>();
    settings.distance = 9.0f;
    settings.SetEnabled(false);
    settings.SetEnabled(true);  // the game switches it on as the player gets in
    EXPECT_EQ(rig.distance, 9.0f);

    controls->GasDown();
    w.Seconds(2.0);
    // With no car set, the dashboard reads the one being driven.
    auto& dashboard = *GameObject::Find("/HUD/Dashboard")->GetComponent<DashboardInputs>();
    EXPECT_GT(dashboard.KMH, 10.0f);
    EXPECT_FALSE(GameObject::Find("/HUD/Dashboard/Speed")->GetComponent<Text>()->text.empty());
    EXPECT_EQ(GameObject::Find("/HUD/Dashboard/Gear")->GetComponent<Text>()->text,
              std::to_string(car->currentGear));
}

}  // namespace
}  // namespace cd
