/*
 * Walks a pedestrian through a scene fixture and checks that three components share the work: the
 * NavMeshAgent plans the path and moves the body, the ThirdPersonController turns it, and
 * AICharacterControl keeps them heading for the target. One test runs through four stages in
 * order, each starting where the last ended: walk round the block, stay, follow a moved goal, and
 * stand still once dead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/walker/AICharacterControl.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A 20 m square with a 4 m block in the middle; a pedestrian at its west side, its goal at the east.
TEST(AICharacterControl, WalksAroundTheObstacleToItsTargetTurningTheBodyItself) {
    test::TestWorld w;
    SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "walker_nav.json");
    GameObject* pedestrian = GameObject::Find("Pedestrian").get();
    auto* ai = pedestrian->GetComponent<AICharacterControl>().get();
    auto* agent = pedestrian->GetComponent<NavMeshAgent>().get();
    auto* character = pedestrian->GetComponent<ThirdPersonController>().get();
    Transform& body = pedestrian->transform();

    // The flags and the path below are read only after these frames have given the components time
    // to set them up.
    w.Frames(2);
    EXPECT_FALSE(agent->updateRotation) << "the agent does not turn the body";
    EXPECT_TRUE(pedestrian->GetComponent<Rigidbody>()->isKinematic) << "the agent places it";
    ASSERT_TRUE(agent->hasPath());
    EXPECT_GT(agent->path().Length(), 16.5f) << "around the block, not through it";

    bool clear = true;
    int facingSamples = 0, facingAlong = 0;
    double took = 0.0;
    // The time limit ends the loop if the pedestrian never arrives; the assertion after it then
    // fails instead of the test hanging.
    while (!ai->arrived() && took < 30.0) {
        w.Frames(1);
        took += 1.0 / 60.0;
        const glm::vec3 at = body.position();
        // The block reaches 2 m from the centre on each axis, so being beyond 2.2 m on either one
        // keeps the body's centre outside it. One bad frame leaves clear false for good.
        clear = clear && (std::abs(at.x) > 2.2f || std::abs(at.z) > 2.2f);
        const glm::vec3 v = agent->velocity();
        // Facing is judged only above 1 m/s, where the direction of travel means something. A dot
        // product over 0.9 allows about 25 degrees of error.
        if (glm::length(glm::vec2(v.x, v.z)) > 1.0f) {
            ++facingSamples;
            if (glm::dot(body.forward(), glm::normalize(glm::vec3(v.x, 0.0f, v.z))) > 0.9f) ++facingAlong;
            EXPECT_NEAR(character->currentSpeed, glm::length(glm::vec2(v.x, v.z)), 0.3f);
        }
    }
    ASSERT_TRUE(ai->arrived());
    EXPECT_TRUE(clear);
    // At 60 frames a second this asks for over 5 s of real walking, so the share tested next
    // cannot pass on a handful of samples.
    EXPECT_GT(facingSamples, 300);
    EXPECT_GT(facingAlong, facingSamples * 9 / 10) << "faces where it walks, turned by the character";
    EXPECT_LT(glm::distance(glm::vec2(body.position().x, body.position().z), glm::vec2(8.0f, 0.0f)), 0.1f);

    // It stays there; a target moved away is followed.
    w.Seconds(1.0);
    EXPECT_LT(glm::distance(glm::vec2(body.position().x, body.position().z), glm::vec2(8.0f, 0.0f)), 0.1f);
    EXPECT_LT(character->currentSpeed, 0.01f);
    GameObject::Find("Goal")->transform().SetPosition({8.0f, 0.0f, 6.0f});
    w.Seconds(6.0);
    EXPECT_TRUE(ai->arrived());
    EXPECT_LT(glm::distance(glm::vec2(body.position().x, body.position().z), glm::vec2(8.0f, 6.0f)), 0.1f);

    // Dead, it stands.
    GameObject::Find("Goal")->transform().SetPosition({-8.0f, 0.0f, 6.0f});
    // The goal has just moved away, so there is somewhere to go and standing still is down to
    // isDead.
    character->isDead = true;
    const glm::vec3 fell = body.position();
    w.Seconds(2.0);
    EXPECT_LT(glm::length(body.position() - fell), 0.01f);
}

}  // namespace
}  // namespace cd
