// The sandbox's walking character animates from what its controller does: legs at rest standing,
// a walk's swing walking, a run's sprinting, the jump clip in the air and back on landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/dev/SandboxDrive.h"
#include "platform/anim/Animator.h"
#include "platform/kits/vehicles/DrivingControls.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

float MostSwing(test::TestWorld& world, const Transform& leg, int frames) {
    float most = 0.0f;
    for (int i = 0; i < frames; ++i) {
        world.Frames(1);
        const glm::quat q = leg.localRotation();
        most = std::max(most, glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w)))));
    }
    return most;
}

TEST(SandboxWalkerAnimationTest, ThePlayersLegsFollowItsWalkRunAndJump) {
    test::TestWorld w;
    SceneFile::Build(std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "scenes" / "Sandbox.json");
    // The test holds the stick; the player's controls and the vehicle switching stay out of it.
    GameObject::Find("/DrivingControls")->GetComponent<DrivingControls>()->SetEnabled(false);
    GameObject::Find("/Sandbox")->GetComponent<SandboxDrive>()->SetEnabled(false);
    ThirdPersonController& walker = *GameObject::Find("/Player")->GetComponent<ThirdPersonController>();
    Animator& animator = *GameObject::Find("/Player/Body")->GetComponent<Animator>();
    const Transform* leg = GameObject::Find("/Player/Body")->transform().Find("Hips/UpperLegL");
    ASSERT_NE(leg, nullptr);
    ASSERT_EQ(walker.animator.get(), &animator) << "the controller found the animator below it";

    w.Seconds(1.0);  // settle on the ground
    EXPECT_TRUE(walker.isGrounded);
    EXPECT_LT(MostSwing(w, *leg, 60), 1.0f) << "standing";

    walker.moveY = 1.0f;
    w.Seconds(0.5);
    EXPECT_NEAR(animator.GetFloat("speed"), walker.walkSpeed, 0.05f);
    EXPECT_NEAR(MostSwing(w, *leg, 60), 28.0f, 4.0f) << "walking";

    walker.sprint = true;
    w.Seconds(0.5);
    EXPECT_NEAR(animator.GetFloat("speed"), walker.sprintSpeed, 0.1f);
    EXPECT_NEAR(MostSwing(w, *leg, 60), 50.0f, 4.0f) << "running";

    walker.jump = true;
    w.Frames(3);
    EXPECT_FALSE(animator.GetBool("grounded"));
    EXPECT_TRUE(animator.GetBool("jumping"));
    const AnimatorStateInfo air = animator.IsInTransition() ? animator.GetNextAnimatorStateInfo()
                                                            : animator.GetCurrentAnimatorStateInfo();
    EXPECT_EQ(air.name, "Jump");
    w.Seconds(2.0);
    EXPECT_TRUE(walker.isGrounded);
    EXPECT_TRUE(animator.GetBool("grounded"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "Locomotion") << "landed";
}

}  // namespace
}  // namespace cd
