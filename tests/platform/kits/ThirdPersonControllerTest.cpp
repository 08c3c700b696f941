#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/Heading.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A walker on a flat street with a slope, a kerb and a wall, and its orbit camera looking along +Z.
class ThirdPersonControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "walker_street.json");
        walker = GameObject::Find("Walker").get();
        controller = walker->GetComponent<ThirdPersonController>().get();
        body = walker->GetComponent<Rigidbody>().get();
        // The stick is read against the camera's heading; here the tests turn the camera by hand.
        GameObject::Find("WalkerCamera")->GetComponent<ThirdPersonCamera>()->SetEnabled(false);
    }
    // Puts the walker down at `at` and lets it settle.
    void Stand(const glm::vec3& at, float heading = 0.0f) {
        walker->transform().SetPositionAndRotation(at, Transform::Euler({0.0f, heading, 0.0f}));
        body->SetVelocity(glm::vec3(0.0f));
        w.Seconds(1.0);
    }
    glm::vec3 At() const { return walker->transform().position(); }
    float Facing() const { return glm::degrees(Heading::Of(walker->transform().forward())); }

    test::TestWorld w;
    GameObject* walker = nullptr;
    ThirdPersonController* controller = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(ThirdPersonControllerTest, WalksWhereTheStickPointsRelativeToTheCameraAndStops) {
    struct Case {
        float cameraHeading, moveX, moveY;
        glm::vec3 expected;  // direction of travel
    };
    for (const Case& c : {Case{0, 0, 1, {0, 0, 1}}, Case{0, 1, 0, {1, 0, 0}}, Case{90, 0, 1, {1, 0, 0}},
                          Case{90, -1, 0, {0, 0, 1}}, Case{180, 0, -1, {0, 0, 1}}}) {
        SCOPED_TRACE(testing::Message()
                     << "camera " << c.cameraHeading << " stick " << c.moveX << "," << c.moveY);
        Stand({0, 0, 0}, 0.0f);
        ASSERT_TRUE(controller->isGrounded);
        GameObject::Find("WalkerCamera")
            ->transform()
            .SetRotation(Transform::Euler({10.0f, c.cameraHeading, 0.0f}));
        const glm::vec3 start = At();
        controller->moveX = c.moveX;
        controller->moveY = c.moveY;
        w.Seconds(2.0);
        const glm::vec3 travel = At() - start;
        // Speeding up takes walkSpeed / acceleration, about a seventh of a second.
        EXPECT_NEAR(glm::length(travel), controller->walkSpeed * 2.0f, 0.3f);
        EXPECT_GT(glm::dot(glm::normalize(travel), c.expected), 0.99f);
        EXPECT_NEAR(travel.y, 0.0f, 0.03f) << "stays on the ground";
        EXPECT_NEAR(controller->currentSpeed, controller->walkSpeed, 0.05f);
        EXPECT_NEAR(controller->inputMagnitude, 1.0f, 1e-4f);
        EXPECT_FALSE(controller->isSprinting);
        EXPECT_GT(glm::dot(walker->transform().forward(), c.expected), 0.99f)
            << "turned toward where it goes";
        EXPECT_GT(walker->transform().up().y, 0.999f);

        controller->moveX = controller->moveY = 0.0f;
        w.Seconds(0.5);
        const glm::vec3 stopped = At();
        EXPECT_LT(glm::length(stopped - start - travel), 0.4f) << "stops within a short step";
        EXPECT_LT(controller->currentSpeed, 0.01f);
        w.Seconds(1.0);
        EXPECT_LT(glm::length(At() - stopped), 0.01f) << "stands still";
    }
}

TEST_F(ThirdPersonControllerTest, SprintIsFasterThanWalking) {
    Stand({0, 0, 0});
    controller->moveY = 1.0f;
    w.Seconds(2.0);
    const float walked = At().z;
    controller->moveY = 0.0f;
    Stand({0, 0, 0});
    controller->moveY = 1.0f;
    controller->sprint = true;
    w.Seconds(2.0);
    const float sprinted = At().z;
    EXPECT_TRUE(controller->isSprinting);
    EXPECT_NEAR(controller->currentSpeed, controller->sprintSpeed, 0.05f);
    EXPECT_GT(sprinted, walked * 2.0f);
    // Two seconds at full speed less what speeding up at `acceleration` costs.
    const float speed = controller->sprintSpeed;
    EXPECT_NEAR(sprinted, speed * 2.0f - speed * speed / (2.0f * controller->acceleration), 0.1f);
}

