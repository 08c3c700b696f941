/*
 * Drives a car from a scene fixture and checks its engine, gearbox, steering, brakes, reset and
 * extension points. Tests write inputs on the CarController, step the world and read back the
 * controller or the Rigidbody. The engine has to be running before the throttle does anything, so
 * driving tests call the fixture's StartEngine first. Bounds are mostly ranges, which leave room
 * for tuning but catch a car that behaves wrongly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A 1200 kg car on four wheels standing on a wide ground box, from the scene fixture.
class CarControllerTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    CarController* car = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "car_on_ground.json");
        car = GameObject::Find("Car")->GetComponent<CarController>().get();
        body = car->GetComponent<Rigidbody>().get();
        ASSERT_TRUE(car && body);
        w.Seconds(1.0);  // settle on the springs
    }

    // The handbrake defaults to 0, so a call with three values also releases it.
    void Inputs(float throttle, float brake, float steer, float handbrake = 0.0f) {
        car->throttleInput = throttle;
        car->brakeInput = brake;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
    }
    void StartEngine() {
        car->StartEngine();
        // The extra 0.1 s takes the clock past the end of the delay. A failed ASSERT here leaves
        // only this helper, and the test itself goes on.
        w.Seconds(car->engineStartDelay + 0.1);
        ASSERT_TRUE(car->engineRunning);
    }
    // Full throttle, straight, until the car reaches `kmh` (at most `limit` seconds).
    void AccelerateTo(float kmh, double limit = 20.0) {
        Inputs(1, 0, 0);
        for (double t = 0; t < limit && car->speed < kmh; t += 1.0 / 60.0) w.Frames(1);
        ASSERT_GE(car->speed, kmh) << "never reached it";
    }
    // 0 along +z and 90 along +x, so a right turn from the start raises it; the range is -180 to
    // 180.
    float Heading() const {
        const glm::vec3 f = car->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    float Upright() const { return car->transform().up().y; }
    // The body's own speed: a disabled controller stops updating its readout.
    float Kmh() const { return glm::length(body->velocity()) * 3.6f; }
};

TEST_F(CarControllerTest, StandsOnItsWheelsAtRest) {
    EXPECT_NEAR(car->speed, 0.0f, 0.1f);
    EXPECT_GT(Upright(), 0.999f);
    for (const auto& wheel : car->wheels()) {
        EXPECT_TRUE(wheel->isGrounded());
        // Between the two bounds the spring is at work: near 0 the wheel would carry no load, near
        // 1 it would have no travel left.
        EXPECT_GT(wheel->compression(), 0.1f) << "the springs carry the car";
        EXPECT_LT(wheel->compression(), 0.9f) << "without sitting on the bump stops";
    }
}

TEST_F(CarControllerTest, EngineRunsOnlyAfterItsStartDelay) {
    Inputs(1, 0, 0);
    car->StartStopEngine();
    // Half the delay is still inside it; the full delay waited below brings the total to one and a
    // half, well past it.
    w.Seconds(car->engineStartDelay * 0.5);
    EXPECT_TRUE(car->engineStarting);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_LT(car->speed, 0.5f) << "no drive before the engine runs";
    w.Seconds(car->engineStartDelay);
    EXPECT_TRUE(car->engineRunning);
    w.Seconds(1.0);
    EXPECT_GT(car->speed, 10.0f);
    car->StartStopEngine();
    EXPECT_FALSE(car->engineRunning);
    EXPECT_FALSE(car->engineStarting);
}

TEST_F(CarControllerTest, AcceleratesSteersAndBrakesToAStop) {
    StartEngine();
    Inputs(1, 0, 0);
    w.Seconds(6.0);
    EXPECT_GT(car->speed, 70.0f);
    EXPECT_GT(car->currentGear, 1) << "the gearbox shifted up";
    EXPECT_NEAR(Heading(), 0.0f, 2.0f) << "runs straight without steering";

    Inputs(0.5f, 0, 1);
    w.Seconds(2.0);
    EXPECT_GT(Heading(), 30.0f) << "positive steering turns right";
    EXPECT_GT(Upright(), 0.95f) << "keeps its wheels in the turn";

    Inputs(0, 1, 0);
    int frames = 0;
    // 300 frames are 5 s. If the car never stops, the loop ends with frames at 300 and the check
    // below fails.
    for (; frames < 300 && Kmh() > 0.5f; ++frames) w.Frames(1);
    EXPECT_LT(frames, 300) << "stopped within 5 s";
    EXPECT_GT(Upright(), 0.99f);
    Inputs(0, 0, 0);
    w.Seconds(1.0);
    EXPECT_LT(Kmh(), 0.5f) << "stays where it stopped";
}

TEST_F(CarControllerTest, BrakesFromHundredWithinAboutFortyMetres) {
    StartEngine();
    AccelerateTo(100.0f);
    const glm::vec3 start = car->transform().position();
    Inputs(0, 1, 0);
    // Ends as soon as the car has all but stopped, because a brake held at a standstill would
    // start it reversing and spoil the distance.
    for (int frame = 0; frame < 600 && car->forwardSpeed() > 0.5f; ++frame) w.Frames(1);
    const float distance = glm::length(car->transform().position() - start);
    // 100 km/h is 27.8 m/s, so by v * v / (2 * d) a stop in 30 m means about 12.9 m/s2 and one in
    // 50 m about 7.7.
    EXPECT_GT(distance, 30.0f) << "brakes stronger than the tyres can be";
    EXPECT_LT(distance, 50.0f) << "brakes too weak";
    EXPECT_NEAR(Heading(), 0.0f, 3.0f) << "stops straight";
}

TEST_F(CarControllerTest, HandBrakeFlickSwingsTheCarRoundAndItRecovers) {
    StartEngine();
    // Runs the same manoeuvre from the same place each time, with only the handbrake different, so
    // the two headings can be compared directly.
    const auto flick = [&](float handbrake) {
        car->ResetCar();
        // glm takes w first, so this is the identity rotation and the run starts at heading 0.
        car->transform().SetPositionAndRotation({0, 0.1f, 0}, glm::quat(1, 0, 0, 0));
        Inputs(0, 0, 0);
        w.Seconds(1.0);
        AccelerateTo(80.0f);
        Inputs(0, 0, 1, handbrake);
        w.Seconds(0.5);
        // Steering and handbrake are released and a little throttle is given, which leaves 2.5 s
        // for the slide to end before the heading is read.
        Inputs(0.3f, 0, 0);
        w.Seconds(2.5);
        return Heading();
    };
    const float steered = flick(0.0f);
    const float swung = flick(1.0f);
    EXPECT_GT(swung, steered + 10.0f) << "the rear let go and the car swung round further";
    // The body still holds the state from the second flick, the one with the handbrake. The
    // direction it travels in is compared with the direction it points in, so a car still sliding
    // sideways fails.
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(glm::degrees(std::atan2(v.x, v.z)), Heading(), 3.0f) << "then drives the way it points";
    EXPECT_LT(std::fabs(glm::degrees(body->angularVelocity().y)), 3.0f) << "without spinning on";
    EXPECT_GT(car->speed, 50.0f);
}

TEST_F(CarControllerTest, TopSpeedIsHeldNearMaxspeed) {
    StartEngine();
    Inputs(1, 0, 0);
    w.Seconds(25.0);
    // For a maxspeed of 200 the accepted range would be 180 to 206.
    EXPECT_GT(car->speed, car->maxspeed * 0.9f);
    EXPECT_LT(car->speed, car->maxspeed * 1.03f);
}

TEST_F(CarControllerTest, ResetLandsUprightWhereItWasFacingItsHeading) {
    // On its roof, turned 30 degrees.
    car->transform().SetPositionAndRotation({5, 1.5f, 7}, Transform::Euler({0, 30, 180}));
    w.Seconds(2.0);
    // Makes sure the car really is overturned, as a reset of an upright car would pass the checks
    // below for nothing.
    ASSERT_LT(Upright(), -0.9f) << "lies on its roof";
    car->ResetCar();
    w.Seconds(2.0);
    EXPECT_GT(Upright(), 0.999f);
    EXPECT_NEAR(car->transform().position().x, 5.0f, 0.2f);
    EXPECT_NEAR(car->transform().position().z, 7.0f, 0.2f);
    EXPECT_NEAR(car->transform().position().y, 0.1f, 0.1f) << "on its springs";
    EXPECT_NEAR(Heading(), 30.0f, 2.0f);
    EXPECT_LT(Kmh(), 0.2f);
    for (const auto& wheel : car->wheels()) EXPECT_TRUE(wheel->isGrounded());
}

TEST_F(CarControllerTest, DragFiftyStopsAMovingCarWithinAFewFrames) {
    StartEngine();
    AccelerateTo(60.0f);
    // What the game does when the player gets out.
    car->SetEnabled(false);
    body->drag = 50.0f;
    // Ten frames are a sixth of a second in which to lose 60 km/h, so the drag must do nearly all
    // the stopping.
    w.Frames(10);
    EXPECT_LT(Kmh(), 1.0f);
    w.Frames(60);
    EXPECT_LT(Kmh(), 0.1f) << "nothing pushes it on";
}

TEST_F(CarControllerTest, BrakingAtAStandstillReversesAndThrottleGoesForwardAgain) {
    StartEngine();
    Inputs(0, 1, 0);
    w.Seconds(2.0);
    // Gear -1 is reverse, and forwardSpeed is negative while the car rolls backwards.
    EXPECT_EQ(car->currentGear, -1);
    EXPECT_LT(car->forwardSpeed(), -5.0f);
    Inputs(1, 0, 0);
    // The time has to cover both stopping the backward roll and pulling away forwards.
    w.Seconds(3.0);
    EXPECT_GT(car->currentGear, 0);
    EXPECT_GT(car->forwardSpeed(), 5.0f);
}

TEST_F(CarControllerTest, GameRulesPlugInThroughTheExtensionPoints) {
    int steps = 0;
    float lastDt = 0.0f;
    // The callback holds references to this test's locals, so no step of the car may run after the
    // test body has ended.
    car->fixedStepExtensions.Subscribe([&](CarController& c, float dt) {
        EXPECT_EQ(&c, car);
        ++steps;
        lastDt = dt;
    });
    bool fuel = true;
    // fuel is captured by reference, so changing it below changes the answer without setting
    // canDrive again.
    car->canDrive = [&](const CarController&) { return fuel; };
    StartEngine();
    EXPECT_GT(steps, 0);
    EXPECT_FLOAT_EQ(lastDt, Time::fixedDeltaTime());

    // An empty tank: the throttle reads 0 and the engine stops.
    fuel = false;
    Inputs(1, 0, 0);
    w.Seconds(1.0);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_EQ(car->throttleInput, 0.0f);
    EXPECT_LT(car->speed, 0.5f);

    // A vetoed boost drives as no boost at all.
    fuel = true;
    // The empty tank stopped the engine, and fuel alone does not bring it back. The throttle was
    // set to 0 as well, so it is given again below.
    StartEngine();
    car->canBoost = [](const CarController&) { return false; };
    Inputs(1, 0, 0);
    // The request stays in place the whole time; only canBoost's answer keeps isBoosting false.
    car->boostInput = 2.5f;
    w.Seconds(0.5);
    EXPECT_FALSE(car->isBoosting());
}

}  // namespace
}  // namespace cd
