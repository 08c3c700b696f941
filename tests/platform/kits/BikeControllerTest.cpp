/*
 * Rides a motorbike and a bicycle from a scene fixture and checks speed, gears, leaning, lights,
 * sound states and the follow camera. Tests write the controller's input fields, step the world
 * and read the results back. RunUntil does most of the stepping and keeps lowestUp, the worst tilt
 * so far, which many tests check at the end. Inputs stay as set until they are written again, so
 * each phase of a test sets its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/kits/vehicles/BikeCamera.h"
#include "platform/kits/vehicles/BikeController.h"
#include "platform/kits/vehicles/BikeSettings.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// One step of w.Frames(1) in seconds, so that counted frames can be read as time.
constexpr double kFrame = 1.0 / 60.0;
// About 0.707, the up component of a bike tilted by 45 degrees; a smaller value means it leans
// further than that.
const float kUpright45 = std::cos(glm::radians(45.0f));

// A 200 kg motorbike and a 90 kg bicycle far apart on a wide ground box, and a bike camera on
// the motorbike, from the scene fixture.
class BikeControllerTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    BikeController* bike = nullptr;
    BikeController* bicycle = nullptr;
    // Starts at 1, fully upright, and only ever falls. It is not reset between runs in one test,
    // and frames stepped directly through w do not count.
    float lowestUp = 1.0f;  // the least world-up component of the bike's up axis seen while driving

    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "bike_on_ground.json");
        bike = GameObject::Find("Motorbike")->GetComponent<BikeController>().get();
        bicycle = GameObject::Find("Bicycle")->GetComponent<BikeController>().get();
        ASSERT_TRUE(bike && bicycle);
        w.Seconds(1.0);  // settle on the springs
    }

    // The order is throttle, brake, steer; all three are overwritten, so a 0 releases whatever was
    // held before.
    static void Inputs(BikeController& b, float throttle, float brake, float steer) {
        b.throttleInput = throttle;
        b.brakeInput = brake;
        b.steerInput = steer;
    }
    // Steps frame by frame, watching the bike stay up, until `done` or `limit` seconds.
    template <typename Done>
    double RunUntil(BikeController& b, double limit, Done done) {
        // At least one frame is stepped before done is asked. The time comes back in either case,
        // so a result near the limit means that done may never have been true; callers tell by
        // comparing it with a smaller bound.
        double t = 0;
        while (t < limit) {
            w.Frames(1);
            t += kFrame;
            lowestUp = std::min(lowestUp, b.transform().up().y);
            if (done()) break;
        }
        return t;
    }
    // Leaves the throttle fully open on return and does not fail if the speed is never reached, so
    // the caller has to set the next inputs and check what it needs.
    double AccelerateTo(BikeController& b, float kmh, double limit = 20.0) {
        Inputs(b, 1, 0, 0);
        return RunUntil(b, limit, [&] { return b.speed >= kmh; });
    }
    // Degrees from the world's +z towards +x: facing +z is 0, facing +x is 90. The value jumps
    // from 180 to -180, so headings must not be subtracted without wrapping.
    static float Heading(const BikeController& b) {
        const glm::vec3 f = b.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // A child of the motorbike, found whether or not it is active.
    GameObject* Part(const char* name) {
        // Gives null when there is no such child, and callers use the result without a test, so
        // the fixture must hold the parts they name.
        Transform* child = bike->transform().Find(name);
        return child ? &child->gameObject() : nullptr;
    }
};

TEST_F(BikeControllerTest, StandsUprightAtRestAndIdles) {
    EXPECT_LT(bike->speed, 0.5f);
    EXPECT_GT(bike->transform().up().y, 0.995f);
    EXPECT_GT(bicycle->transform().up().y, 0.995f);
    EXPECT_TRUE(bike->frontWheel->isGrounded() && bike->rearWheel->isGrounded());
    EXPECT_EQ(bike->engineSound, BikeEngineSound::Idle);
    EXPECT_EQ(bicycle->engineSound, BikeEngineSound::None);
    EXPECT_FALSE(Part("BrakeLight")->activeSelf());
}

TEST_F(BikeControllerTest, MotorbikeAcceleratesThroughItsGearsToItsTopSpeed) {
    // Starts with the gear at rest, and the set then gains one entry for each new gear met on the
    // way.
    std::set<int> gears{bike->currentGear};
    Inputs(*bike, 1, 0, 0);
    const double to100 = RunUntil(*bike, 10.0, [&] {
        gears.insert(bike->currentGear);
        return bike->speed >= 100.0f;
    });
    // The run may last 10 s, so a bike that never gets to 100 comes back with about 10 and fails
    // here.
    EXPECT_LT(to100, 6.0) << "0-100 km/h";
    EXPECT_GT(to100, 2.5) << "0-100 km/h";
    EXPECT_GE(gears.size(), 3u) << "shifted up on the way";
    EXPECT_GT(bike->currentGear, 1);
    EXPECT_EQ(bike->engineSound, BikeEngineSound::High);
    EXPECT_GT(bike->engineSoundPitch, 1.0f);

    // A condition that stays false uses the full 20 s, long enough for the speed to level out.
    RunUntil(*bike, 20.0, [] { return false; });
    EXPECT_GT(bike->speed, 140.0f);
    EXPECT_LT(bike->speed, 166.0f);
    // Gears count from 1, so the top gear's number equals the number of entries: with five speeds
    // listed it is 5.
    EXPECT_EQ(bike->currentGear, static_cast<int>(bike->gearTopSpeeds.size()));
    EXPECT_GT(lowestUp, 0.98f) << "ran straight and upright";

    Inputs(*bike, 0, 0, 0);
    RunUntil(*bike, 1.0, [] { return false; });
    EXPECT_EQ(bike->engineSound, BikeEngineSound::Low) << "coasting";
}

// A held turn each way at town and at road speed: the bike turns, leans into the turn and stays up.
TEST_F(BikeControllerTest, TurnsLeaningIntoTheTurnWithoutFalling) {
    struct Case {
        float steer;
        float kmh;
    };
    for (const Case c : {Case{1.0f, 40.0f}, Case{-1.0f, 40.0f}, Case{1.0f, 90.0f}}) {
        SCOPED_TRACE(testing::Message() << "steer " << c.steer << " at " << c.kmh);
        // Also clears the brake left on by the case before, which ended at a standstill.
        AccelerateTo(*bike, c.kmh);
        const float start = Heading(*bike);
        float turned = 0.0f, last = start, deepestLean = 0.0f;
        bike->steerInput = c.steer;
        bike->throttleInput = 0.4f;
        RunUntil(*bike, 6.0, [&] {
            const float now = Heading(*bike);
            // Wraps each step to the short way round: from 179 to -179 the difference is -358, and
            // the remainder makes it 2. The sum can therefore grow past a full circle.
            turned += std::remainder(now - last, 360.0f);
            last = now;
            // Lean has the sign of the steering, so multiplying by it makes a lean into the turn
            // positive for left and right alike.
            deepestLean = std::max(deepestLean, bike->leanAngle * c.steer);
            return false;
        });
        EXPECT_GT(turned * c.steer, 90.0f) << "turned the way it steered";
        EXPECT_GT(deepestLean, 5.0f) << "leaned into the turn";
        EXPECT_GT(lowestUp, kUpright45) << "neither fell nor flipped";
        EXPECT_GT(bike->speed, 10.0f);
        EXPECT_TRUE(bike->frontWheel->isGrounded() && bike->rearWheel->isGrounded());

        // Back to straight, it stands up again.
        Inputs(*bike, 0, 1, 0);
        // Stops the bike first, then the extra second lets the lean settle before it is measured.
        RunUntil(*bike, 10.0, [&] { return bike->speed < 0.5f; });
        w.Seconds(1.0);
        EXPECT_GT(bike->transform().up().y, 0.99f);
    }
}

TEST_F(BikeControllerTest, BrakesToAStopWithTheBrakeLightOn) {
    AccelerateTo(*bike, 80.0f);
    GameObject* light = Part("BrakeLight");
    GameObject* particles = Part("BrakeParticles");
    EXPECT_FALSE(light->activeSelf());
    Inputs(*bike, 0, 1, 0);
    // One flag starts true and is lost by a single dark frame; the other starts false and is won
    // by a single frame with particles. Both are updated after every frame of the stop.
    bool lightAllTheWay = true, particlesSeen = false;
    const double stop = RunUntil(*bike, 15.0, [&] {
        lightAllTheWay = lightAllTheWay && light->activeSelf();
        particlesSeen = particlesSeen || particles->activeSelf();
        return bike->speed < 0.3f;
    });
    EXPECT_LT(stop, 6.0) << "stopped from 80 km/h";
    EXPECT_TRUE(lightAllTheWay);
    EXPECT_TRUE(particlesSeen) << "braking hard at speed";
    EXPECT_FALSE(particles->activeSelf()) << "no particles once stopped";
    EXPECT_GT(lowestUp, 0.95f);

    w.Seconds(1.0);
    EXPECT_LT(bike->speed, 0.3f) << "holds still on the brake";
    Inputs(*bike, 0, 0.3f, 0);  // a light touch lights the lamp but raises no particles
    AccelerateTo(*bike, 50.0f);
    Inputs(*bike, 0, 0.3f, 0);
    w.Frames(2);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FALSE(particles->activeSelf());
    Inputs(*bike, 0, 0, 0);
    w.Frames(2);
    EXPECT_FALSE(light->activeSelf()) << "off with the brake released";
}

TEST_F(BikeControllerTest, DisablingTheControllerParksTheBike) {
    AccelerateTo(*bike, 20.0f);
    Inputs(*bike, 0, 1, 0);
    w.Frames(2);
    // The lamp has to be lit beforehand, or finding it off after the switch would prove nothing.
    ASSERT_TRUE(Part("BrakeLight")->activeSelf());
    // No frame runs before the checks, so the lamp, the sound and the wheel torques must be put
    // right within this call.
    bike->SetEnabled(false);
    EXPECT_FALSE(Part("BrakeLight")->activeSelf());
    EXPECT_EQ(bike->engineSound, BikeEngineSound::None);
    EXPECT_EQ(bike->rearWheel->motorTorque, 0.0f);
    EXPECT_GT(bike->rearWheel->brakeTorque, 0.0f);
}

TEST_F(BikeControllerTest, BicycleIsSlowAndHasOneGear) {
    std::set<int> gears;
    Inputs(*bicycle, 1, 0, 0);
    RunUntil(*bicycle, 30.0, [&] {
        gears.insert(bicycle->currentGear);
        return false;
    });
    EXPECT_GT(bicycle->speed, 20.0f);
    EXPECT_LE(bicycle->speed, 35.0f);
    // Comparing whole sets also rules out a moment in neutral or reverse during the 30 s.
    EXPECT_EQ(gears, std::set<int>{1});
    EXPECT_EQ(bicycle->engineSound, BikeEngineSound::None);
    EXPECT_GT(lowestUp, 0.98f);
}

TEST_F(BikeControllerTest, SettingsReadFromTheSceneFile) {
    BikeSettings* settings = bike->Settings();
    ASSERT_NE(settings, nullptr);
    // Compares addresses: the references read from the file must lead to the very objects in the
    // scene, not to copies.
    EXPECT_EQ(settings->mainBody.get(), &Part("Body")->transform());
    EXPECT_EQ(settings->riderModel.get(), Part("Rider"));
    EXPECT_EQ(settings->idleSound.name, "bike_idle");
    EXPECT_EQ(settings->highSound.name, "bike_high");
    EXPECT_EQ(settings->lowSound.name, "bike_low");
    EXPECT_EQ(bicycle->Settings(), nullptr) << "a bike without settings still rides";
}

// The camera stands `distance` behind and `height` above its target, looking ahead and down,
// and comes round behind it again after a turn.
TEST_F(BikeControllerTest, CameraSitsBehindAndAboveItsTarget) {
    BikeCamera* cam = GameObject::Find("BikeCam")->GetComponent<BikeCamera>().get();
    ASSERT_NE(cam, nullptr);
    // Measures the camera against the bike's heading with its pitch taken out. A camera straight
    // behind gives an offset of -distance along forward, and a view with y at -0.5 is pitched down
    // by asin(0.5) = 30 degrees.
    auto check = [&](float tolerance) {
        const Transform& target = bike->transform();
        glm::vec3 forward = target.forward();
        forward.y = 0.0f;
        forward = glm::normalize(forward);
        const glm::vec3 offset = cam->transform().position() - target.position();
        EXPECT_NEAR(glm::dot(offset, forward), -cam->distance, tolerance) << "behind";
        EXPECT_NEAR(offset.y, cam->height, tolerance) << "above";
        const glm::vec3 view = cam->transform().forward();
        EXPECT_GT(glm::dot(view, forward), 0.9f) << "looks the bike's way";
        EXPECT_NEAR(glm::degrees(std::asin(-view.y)), cam->angle, 1.0f) << "pitched down";
    };
    // After a reset the camera must already be in place, so the tolerance is 1 cm; after the drive
    // below it is 0.6 m, as the camera follows a moving bike.
    cam->ResetCamera();
    check(0.01f);

    AccelerateTo(*bike, 40.0f);
    Inputs(*bike, 0.4f, 0, 1);
    w.Seconds(2.0);
    Inputs(*bike, 0.4f, 0, 0);
    // Steering is straight again for these seconds, which gives the camera time to come round
    // behind.
    w.Seconds(3.0);
    check(0.6f);

    // The bicycle is far away, so only a jump can get there without a frame in between. Behind and
    // above form a right angle: 4 m and 3 m would be 5 m apart.
    cam->target = Ref<Transform>(bicycle->transform());
    cam->ResetCamera();
    EXPECT_NEAR(glm::distance(cam->transform().position(), bicycle->transform().position()),
                std::hypot(cam->distance, cam->height), 0.01f);
}

}  // namespace
}  // namespace cd
