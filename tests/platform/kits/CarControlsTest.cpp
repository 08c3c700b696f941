/*
 * Drives a fixture car in a simulated world and checks the components around it. On-screen
 * controls keep what the driver presses and hand it to enabled cars as frames advance, after which
 * afterInputs subscribers may change the car's values. The dashboard and the camera rig work the
 * other way and read from the car. SetUp builds the scene and starts the engine, so a test adds
 * its components, gives input, advances time and then looks at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/CarCamera.h"
#include "platform/kits/vehicles/CarCameraSettings.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/DashboardInputs.h"
#include "platform/kits/vehicles/DrivingControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// The car fixture with on-screen controls beside it.
class CarControlsTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    CarController* car = nullptr;

    void SetUp() override {
        // The scene has to be built before Find can look the car up by name. The test keeps a
        // plain pointer, which is valid as long as the car object lives.
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "car_on_ground.json");
        car = GameObject::Find("Car")->GetComponent<CarController>().get();
        ASSERT_TRUE(car);
        // Zeroed before StartEngine, so the tests need no extra wait before they give throttle.
        car->engineStartDelay = 0.0f;
        car->StartEngine();
    }
    DrivingControls& MakeControls() {
        GameObject& hud = GameObject::Create("Controls");
        auto& controls = hud.AddComponent<DrivingControls>();
        // Walks over pointers to the three Ref fields and gives each its own child object, so that
        // a test can tell from activeSelf which set is showing.
        for (auto* group : {&controls.arrowButtons, &controls.steeringWheel, &controls.tiltControls}) {
            GameObject& set = GameObject::Create("Set");
            set.transform().SetParent(&hud.transform());
            *group = Ref<GameObject>(set);
        }
        return controls;
    }
};

struct ChoiceCase {
    const char* name;
    int stored;  // -1: nothing stored
    // The control type expected after start. It equals the stored one unless nothing, or an
    // unknown number, was stored.
    int used;
};
// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class CarControlsChoiceTest : public CarControlsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CarControlsChoiceTest, TheStoredChoiceShowsItsControlsAtStart) {
    const ChoiceCase& c = GetParam();
    // Written before the controls exist, because the stored choice is taken up when they start. A
    // negative number leaves the key absent, as on a fresh install.
    if (c.stored >= 0) w.prefs->SetInt("Controls", c.stored);
    DrivingControls& controls = MakeControls();
    w.Frames(1);
    EXPECT_EQ(controls.controlType, c.used);
    EXPECT_EQ(controls.arrowButtons->activeSelf(), c.used == DrivingControls::kArrowButtons);
    EXPECT_EQ(controls.steeringWheel->activeSelf(), c.used == DrivingControls::kSteeringWheel);
    EXPECT_EQ(controls.tiltControls->activeSelf(), c.used == DrivingControls::kTilt);
    // The log line is due only when a stored value was rejected. With 7 stored and 0 used it must
    // appear; with -1 the values differ as well, but nothing was stored, so it must not.
    EXPECT_EQ(w.log->Contains("unknown controls"), c.used != c.stored && c.stored >= 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, CarControlsChoiceTest,
                         ::testing::Values(ChoiceCase{"FreshInstall", -1, 0}, ChoiceCase{"Arrows", 0, 0},
                                           ChoiceCase{"SteeringWheel", 1, 1}, ChoiceCase{"Tilt", 2, 2},
                                           ChoiceCase{"UnknownFallsBackToArrows", 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControlsTest, ButtonsDriveTheEnabledCarsAndTheGameHookHasTheLastWord) {
    DrivingControls& controls = MakeControls();
    // A parked car: its controller is off and takes no input.
    GameObject& parkedObject = GameObject::Create("Parked");
    auto& parked = parkedObject.AddComponent<CarController>();
    parked.SetEnabled(false);
    int hooked = 0;
    // The subscriber runs inside the frames that Seconds advances, so the references it captures
    // must outlive those calls.
    controls.afterInputs.Subscribe([&](DrivingControls& from, CarController& c) {
        EXPECT_EQ(c.throttleInput, from.throttleInput) << "the hook runs after the inputs went in";
        ++hooked;
        c.boostInput = 2.5f;  // the game's nitro
    });
    controls.GasDown();
    controls.RightDown();
    w.Seconds(0.5);
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->steerInput, 1.0f) << "arrow steering reaches full lock within half a second";
    // The hook's value is still there after the frames have run, so the controls do not write over
    // it afterwards.
    EXPECT_EQ(car->boostInput, 2.5f);
    EXPECT_GT(hooked, 0);
    EXPECT_EQ(parked.throttleInput, 0.0f);

    controls.GasUp();
    controls.RightUp();
    controls.BrakeDown();
    w.Seconds(0.5);
    EXPECT_EQ(car->throttleInput, 0.0f);
    EXPECT_EQ(car->brakeInput, 1.0f);
    EXPECT_EQ(car->steerInput, 0.0f) << "back to centre on release";

    // The type is changed before the wheel value is given. Unlike the arrows, which get half a
    // second to reach full lock, the wheel's -0.4 must arrive unchanged after a single frame.
    controls.SetControlType(DrivingControls::kSteeringWheel);
    controls.SetSteeringWheel(-0.4f);
    w.Frames(1);
    EXPECT_FLOAT_EQ(car->steerInput, -0.4f);
}

TEST_F(CarControlsTest, DashboardReadsTheDrivenCarInKmh) {
    GameObject& dash = GameObject::Create("Dashboard");
    auto& dashboard = dash.AddComponent<DashboardInputs>();
    auto& label = GameObject::Create("Speed").AddComponent<Text>();
    dashboard.speedText = Ref<Text>(label);
    // Set straight on the car. This test creates no DrivingControls, so no on-screen input
    // replaces the value during the three seconds.
    car->throttleInput = 1.0f;
    w.Seconds(3.0);
    EXPECT_GT(dashboard.KMH, 30.0f);
    // Velocity is in metres per second, so 10 m/s reads as 36 km/h. The tolerance lets the reading
    // differ slightly from the body's current speed.
    EXPECT_NEAR(dashboard.KMH, glm::length(car->GetComponent<Rigidbody>()->velocity()) * 3.6f, 1.5f);
    // The label is rounded, not cut off: 42.6 shows as 43.
    EXPECT_EQ(label.text, std::to_string(static_cast<int>(std::lround(dashboard.KMH))));
}

TEST_F(CarControlsTest, CameraSettlesBehindTheCarWithItsSettingsAndLens) {
    GameObject& rig = GameObject::Create("CarCamera");
    auto& carCamera = rig.AddComponent<CarCamera>();
    GameObject& lensObject = GameObject::Create("Lens");
    // The rig is never handed the lens. Being its child is the one link between them here.
    lensObject.transform().SetParent(&rig.transform(), false);
    auto& lens = lensObject.AddComponent<Camera>();
    carCamera.playerCar = Ref<CarController>(*car);

    auto& settings = car->gameObject().AddComponent<CarCameraSettings>();
    settings.distance = 8.0f;
    settings.height = 3.0f;
    settings.fieldOfView = 70.0f;
    // Called after the three fields are filled, since it passes on what they hold at that moment.
    // The far clip is set on the rig itself.
    settings.ApplyNow();
    carCamera.farClip = 500.0f;
    car->transform().SetRotation(Transform::Euler({0, 90, 0}));
    // No frame runs between this call and the checks, so it has to place the rig and update the
    // lens at once.
    carCamera.ResetCamera();
    const glm::vec3 carAt = car->transform().position();
    // A yaw of 90 degrees turns the +Z forward direction to +X, so 8 behind means 8 less in x.
    EXPECT_NEAR(rig.transform().position().x, carAt.x - 8.0f, 0.01f) << "behind a car facing +x";
    EXPECT_NEAR(rig.transform().position().y, carAt.y + 3.0f, 0.01f);
    EXPECT_EQ(lens.fieldOfView, 70.0f);
    EXPECT_EQ(lens.farClipPlane, 500.0f);

    // Turned round, the rig swings after it.
    car->transform().SetRotation(Transform::Euler({0, -90, 0}));
    w.Seconds(3.0);
    // The car now faces -X, so behind is the +X side. Asking for 6 of the full 8 leaves room for a
    // rig that is still catching up.
    EXPECT_GT(rig.transform().position().x, car->transform().position().x + 6.0f);
    carCamera.fieldOfView = 90.0f;  // as the game's nitro widens it
    w.Frames(1);
    // Setting the rig directly wins over the 70 applied earlier, so the settings are not reapplied
    // on that frame.
    EXPECT_EQ(lens.fieldOfView, 90.0f);
}

}  // namespace
}  // namespace cd
