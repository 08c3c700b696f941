/*
 * Fires a tank's launcher in a scene built from a fixture file and checks what follows: the rate
 * of fire, hits and blast, death and destruction, and the kick of the aiming camera. A shot goes
 * from the launcher to a Projectile, which bursts and lowers the hit points of the DamageManagers
 * it reaches, and these raise their died event. The tests step simulated time between shots, since
 * a shot needs time to arrive and the launcher refuses to fire again too soon. A separate test
 * drops crates to check collision damage and needs no fixture file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Projectile.h"
#include "platform/kits/weapons/WeaponCameraEffect.h"
#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A tank whose launcher sits behind its own hull, so every shot has to pass through the shooter;
// 33 m ahead a thin plate with 60 hit points, and a crate on the ground beside it.
struct TankWeaponTest : ::testing::Test {
    test::TestWorld w;
    WeaponLauncher* launcher = nullptr;
    // A Ref tests false once its object is destroyed, so the tests can ask whether a target still
    // exists without touching a dead pointer.
    Ref<DamageManager> tank, target, crate;

    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "tank_weapon.json");
        launcher = GameObject::Find("/Tank/Launcher")->GetComponent<WeaponLauncher>().get();
        tank = GameObject::Find("Tank")->GetComponent<DamageManager>();
        target = GameObject::Find("Target")->GetComponent<DamageManager>();
        crate = GameObject::Find("Crate")->GetComponent<DamageManager>();
        w.Frames(2);  // colliders into the physics
    }
    // Counts the shots still in flight; zero after a shot means it has burst.
    size_t Projectiles() { return World::Current().FindObjectsOfType<Projectile>().size(); }
};

TEST_F(TankWeaponTest, ShootKeepsToTheFireIntervalAndOnlyWhileEnabled) {
    GameObject& crosshair = *World::Current().FindByPath("/Crosshair");
    launcher->displayHud = true;
    launcher->SetEnabled(false);
    w.Frames(1);
    EXPECT_FALSE(launcher->Shoot());
    EXPECT_EQ(Projectiles(), 0u) << "a disabled launcher fires nothing";
    EXPECT_FALSE(crosshair.activeSelf()) << "no HUD while off";

    launcher->SetEnabled(true);
    std::vector<double> shots;
    // 150 frames at 60 per second are 2.5 s. Shots fall on about frames 0, 30, 60, 90 and 120, and
    // a sixth would be due at frame 150, which the loop does not reach.
    for (int frame = 0; frame < 150; ++frame) {
        if (launcher->Shoot()) {
            shots.push_back(Time::timeAsDouble());
            EXPECT_FALSE(launcher->Shoot()) << "a second call in the same frame is refused";
        }
        w.Frames(1);
    }
    EXPECT_TRUE(crosshair.activeSelf());
    ASSERT_EQ(shots.size(), 5u) << "2.5 s at one shot per 0.5 s";
    EXPECT_EQ(launcher->shotCount(), 5);
    for (size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        // The 1e-9 allows for rounding in the summed frame times. The upper bound adds one frame,
        // because the launcher is only asked once the next frame has come.
        EXPECT_GE(gap, 0.5 - 1e-9);
        EXPECT_LT(gap, 0.5 + 1.0 / 60.0 + 1e-9) << "fires again on the first frame it may";
    }

    launcher->SetEnabled(false);
    // Twice the fire interval passes, so the refusal below can only come from the launcher being
    // disabled.
    w.Seconds(1.0);
    EXPECT_FALSE(launcher->Shoot());
    EXPECT_EQ(launcher->shotCount(), 5);
    EXPECT_FALSE(crosshair.activeSelf());
}

TEST_F(TankWeaponTest, ShotsHitTheTargetThroughTheirOwnerAndHurtByDistance) {
    int deaths = 0;
    target->died.Subscribe([&](DamageManager&) { ++deaths; });
    GameObject& crateObject = *GameObject::Find("Crate");
    const float crateX = crateObject.transform().position().x;

    ASSERT_TRUE(launcher->Shoot());
    // Long enough for the shot to arrive, and also past the 0.5 s fire interval, so the next Shoot
    // is accepted.
    w.Seconds(1.0);
    EXPECT_EQ(Projectiles(), 0u) << "burst on the plate";
    // 60 - 40 = 20. If the blast were added to the direct hit, the plate would end up lower.
    EXPECT_FLOAT_EQ(target->hitPoints(), 20.0f) << "the struck plate takes the full damage, once";
    EXPECT_FLOAT_EQ(tank->hitPoints(), 100.0f) << "the shot passed through its owner";
    EXPECT_LT(crate->hitPoints(), 100.0f) << "within the blast";
    EXPECT_GT(crate->hitPoints(), 80.0f) << "less than the centre of the blast";
    EXPECT_GT(crateObject.transform().position().x, crateX + 0.01f) << "pushed away from the burst";
    EXPECT_EQ(deaths, 0);

    // Another 40 against the remaining 20 kills the plate.
    ASSERT_TRUE(launcher->Shoot());
    w.Seconds(1.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(target) << "destroyed at zero hit points";
    EXPECT_FALSE(GameObject::Find("Target"));

    // With the plate gone the next shot flies on and bursts in the air when its time is up.
    ASSERT_TRUE(launcher->Shoot());
    w.Seconds(1.0);
    // Still flying after 1 s and gone after 3.5 s, so its lifetime lies between the two.
    EXPECT_EQ(Projectiles(), 1u);
    w.Seconds(2.5);
    EXPECT_EQ(Projectiles(), 0u);

    // A burst at the muzzle, right against the hull, spares the owner.
    ASSERT_TRUE(launcher->Shoot());
    // The earlier shots are all gone, so the one projectile found is the one just fired. Calling
    // Explode bursts it before it can move away from the hull.
    World::Current().FindObjectOfType<Projectile>()->Explode();
    w.Frames(1);
    EXPECT_FLOAT_EQ(tank->hitPoints(), 100.0f);
}

TEST_F(TankWeaponTest, APrefabShellKeepsItsOwnSettings) {
    launcher->projectilePrefab = SceneFile::LoadPrefab(std::filesystem::path(CITYDRIVE_TEST_DIR) /
                                                       "fixtures" / "tank_weapon_shell.json");
    ASSERT_TRUE(launcher->Shoot());
    Ref<Projectile> shell = World::Current().FindObjectOfType<Projectile>();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->gameObject().name(), "Shell");
    EXPECT_FLOAT_EQ(glm::length(shell->velocity()), 80.0f);
    w.Seconds(1.0);
    // The shell does 10 damage, 60 - 10 = 50, where the launcher's own shot did 40.
    EXPECT_FLOAT_EQ(target->hitPoints(), 50.0f);
    EXPECT_FLOAT_EQ(crate->hitPoints(), 100.0f) << "no blast";
}

TEST_F(TankWeaponTest, DeathIsRaisedOnceWhateverFollows) {
    int deaths = 0;
    // Keeps the object alive at zero hit points, so the calls after death still have something to
    // act on.
    target->destroyOnDeath = false;
    target->died.Subscribe([&](DamageManager& dead) {
        ++deaths;
        dead.ApplyDamage(5.0f);  // a listener hitting it again does not raise it twice
    });

    target->ApplyDamage(-5.0f);
    // NaN fails every ordered comparison, so a plain test for a negative amount would let it
    // through and the hit points would become NaN for good.
    target->ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(target->hitPoints(), 60.0f) << "damage never heals nor poisons the count";
    EXPECT_TRUE(w.log->Contains("refused damage"));

    target->ApplyDamage(50.0f);
    EXPECT_EQ(deaths, 0);
    // Only 10 hit points are left, so 25 overshoots; the count stops at 0 and does not go
    // negative.
    target->ApplyDamage(25.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(target->hitPoints(), 0.0f);
    target->ApplyDamage(10.0f);
    w.Frames(1);
    EXPECT_TRUE(target) << "kept when it should not be destroyed on death";
    // Already dead, so Kill raises no second event, yet it destroys the object in spite of
    // destroyOnDeath being false.
    target->Kill();
    EXPECT_EQ(deaths, 1);
    w.Frames(1);
    EXPECT_FALSE(target) << "Kill destroys even a wreck that was kept";
}

TEST_F(TankWeaponTest, KillDestroysTheObjectAtTheEndOfTheFrame) {
    int deaths = 0;
    crate->died.Subscribe([&](DamageManager&) { ++deaths; });
    Ref<GameObject> crateObject(&crate->gameObject());
    Ref<Rigidbody> body = crateObject->GetComponent<Rigidbody>();

    crate->Kill();
    // The second call is valid because destruction waits for the end of the frame, and it must not
    // raise died again.
    crate->Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(crate->isDead());
    EXPECT_FLOAT_EQ(crate->hitPoints(), 0.0f);
    EXPECT_TRUE(crateObject) << "still there until the frame ends";
    w.Frames(1);
    EXPECT_FALSE(crateObject);
    EXPECT_FALSE(crate);
    EXPECT_FALSE(body);
}

TEST_F(TankWeaponTest, TheAimingCameraKicksThenSettlesBack) {
    Transform& view = GameObject::Find("/VehicleCamera/Camera")->transform();
    Transform& other = GameObject::Find("OtherCamera")->transform();
    const glm::vec3 rest = view.localPosition();
    const glm::vec3 otherRest = other.localPosition();
    launcher->currentCamera = view.GetComponent<Camera>();

    ASSERT_TRUE(launcher->Shoot());
    w.Frames(1);
    EXPECT_LT(view.localPosition().z, rest.z - 0.1f) << "jolted back along the view";
    EXPECT_GT(view.forward().y, 0.01f) << "tipped up";
    EXPECT_EQ(other.localPosition(), otherRest) << "a camera the launcher does not aim through stays still";

    w.Seconds(0.5);
    // Exact equality is meant: the kick has to end on the rest pose itself, or small remainders
    // would add up shot after shot.
    EXPECT_EQ(view.localPosition(), rest);
    // glm::quat takes w first, so this is the identity rotation.
    EXPECT_EQ(view.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(other.localPosition(), otherRest);
    EXPECT_LT(target->hitPoints(), 60.0f) << "the shot went where the camera looked";
}

// Hard landings hurt only when collision damage is on, and only above the threshold.
TEST(DamageManagerCollisionTest, HardHitsAboveTheThresholdHurt) {
    struct Case {
        bool collisionDamage;
        float dropHeight;
        bool hurt;
    };
    // A 20 m fall lands at about sqrt(2 x 9.81 x 20) = 19.8 m/s, above the threshold of 10. A 1 m
    // fall lands at about 4.4 m/s, below it.
    for (const Case& c : {Case{true, 20.0f, true}, Case{false, 20.0f, false}, Case{true, 1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "damage " << c.collisionDamage << ", drop " << c.dropHeight);
        test::TestWorld w;
        GameObject& ground = GameObject::Create("Ground");
        // Centred at -0.5 with a height of 1, the ground has its top face at y = 0, so heights are
        // measured from there.
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().size = {50.0f, 1.0f, 50.0f};
        GameObject& crate = GameObject::Create("Crate");
        crate.transform().SetPosition({0.0f, 0.5f + c.dropHeight, 0.0f});
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>();
        auto& damage = crate.AddComponent<DamageManager>();
        damage.collisionDamage = c.collisionDamage;
        damage.destroyOnDeath = false;
        // The 20 m fall takes about 2 s, which leaves as long again for the crate to come to rest.
        w.Seconds(4.0);
        EXPECT_EQ(damage.hitPoints() < 100.0f, c.hurt) << damage.hitPoints();
        if (c.hurt) {
            // The expected loss is about 19.6, leaving some 80 hit points.
            EXPECT_GT(damage.hitPoints(), 50.0f) << "(19.8 - 10) m/s x 2";
        }
    }
}

}  // namespace
}  // namespace cd
