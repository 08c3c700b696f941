/*
 * Checks tyre marks, wheel particles and anti-roll bars on a fixture car that is really driven
 * through the physics. Tests set inputs on the CarController and let time pass, then read the
 * wheels, the body's lean or the shared SkidmarksManager. The last test skips the driving and adds
 * marks by hand to check how the ring reuses its slots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/kits/vehicles/SkidmarksManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class CarWheelTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    CarController* car = nullptr;
    SkidmarksManager* skidmarks = nullptr;

    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "car_on_ground.json");
        car = GameObject::Find("Car")->GetComponent<CarController>().get();
        skidmarks = GameObject::Find("Skidmarks")->GetComponent<SkidmarksManager>().get();
        ASSERT_TRUE(car && skidmarks);
        car->engineStartDelay = 0.0f;
        car->StartEngine();
        // Gives the car a second to come to rest on its wheels before a test drives it.
        w.Seconds(1.0);
    }
    // The inputs stay on the car after the call returns, so a later step continues with them until
    // it sets others.
    void Drive(float throttle, float brake, float steer, double seconds) {
        car->throttleInput = throttle;
        car->brakeInput = brake;
        car->steerInput = steer;
        w.Seconds(seconds);
    }
    // Body roll in degrees, positive with the right side up.
    float Roll() const {
        // The height of the unit right vector is the sine of the roll; 0.5 gives 30 degrees.
        // Rounding can push it just past 1, where asin returns NaN, hence the clamp.
        return glm::degrees(std::asin(std::clamp(car->transform().right().y, -1.0f, 1.0f)));
    }
};

struct SkidCase {
    const char* name;
    bool managerOn;
    bool marks;
};
void PrintTo(const SkidCase& c, std::ostream* out) {
    *out << c.name;
}

class CarWheelSkidTest : public CarWheelTest, public ::testing::WithParamInterface<SkidCase> {};

TEST_P(CarWheelSkidTest, HardBrakingLaysSkidMarksAndShowsParticles) {
    const SkidCase& c = GetParam();
    skidmarks->SetEnabled(c.managerOn);
    CarWheel& rear = *car->RearLeftWheel;
    rear.CreateParticles();
    ASSERT_TRUE(rear.wheelParticles);
    EXPECT_FALSE(rear.wheelParticles->activeSelf()) << "off until the tyre slides";
    Drive(1, 0, 0, 6.0);
    // Full throttle may already have laid marks, so the braking is measured against this count and
    // not against zero.
    const int beforeBraking = skidmarks->markCount();
    car->throttleInput = 0;
    car->brakeInput = 1;
    // The particles are checked early, while the tyre is still sliding. The marks are counted
    // after a full second of braking.
    w.Seconds(0.3);
    EXPECT_TRUE(rear.wheelParticles->activeSelf());
    w.Seconds(0.7);
    // With the manager off the total must be zero, which covers the acceleration as well as the
    // braking. The particles show in both cases.
    if (c.marks)
        EXPECT_GT(skidmarks->markCount(), beforeBraking + 10);
    else
        EXPECT_EQ(skidmarks->markCount(), 0);
    Drive(0, 0, 0, 6.0);
    EXPECT_FALSE(rear.wheelParticles->activeSelf()) << "off again once stopped";
}

INSTANTIATE_TEST_SUITE_P(Managers, CarWheelSkidTest,
                         ::testing::Values(SkidCase{"ManagerOn", true, true},
                                           SkidCase{"ManagerOff", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarWheelTest, AntiRollBarsLeanTheCarLessInATurn) {
    // The fixture's own bar values are saved first, because turnRoll overwrites them on the car.
    const float front = car->antiRollFront;
    const float rear = car->antiRollRear;
    const auto turnRoll = [&](float frontBar, float rearBar) {
        car->antiRollFront = frontBar;
        car->antiRollRear = rearBar;
        // Both runs start from the same reset state and place, with a second to settle, so the
        // bars are the one deliberate difference between them.
        car->ResetCar();
        car->transform().SetPosition({0, 0.1f, 0});
        Drive(0, 0, 0, 1.0);
        Drive(1, 0, 0, 3.5);
        Drive(0.4f, 0, 1, 1.5);
        // Read while the car is still turning, since the lean goes away once it straightens.
        return Roll();
    };
    const float soft = turnRoll(0, 0);
    const float stiff = turnRoll(front, rear);
    EXPECT_GT(soft, 0.5f) << "a right turn leans the body out to the left";
    // The bars must take away more than a fifth of the lean: if the soft car leans 2 degrees, the
    // stiff one must stay under 1.6.
    EXPECT_LT(stiff, soft * 0.8f);
    EXPECT_GT(stiff, 0.0f) << "the bar resists the lean, it does not reverse it";
}

TEST_F(CarWheelTest, SkidmarkRingOverwritesTheOldestWhenFull) {
    skidmarks->Clear();
    // Marks 0, 1 and 2 fill the three slots, mark 3 takes slot 0 again and mark 4 takes slot 1.
    // Each call is given the index returned before it, which links the trail.
    skidmarks->maxMarks = 3;
    int previous = -1;
    for (int i = 0; i < 5; ++i)
        previous = skidmarks->AddSkidMark({static_cast<float>(i), 0, 0}, {0, 1, 0}, 1.0f, previous);
    ASSERT_EQ(skidmarks->markCount(), 3);
    EXPECT_EQ(previous, 1) << "the fifth mark took the second slot";
    EXPECT_FLOAT_EQ(skidmarks->marks()[1].position.x, 4.0f);
    EXPECT_EQ(skidmarks->marks()[1].previous, 0);
    // Slot 2 followed the old mark in slot 1. That slot now holds the newest mark, so the link is
    // cut to stop the trail jumping to it.
    EXPECT_EQ(skidmarks->marks()[2].previous, -1) << "its trail's start was overwritten";
    // This point is 0.05 from the last mark. No new mark is laid and the index passed in comes
    // back, so the caller can go on using it.
    EXPECT_EQ(skidmarks->AddSkidMark({4.05f, 0, 0}, {0, 1, 0}, 1.0f, previous), previous)
        << "too close to lay";
}

}  // namespace
}  // namespace cd
