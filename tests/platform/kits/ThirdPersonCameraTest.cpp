#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/Heading.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class ThirdPersonCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "walker_street.json");
        walker = GameObject::Find("Walker").get();
        rig = GameObject::Find("WalkerCamera").get();
        camera = rig->GetComponent<ThirdPersonCamera>().get();
        w.Seconds(0.5);
    }
    // Degrees of the rig's heading from the walker, as the camera's own yaw reads it.
    float Behind() const {
        const glm::vec3 toward = walker->transform().position() - rig->transform().position();
        float heading = glm::degrees(Heading::Of({toward.x, 0.0f, toward.z}));
        return heading < 0.0f ? heading + 360.0f : heading;
    }

    test::TestWorld w;
    GameObject* walker = nullptr;
    GameObject* rig = nullptr;
    ThirdPersonCamera* camera = nullptr;
};

TEST_F(ThirdPersonCameraTest, SwingsBehindTheCharacterOnlyWhileAutoBehindIsRaised) {
    // The walker turns to face +X (heading 90) while the camera looks along +Z.
    walker->transform().SetRotation(Transform::Euler({0.0f, 90.0f, 0.0f}));
    EXPECT_NEAR(camera->yaw(), 0.0f, 0.01f);
    w.Seconds(2.0);
    EXPECT_NEAR(camera->yaw(), 0.0f, 0.01f) << "left alone, it keeps its own heading";
    EXPECT_NEAR(Behind(), 0.0f, 0.5f);

    camera->autoBehindTarget = true;
    w.Seconds(2.0);
    EXPECT_NEAR(camera->yaw(), 90.0f, 1.0f);
    EXPECT_NEAR(Behind(), 90.0f, 1.0f);
    const glm::vec3 offset = rig->transform().position() - walker->transform().position();
    EXPECT_LT(offset.x, -3.0f) << "behind the walker's back";
    EXPECT_GT(offset.y, camera->height) << "above its head, looking down";
    EXPECT_GT(glm::dot(rig->transform().forward(), walker->transform().forward()), 0.95f);

    // Lowered again, the player's look input turns it away and it stays there.
    camera->autoBehindTarget = false;
    camera->lookX = 10.0f;
    w.Frames(1);
    EXPECT_NEAR(camera->yaw(), 90.0f + 10.0f * camera->xSpeed, 1.0f);
    w.Seconds(1.0);
    EXPECT_NEAR(camera->yaw(), 90.0f + 10.0f * camera->xSpeed, 1.0f) << "the look input is read once";
}

TEST_F(ThirdPersonCameraTest, LookInputIsClampedAndAWallBehindPullsTheCameraIn) {
    EXPECT_NEAR(camera->currentDistance(), camera->distance, 1e-4f);
    camera->lookY = 1000.0f;
    w.Frames(1);
    EXPECT_NEAR(camera->pitch(), camera->yMinLimit, 1e-4f);
    camera->lookY = -1000.0f;
    w.Frames(1);
    EXPECT_NEAR(camera->pitch(), camera->yMaxLimit, 1e-4f);
    camera->SnapBehindTarget();
    ASSERT_NEAR(camera->pitch(), camera->defaultPitch, 1e-4f);

    // A wall 2 m behind the walker: the camera comes in front of it, the walker's own capsule
    // (which the view line starts inside) does not count.
    GameObject& wall = GameObject::Create("BackWall");
    wall.transform().SetPosition({0.0f, 2.0f, -2.5f});
    wall.AddComponent<BoxCollider>().size = glm::vec3(6.0f, 4.0f, 1.0f);
    w.Frames(2);
    EXPECT_LT(camera->currentDistance(), 2.0f / std::cos(glm::radians(camera->defaultPitch)));
    EXPECT_GT(camera->currentDistance(), camera->minDistance);
    EXPECT_GT(rig->transform().position().z, -2.0f) << "in front of the wall";

    wall.SetActive(false);
    w.Frames(2);
    EXPECT_NEAR(camera->currentDistance(), camera->distance, 1e-4f);
}

}  // namespace
}  // namespace cd
