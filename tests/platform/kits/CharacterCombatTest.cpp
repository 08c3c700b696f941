/*
 * Sets up small fights on flat ground and checks damage, death and revival. Attackers hold a
 * target and strike or shoot by themselves as time advances, while the player acts through
 * explicit presses and releases. CharacterHealth receives the damage and reports a death both
 * through an event and through bindings found by name. Expected health follows from the number of
 * attacks, so the durations are chosen to fall between two of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/kits/walker/CharacterHealth.h"
#include "platform/kits/walker/MeleeCharacter.h"
#include "platform/kits/walker/ShooterCharacter.h"
#include "platform/kits/walker/ShooterMeleeInput.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TestWorld.h"

namespace cd {

// Counts the calls a character's death bindings make.
class DeathCounterForCombatTest : public MonoBehaviour {
  public:
    int count = 0;
    void Count() { ++count; }
};

// Registers the method under a text name, which is how the death binding below refers to it.
CD_REFLECT(DeathCounterForCombatTest) {
    type.Op("Count", &DeathCounterForCombatTest::Count);
}

namespace {

// Deriving from TestWorld makes sure that the world exists before the constructor body creates
// objects in it.
struct Arena : test::TestWorld {
    Arena() {
        GameObject& ground = GameObject::Create("Ground");
        // The box is 1 thick, so a centre at -0.5 puts its top at height 0, where the characters
        // stand.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = glm::vec3(100, 1, 100);
        counter = &GameObject::Create("Counter").AddComponent<DeathCounterForCombatTest>();
    }
    // A character standing at `at` with a capsule on a dynamic body.
    template <class T>
    T& Character(const std::string& name, const glm::vec3& at) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        auto& capsule = object.AddComponent<CapsuleCollider>();
        // Half of the 1.8 height, which puts the capsule's bottom at the object's origin. A
        // position with y 0 therefore stands on the ground.
        capsule.center = glm::vec3(0, 0.9f, 0);
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        auto& body = object.AddComponent<Rigidbody>();
        body.mass = 70.0f;
        // Without this a dynamic capsule would tip over.
        body.constraints = RigidbodyConstraints::FreezeRotation;
        // Added last, so the capsule and the body are already on the object when the character
        // component arrives.
        return object.AddComponent<T>();
    }
    DeathCounterForCombatTest* counter = nullptr;
};

TEST(CharacterCombat, MeleeAndShooterKillTheirTargetExactlyOnce) {
    enum Kind { kMelee, kShooter };
    for (Kind kind : {kMelee, kShooter}) {
        SCOPED_TRACE(kind == kMelee ? "melee" : "shooter");
        // A fresh world for each kind, so no health, deaths or counts carry over.
        Arena a;
        auto& victim = a.Character<CharacterHealth>("Victim", {0, 0, 0});
        // The same death is watched in two ways: by this named binding and by the subscription
        // below. Both must fire once.
        victim.onDead.push_back(
            {Ref<Component>(*a.counter), "DeathCounterForCombatTest", "Count", std::nullopt});
        int died = 0;
        victim.died.Subscribe([&](CharacterHealth& who) {
            ++died;
            EXPECT_EQ(&who, &victim);
            // Health has already reached zero when subscribers are told.
            EXPECT_EQ(who.currentHealth, 0.0f);
        });
        // 100 health: ten blows of 10, or ten shots of 10; the melee fighter strikes once a
        // second, the shooter fires twice.
        CharacterHealth* attacker = nullptr;
        // The fighter stands within arm's reach at 1.2, while the gunman has 10 to shoot across.
        if (kind == kMelee) {
            auto& melee = a.Character<MeleeCharacter>("Fighter", {0, 0, 1.2f});
            melee.target = Ref<Transform>(victim.transform());
            attacker = &melee;
        } else {
            auto& shooter = a.Character<ShooterCharacter>("Gunman", {0, 0, 10});
            shooter.target = Ref<Transform>(victim.transform());
            attacker = &shooter;
        }
        // The attacker is held by its base type. The casts are valid because the kind decides
        // which class was created.
        auto attacks = [&] {
            if (kind == kMelee) return static_cast<MeleeCharacter*>(attacker)->attacksMade;
            return static_cast<ShooterCharacter*>(attacker)->shotsFired;
        };

        // The first attack comes almost at once. Blows near 0, 1, 2, 3 and 4 seconds make five by
        // 4.5, and shots half a second apart make five by 2.2. Either way 50 health is gone.
        a.Seconds(kind == kMelee ? 4.5 : 2.2);
        EXPECT_FALSE(victim.isDead);
        EXPECT_EQ(attacks(), 5);
        EXPECT_FLOAT_EQ(victim.currentHealth, 50.0f);
        // By now 10.5 or 5.2 seconds have passed, enough for an eleventh attack. A count of
        // exactly ten shows that the attacker stopped.
        a.Seconds(kind == kMelee ? 6.0 : 3.0);
        EXPECT_TRUE(victim.isDead);
        EXPECT_EQ(victim.currentHealth, 0.0f);
        EXPECT_EQ(attacks(), 10) << "stops attacking the dead";
        EXPECT_EQ(died, 1);
        EXPECT_EQ(a.counter->count, 1);
        EXPECT_EQ(victim.deaths(), 1);
        // The body is frozen along with switching off its collider. A dynamic body without one
        // would fall through the ground.
        EXPECT_TRUE(victim.GetComponent<Rigidbody>()->isKinematic);
        EXPECT_FALSE(victim.GetComponent<CapsuleCollider>()->enabled());

        victim.TakeDamage(50.0f);
        EXPECT_EQ(died, 1) << "the dead do not die again";
        EXPECT_EQ(a.counter->count, 1);

        // Revived, it stands again at full health, and can be killed once more.
        victim.Revive();
        EXPECT_FALSE(victim.isDead);
        EXPECT_EQ(victim.currentHealth, victim.maxHealth);
        EXPECT_FALSE(victim.GetComponent<Rigidbody>()->isKinematic);
        EXPECT_TRUE(victim.GetComponent<CapsuleCollider>()->enabled());
        // Nobody gives the attacker a new order: it still has its target and starts again once the
        // victim lives. Ten more attacks fit into this time.
        a.Seconds(kind == kMelee ? 11.0 : 6.0);
        EXPECT_TRUE(victim.isDead);
        EXPECT_EQ(died, 2);
        EXPECT_EQ(victim.deaths(), 2);
        EXPECT_FALSE(attacker->isDead);
    }
}

TEST(CharacterCombat, AWallStopsTheShotAndDamageRules) {
    Arena a;
    auto& victim = a.Character<CharacterHealth>("Victim", {0, 0, 0});
    auto& shooter = a.Character<ShooterCharacter>("Gunman", {0, 0, 10});
    shooter.target = Ref<Transform>(victim.transform());
    GameObject& wall = GameObject::Create("Wall");
    // Halfway between the two, and 3 high around a centre of 1.5, so it covers the line of fire
    // from the ground up.
    wall.transform().SetPosition({0, 1.5f, 5});
    wall.AddComponent<BoxCollider>().size = glm::vec3(4, 3, 0.5f);
    a.Seconds(2.0);
    // Shots that end in the wall still count as fired. Whether the last one struck is kept apart
    // in lastShotHit.
    EXPECT_GE(shooter.shotsFired, 4);
    EXPECT_FALSE(shooter.lastShotHit);
    EXPECT_EQ(victim.currentHealth, 100.0f);

    // Out of range it holds fire.
    wall.SetActive(false);
    // The target is 10 away. The wall is gone, so range is what holds the fire now.
    shooter.range = 5.0f;
    const int fired = shooter.shotsFired;
    a.Seconds(1.0);
    EXPECT_EQ(shooter.shotsFired, fired);
    EXPECT_EQ(victim.currentHealth, 100.0f);

    // Nonsense amounts change nothing; healing stops at the maximum.
    victim.TakeDamage(-5.0f);
    // Comparisons with NaN are false, so a test for negative amounts alone would let it through,
    // and health would become NaN.
    victim.TakeDamage(std::nanf(""));
    EXPECT_EQ(victim.currentHealth, 100.0f);
    victim.TakeDamage(30.0f);
    // 100 less 30 plus 50 would be 120, which is held at 100.
    victim.AddHealth(50.0f);
    EXPECT_EQ(victim.currentHealth, 100.0f);
}

TEST(CharacterCombat, ThePlayersStrikeHitsWhatIsInFrontAndItsShotsWhatItAimsAt) {
    Arena a;
    GameObject& player = GameObject::Create("Player");
    auto& controller = player.AddComponent<ThirdPersonController>();
    auto& input = player.AddComponent<ShooterMeleeInput>();
    GameObject& rig = GameObject::Create("PlayerCamera");
    rig.AddComponent<ThirdPersonCamera>().target = Ref<Transform>(player.transform());
    auto& ahead = a.Character<CharacterHealth>("Ahead", {0, 0, 1.2f});
    auto& behind = a.Character<CharacterHealth>("Behind", {0, 0, -1.2f});
    // Lets the new components start before the first press.
    a.Frames(1);

    // Two presses in one attack make one strike, on the one in front only.
    input.Attack();
    // One frame puts the second press inside the running attack, where it must be ignored and not
    // saved for later.
    a.Frames(1);
    EXPECT_TRUE(input.isAttacking);
    input.Attack();
    a.Seconds(1.0);
    EXPECT_FALSE(input.isAttacking);
    EXPECT_EQ(ahead.currentHealth, 100.0f - input.meleeDamage);
    EXPECT_EQ(behind.currentHealth, 100.0f);

    // The trigger without aiming fires nothing; aimed, shots go along the camera's view.
    ahead.transform().SetPosition({0, 0, 5});
    // The trigger stays down from here on, so the later AimDown alone is enough to start the
    // firing.
    input.ShootDown();
    a.Seconds(0.5);
    EXPECT_EQ(input.shotsFired, 0);
    input.AimDown();
    a.Seconds(0.6);
    EXPECT_TRUE(input.isAiming);
    EXPECT_TRUE(controller.isStrafing) << "aiming, it faces the camera's way";
    EXPECT_EQ(input.shotsFired, 3);
    // The single blow from before plus three shots. The first half second with the trigger down
    // has cost no health.
    EXPECT_EQ(ahead.currentHealth, 100.0f - input.meleeDamage - 3 * input.shotDamage);
    EXPECT_EQ(behind.currentHealth, 100.0f);
    input.ShootUp();
    input.AimUp();

    // The dead neither strike nor aim.
    ahead.transform().SetPosition({0, 0, 1.2f});
    // Death is set on the controller, and the separate input component has to respect it.
    controller.isDead = true;
    input.Attack();
    input.AimDown();
    a.Seconds(1.0);
    EXPECT_FALSE(input.isAttacking);
    EXPECT_FALSE(input.isAiming);
    EXPECT_EQ(ahead.currentHealth, 100.0f - input.meleeDamage - 3 * input.shotDamage);
}

}  // namespace
}  // namespace cd