TEST_F(ThirdPersonControllerTest, JumpsOnlyFromTheGroundAndLands) {
    Stand({0, 0, 0});
    controller->jump = true;
    float highest = 0.0f;
    bool leftGround = false;
    for (int frame = 0; frame < 120; ++frame) {
        w.Frames(1);
        highest = std::max(highest, At().y);
        leftGround = leftGround || !controller->isGrounded;
        // A second press in the air does nothing.
        if (frame == 20) {
            EXPECT_TRUE(controller->isJumping);
            controller->jump = true;
        }
    }
    EXPECT_TRUE(leftGround);
    EXPECT_NEAR(highest, controller->jumpHeight, 0.15f);
    EXPECT_TRUE(controller->isGrounded);
    EXPECT_FALSE(controller->isJumping);
    EXPECT_NEAR(At().y, 0.0f, 0.03f);
    w.Seconds(0.5);
    EXPECT_NEAR(At().y, 0.0f, 0.03f) << "no jump was kept from the press in the air";
}

TEST_F(ThirdPersonControllerTest, DeadStopsMovementAndIgnoresInput) {
    Stand({0, 0, 0});
    controller->moveY = 1.0f;
    w.Seconds(1.0);
    controller->isDead = true;
    w.Seconds(0.5);
    const glm::vec3 fallen = At();
    const float facing = Facing();
    controller->moveX = 1.0f;
    controller->sprint = true;
    controller->jump = true;
    w.Seconds(2.0);
    EXPECT_LT(glm::length(At() - fallen), 0.01f);
    EXPECT_LT(controller->currentSpeed, 0.01f);
    EXPECT_NEAR(Facing(), facing, 0.1f) << "does not turn";
    EXPECT_FALSE(controller->isSprinting);

    controller->isDead = false;
    w.Seconds(1.0);
    EXPECT_GT(glm::length(At() - fallen), 1.0f) << "walks again once alive";
}

TEST_F(ThirdPersonControllerTest, StandsOnSlopesStepsUpKerbsAndSlidesOffWalls) {
    // On a 20 degree slope it stands without sliding.
    Stand({20, 1.5f, 0});
    ASSERT_TRUE(controller->isGrounded);
    const glm::vec3 onSlope = At();
    w.Seconds(3.0);
    EXPECT_LT(glm::length(At() - onSlope), 0.02f);

    // It walks up the slope and back down keeping its feet on it all the way.
    auto slopeHeight = [](float z) { return 0.532f - 0.364f * z; };  // the slope's top face
    Stand({20, 0, 4});
    bool grounded = true;
    controller->moveY = -1.0f;
    for (int frame = 0; frame < 150; ++frame, w.Frames(1)) grounded = grounded && controller->isGrounded;
    ASSERT_LT(At().z, 0.0f);
    EXPECT_NEAR(At().y, slopeHeight(At().z), 0.05f);
    controller->moveY = 1.0f;
    for (int frame = 0; frame < 150; ++frame, w.Frames(1)) grounded = grounded && controller->isGrounded;
    EXPECT_TRUE(grounded) << "no hops off the slope";
    EXPECT_GT(At().z, 2.0f);
    EXPECT_NEAR(At().y, 0.0f, 0.03f);
    controller->moveY = 0.0f;

    // Walking into a 20 cm kerb it steps up onto it.
    Stand({-20, 0, 0});
    controller->moveY = 1.0f;
    w.Seconds(3.5);
    EXPECT_GT(At().z, 5.0f);
    EXPECT_NEAR(At().y, 0.2f, 0.03f);
    EXPECT_TRUE(controller->isGrounded);
    controller->moveY = 0.0f;

    // Jumping against a wall and pressing on into it, it falls back down rather than clinging,
    // even with controls snappy enough to push hard into the wall at every step.
    controller->acceleration = 60.0f;
    controller->airControl = 1.0f;
    Stand({0, 0, -19}, 180.0f);
    controller->moveY = -1.0f;
    w.Seconds(1.0);
    EXPECT_NEAR(At().z, -20.7f, 0.06f) << "against the wall";
    controller->jump = true;
    w.Seconds(0.3);
    EXPECT_GT(At().y, 0.5f);
    w.Seconds(0.9);
    EXPECT_NEAR(At().y, 0.0f, 0.03f);
    EXPECT_TRUE(controller->isGrounded);
    EXPECT_GT(At().z, -20.75f) << "not into the wall";
}

}  // namespace
}  // namespace cd
