/*
 * Checks how a lock-on component drives two pieces of state: the camera's lockTarget and the
 * controller's lockInStrafe flag. It is tested with an overridden hook that follows attacking and
 * aiming, and as the plain base, where a press toggles the lock. One test calls the hook directly
 * to pin down the rule for a single call; the others step frames and let the input call it. Each
 * scene has one enemy, so a released lock has nothing else to move to.
 */
#include <gtest/gtest.h>

#include "platform/kits/walker/CharacterHealth.h"
#include "platform/kits/walker/LockOnBase.h"
#include "platform/kits/walker/ShooterMeleeInput.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// The lock-on a game builds on the base: locked while the character attacks in melee or aims.
class AttackLockOn : public LockOnBase {
  public:
    // Counts hook calls, so a test can show that the input makes exactly one a frame.
    int updates = 0;
    // Passes the wish on at each update, false as well as true, so the end of an attack releases
    // the lock without a separate call. Without an input nothing is changed.
    void UpdateLockOn() override {
        ++updates;
        if (const ShooterMeleeInput* input = tpInput.get()) FollowLock(input->isAttacking || input->isAiming);
    }
};

// A walking character with its fighting input, its camera, and an enemy 5 m ahead of it.
template <class LockOn>
struct LockScene : test::TestWorld {
    // Wires the camera and controller into the input by hand, but not the link between input and
    // lock-on: the components find each other. The frame at the end lets the scene settle, and a
    // test may call the hook straight after construction.
    LockScene() {
        GameObject& player = GameObject::Create("Player");
        controller = &player.AddComponent<ThirdPersonController>();
        input = &player.AddComponent<ShooterMeleeInput>();
        GameObject& rig = GameObject::Create("Camera");
        camera = &rig.AddComponent<ThirdPersonCamera>();
        camera->target = Ref<Transform>(player.transform());
        input->cc = Ref<ThirdPersonController>(*controller);
        input->tpCamera = Ref<ThirdPersonCamera>(*camera);
        lockOn = &player.AddComponent<LockOn>();
        GameObject& foe = GameObject::Create("Enemy");
        foe.transform().SetPosition({0, 0, 5});
        enemy = &foe.AddComponent<CharacterHealth>();
        Frames(1);
    }
    ThirdPersonController* controller = nullptr;
    ShooterMeleeInput* input = nullptr;
    ThirdPersonCamera* camera = nullptr;
    LockOn* lockOn = nullptr;
    CharacterHealth* enemy = nullptr;
};

