/*
 * Flies one helicopter, built from a scene file, through simulated time and checks its rotor
 * speed, height, attitude, sound and follow camera. A test writes the controller's input fields,
 * steps the world with Seconds or Frames, then reads the state back. Inputs stay as set until they
 * are overwritten, so a later phase starts with the stick positions and the motion the earlier one
 * left, and the steps can't be reordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/HeliFollowCamera.h"
#include "platform/kits/vehicles/HelicopterController.h"
#include "platform/kits/vehicles/HelicopterSound.h"
#include "platform/kits/vehicles/RotorController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class HelicopterControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Build fills the world that the member w has already set up. The scene must hold an
        // object named Heli with both components, since the pointers are used unchecked.
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "heli_pad.json");
        heli = GameObject::Find("Heli").get();
        controller = heli->GetComponent<HelicopterController>().get();
        body = heli->GetComponent<Rigidbody>().get();
    }

    float Height() const { return heli->transform().position().y; }

    test::TestWorld w;
    GameObject* heli = nullptr;
    HelicopterController* controller = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(HelicopterControllerTest, ClimbsHoversAndLands) {
    w.Seconds(1.0);
    EXPECT_TRUE(controller->landed());
    controller->EngineOn();
    controller->collectiveInput = 1.0f;
    w.Seconds(1.0);
    EXPECT_GT(controller->rotorSpeed(), 0.0f);
    // Both bounds matter: above zero shows the engine has caught, below the maximum shows the
    // speed ramps up and doesn't jump.
    EXPECT_LT(controller->rotorSpeed(), controller->maxRotorSpeed) << "still spooling up";
    w.Seconds(5.0);
    EXPECT_FALSE(controller->landed());
    EXPECT_GT(Height(), 10.0f);
    EXPECT_GT(heli->transform().up().y, 0.99f) << "climbs level";

    controller->collectiveInput = 0.0f;
    // The climb needs time to die away before the reference height is taken; sampled at once, the
    // leftover rise would count as drift.
    w.Seconds(3.0);
    const float hover = Height();
    w.Seconds(3.0);
    EXPECT_NEAR(Height(), hover, 0.5f) << "holds its height with the stick centred";
    EXPECT_LT(std::fabs(body->velocity().y), 0.2f);

    controller->collectiveInput = -1.0f;
    w.Seconds(10.0);
    EXPECT_TRUE(controller->landed());
    EXPECT_LT(std::fabs(body->velocity().y), 0.05f);
    EXPECT_LT(Height(), 0.3f);
    EXPECT_GT(heli->transform().up().y, 0.99f);
}

TEST_F(HelicopterControllerTest, DoesNotLiftWithTheEngineOff) {
    controller->collectiveInput = 1.0f;
    w.Seconds(5.0);
    EXPECT_EQ(controller->rotorSpeed(), 0.0f);
    EXPECT_LT(Height(), 0.3f);
    EXPECT_TRUE(controller->landed());

    // Cut in flight, the rotor winds down and it comes back down.
    controller->EngineOn();
    // The collective is still at 1 from the start of the test, so starting the engine is enough to
    // climb.
    w.Seconds(6.0);
    ASSERT_GT(Height(), 10.0f);
    controller->EngineOff();
    w.Seconds(1.0);
    EXPECT_GT(controller->rotorSpeed(), 0.0f) << "winds down, does not stop dead";
    w.Seconds(10.0);
    // An exact zero: the rotor has to come to a full stop within 11 s of the cut, not just
    // approach it.
    EXPECT_EQ(controller->rotorSpeed(), 0.0f);
    EXPECT_LT(Height(), 0.5f);
}

TEST_F(HelicopterControllerTest, TiltingFliesItThatWayAndYawTurnsIt) {
    controller->EngineOn();
    controller->collectiveInput = 1.0f;
    w.Seconds(4.0);
    controller->collectiveInput = 0.0f;
    controller->pitchInput = 1.0f;
    controller->rollInput = 0.5f;
    w.Seconds(5.0);
    // A copy taken before the sticks change, so the checks see the tilted flight.
    const glm::vec3 v = body->velocity();
    EXPECT_GT(v.z, 5.0f) << "nose down flies forward";
    EXPECT_GT(v.x, 1.0f) << "roll right drifts right";
    EXPECT_LT(std::fabs(v.y), 1.0f) << "keeps its height while tilted";

    controller->pitchInput = 0.0f;
    controller->rollInput = 0.0f;
    controller->yawInput = 1.0f;
    w.Seconds(1.0);
    const glm::vec3 f = heli->transform().forward();
    // atan2(x, z) measures heading from +z towards +x: forward (0, 0, 1) gives 0 degrees and (1,
    // 0, 0) gives 90.
    EXPECT_GT(glm::degrees(std::atan2(f.x, f.z)), 20.0f) << "yaw right turns right";
    EXPECT_GT(heli->transform().up().y, 0.95f);
}

TEST_F(HelicopterControllerTest, RotorsSoundAndCameraFollowTheHelicopter) {
    auto* mainRotor = GameObject::Find("Heli/MainRotor")->GetComponent<RotorController>().get();
    auto* tailRotor = GameObject::Find("Heli/TailRotor")->GetComponent<RotorController>().get();
    auto* sound = heli->GetComponent<HelicopterSound>().get();
    auto& camera = GameObject::Find("HeliCamera")->transform();
    w.Seconds(1.0);
    EXPECT_EQ(mainRotor->angle(), 0.0f);
    EXPECT_EQ(sound->volume(), 0.0f);

    controller->EngineOn();
    w.Seconds(3.0);
    EXPECT_NEAR(sound->volume(), sound->maxVolume, 1e-4f);
    EXPECT_GT(sound->pitch(), sound->minPitch);
    const glm::quat before = tailRotor->transform().localRotation();
    w.Frames(1);
    EXPECT_NE(tailRotor->transform().localRotation(), before) << "the tail rotor spins";
    // The main rotor turns about its up axis, so it stays level.
    EXPECT_GT(GameObject::Find("Heli/MainRotor")->transform().up().y, 0.99f);

    sound->SetEnabled(false);
    // Read with no frame in between, so disabling has to silence the sound at once.
    EXPECT_EQ(sound->volume(), 0.0f);

    const glm::vec3 target = heli->transform().position();
    // The offset is in world axes, which means behind only while the helicopter faces +z; this
    // test gives no yaw.
    const glm::vec3 wanted = target + glm::vec3(0, 5, -14);
    EXPECT_LT(glm::length(camera.position() - wanted), 0.5f) << "behind and above";
    // The aim point is 1 m above the helicopter. From 5 m up and 14 m back that is about 16
    // degrees down, so a level camera would score 0.96 and fail.
    EXPECT_GT(glm::dot(camera.forward(), glm::normalize(target + glm::vec3(0, 1, 0) - camera.position())),
              0.99f);
}

}  // namespace
}  // namespace cd