TEST(LockOnBase, FlagsFollowAttackAndAimAsTheLockRuleSays) {
    // A row gives the state before one hook call and the two results after it. lockInStrafeBefore
    // is there because some rows expect the flag to be left alone, which shows only against a
    // known starting value.
    struct Case {
        const char* name;
        bool attacking, aiming, customAction, enemyInRange, cameraLocked, strafeOnly, strafeWhileLocked,
            lockInStrafeBefore, hasCamera;
        bool expectLocked, expectLockInStrafe;
    };
    // Attacking or aiming asks for a lock. A custom action blocks taking a new one but doesn't
    // drop one already held. The strafe flag becomes locked and strafeWhileLocked together, except
    // in strafe-only movement or without a camera, where it keeps its value. Apart from the idle
    // row, the starting flag is the opposite of what that rule would write, so a missing write and
    // an unwanted one both fail.
    const Case cases[] = {
        // name                           atk    aim    custom inRng  locked only   swl    before cam    ->
        // locked strafe
        {"idle", false, false, false, true, false, false, true, false, true, false, false},
        {"melee attack locks", true, false, false, true, false, false, true, false, true, true, true},
        {"aiming locks", false, true, false, true, false, false, true, false, true, true, true},
        {"nothing in range", true, false, false, false, false, false, true, true, true, false, false},
        {"strafing while locked off", true, false, false, true, false, false, false, true, true, true, false},
        {"custom action takes no lock", true, false, true, true, false, false, true, true, true, false,
         false},
        {"custom action keeps its lock", true, false, true, true, true, false, true, false, true, true, true},
        {"not locking releases", false, false, false, true, true, false, true, true, true, false, false},
        {"strafe-only: flag untouched", true, false, false, true, false, true, true, false, true, true,
         false},
        {"strafe-only: released, kept", false, false, false, true, true, true, true, true, true, false, true},
        {"no camera: nothing happens", false, false, false, true, false, false, true, true, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockScene<AttackLockOn> s;
        // The player stands at the origin, so this puts the enemy 1 m beyond the range, whatever
        // the range is set to.
        if (!c.enemyInRange) s.enemy->transform().SetPosition({0, 0, s.lockOn->range + 1.0f});
        // Sets the lock directly, so the row starts locked without an earlier hook call.
        if (c.cameraLocked) s.camera->lockTarget = Ref<Transform>(s.enemy->transform());
        s.controller->customAction = c.customAction;
        s.controller->locomotionType =
            c.strafeOnly ? LocomotionType::OnlyStrafe : LocomotionType::FreeWithStrafe;
        s.controller->lockInStrafe = c.lockInStrafeBefore;
        s.lockOn->strafeWhileLockedOn = c.strafeWhileLocked;
        // Only the input's reference is cleared. The camera object lives on, so its lockTarget can
        // still be read below.
        if (!c.hasCamera) s.input->tpCamera.Reset();
        s.input->isAttacking = c.attacking;
        s.input->isAiming = c.aiming;

        // No frame is stepped after the setup, so any change comes from this one call.
        s.lockOn->UpdateLockOn();
        EXPECT_EQ(s.camera->lockTarget.get() != nullptr, c.expectLocked);
        if (c.expectLocked) {
            EXPECT_EQ(s.camera->lockTarget.get(), &s.enemy->transform());
        }
        EXPECT_EQ(s.controller->lockInStrafe, c.expectLockInStrafe);
    }
}

TEST(LockOnBase, TheInputCallsTheHookEachUpdateAndALockEndsWithTheAttack) {
    LockScene<AttackLockOn> s;
    EXPECT_EQ(s.input->lockOn.get(), s.lockOn) << "found on the character's object";
    // Read, not assumed to be zero, because the scene has already run a frame.
    const int before = s.lockOn->updates;
    s.Frames(3);
    EXPECT_EQ(s.lockOn->updates, before + 3);
    EXPECT_EQ(s.camera->lockTarget.get(), nullptr);

    s.input->Attack();
    s.Frames(1);
    EXPECT_TRUE(s.input->isAttacking);
    EXPECT_EQ(s.camera->lockTarget.get(), &s.enemy->transform());
    EXPECT_TRUE(s.controller->lockInStrafe);
    // Waits just past the attack's end; the hook then sees isAttacking false and lets go.
    s.Seconds(s.input->attackDuration + 0.1);
    EXPECT_FALSE(s.input->isAttacking);
    EXPECT_EQ(s.camera->lockTarget.get(), nullptr);
    EXPECT_FALSE(s.controller->lockInStrafe);

    // Aiming holds the lock; when the target dies it is let go.
    s.input->AimDown();
    s.Frames(1);
    EXPECT_TRUE(s.input->isAiming);
    EXPECT_EQ(s.camera->lockTarget.get(), &s.enemy->transform());
    // The aim is never released, so the lock ends here because the enemy died and not because the
    // wish to lock stopped.
    s.enemy->TakeDamage(1000.0f);
    s.Frames(1);
    EXPECT_EQ(s.camera->lockTarget.get(), nullptr);
    EXPECT_FALSE(s.controller->lockInStrafe);
}

TEST(LockOnBase, OnItsOwnAPressTogglesTheLock) {
    LockScene<LockOnBase> s;
    s.input->LockOnPressed();
    s.Frames(1);
    EXPECT_EQ(s.camera->lockTarget.get(), &s.enemy->transform());
    EXPECT_TRUE(s.controller->lockInStrafe);
    // The press must count once: if it were still seen on the following frames, the lock would
    // flip on and off.
    s.Frames(10);
    EXPECT_EQ(s.camera->lockTarget.get(), &s.enemy->transform()) << "held between presses";
    s.input->LockOnPressed();
    s.Frames(1);
    EXPECT_EQ(s.camera->lockTarget.get(), nullptr);
    EXPECT_FALSE(s.controller->lockInStrafe);

    // Locked again, it lets go when the target walks out of range.
    s.input->LockOnPressed();
    s.Frames(1);
    ASSERT_EQ(s.camera->lockTarget.get(), &s.enemy->transform());
    s.enemy->transform().SetPosition({0, 0, 50});
    s.Frames(1);
    EXPECT_EQ(s.camera->lockTarget.get(), nullptr);
    s.enemy->transform().SetPosition({0, 0, 5});
    // The enemy is back in range for a whole second, which would be time enough to lock again if
    // range alone decided it.
    s.Seconds(1.0);
    EXPECT_EQ(s.camera->lockTarget.get(), nullptr) << "the lock ended; a new press is needed";
}

}  // namespace
}  // namespace cd
