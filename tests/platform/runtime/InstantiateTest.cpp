/*
 * Checks how Instantiate copies prefabs and live objects, with their children, components and
 * reflected fields. Most tests take a soldier prefab from a fixture scene, copy it, and compare
 * the copy with its template. References that point inside the copied tree must point into the
 * copy, while those that point outside keep their target. Awake counts show when copies wake: at
 * once in an active place, later under an inactive parent or while a scene is being built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Instantiate.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Its presence in the world tells a waking unit whether the scene builder had already finished.
class InstantiateTestMarker : public MonoBehaviour {};
// Left without a CD_REFLECT block on purpose, so Instantiate has to skip it and log that.
class InstantiateTestUnregistered : public MonoBehaviour {};

// Carries one field of each kind the copy must handle: a plain value, references to an object, a
// transform and a component, a list of references, and a shared prefab. Its Awake records what was
// visible at that moment.
class InstantiateTestUnit : public MonoBehaviour {
  public:
    int hp = 0;
    Ref<GameObject> weapon;
    Ref<Transform> muzzle;
    Ref<InstantiateTestUnit> leader;
    std::vector<Ref<GameObject>> parts;
    std::shared_ptr<Prefab> spawn;

    // Shared by all units and by all tests in the process, so the fixture sets it back to 0 before
    // each test.
    static inline int awakes = 0;
    // Stays at -1 if no weapon with a unit could be reached during Awake, which tells that case
    // apart from a weapon whose hp is 0.
    int weaponHpAtAwake = -1;
    bool sawMarkerAtAwake = false;
    // Runs while the copy is waking, so it sees a half-made copy if references or child fields
    // were filled in too late.
    void Awake() override {
        ++awakes;
        if (weapon)
            if (auto unit = weapon->GetComponent<InstantiateTestUnit>()) weaponHpAtAwake = unit->hp;
        sawMarkerAtAwake = static_cast<bool>(World::Current().FindObjectOfType<InstantiateTestMarker>());
    }
};

CD_REFLECT(InstantiateTestMarker) {}
// Lists the fields by name for copying. The counters and the Awake records are left out, so a copy
// starts with their default values.
CD_REFLECT(InstantiateTestUnit) {
    type.Field("hp", &InstantiateTestUnit::hp)
        .Field("weapon", &InstantiateTestUnit::weapon)
        .Field("muzzle", &InstantiateTestUnit::muzzle)
        .Field("leader", &InstantiateTestUnit::leader)
        .Field("parts", &InstantiateTestUnit::parts)
        .Field("spawn", &InstantiateTestUnit::spawn);
}

// Compares with a tolerance of 0.001 per axis, since rotations and parent transforms leave small
// rounding errors.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Dereferences the lookup without a check, so the object must carry a unit.
InstantiateTestUnit& UnitOf(const GameObject& object) {
    return *object.GetComponent<InstantiateTestUnit>();
}
GameObject& Child(const GameObject& object, int index) {
    return object.transform().GetChild(index).gameObject();
}

class InstantiateTest : public ::testing::Test {
  protected:
    // The world member is built before this body runs, so it already exists when the resolver is
    // set.
    InstantiateTest() {
        InstantiateTestUnit::awakes = 0;
        SceneManager::SetSourceResolver(
            SceneFile::Resolver({std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures"}));
    }
    // Loads the fixture scene and returns the prefab that the barracks' unit refers to. The caller
    // gets a plain reference and does not share ownership.
    const Prefab& LoadSoldier() {
        SceneManager::LoadScene("InstantiateTest_scene");
        w.Frames(1);
        GameObject* barracks = w.world.FindByPath("/Barracks");
        // Throws instead of using an ASSERT macro, because those can only be used in functions
        // that return void.
        if (!barracks || !UnitOf(*barracks).spawn)
            throw std::runtime_error("InstantiateTest_scene did not load");
        return *UnitOf(*barracks).spawn;
    }
    test::TestWorld w;
};

TEST_F(InstantiateTest, PrefabCopiesPointInsideThemselvesAndKeepOutsideReferences) {
    const Prefab& soldier = LoadSoldier();
    GameObject& general = *w.world.FindByPath("/General");
    // Barracks and General have woken. The template's own units have not, which makes 2 the base
    // for the later counts.
    ASSERT_EQ(InstantiateTestUnit::awakes, 2);

    // Without a place, the copy takes the template's own position {5, 0, 0} and its 90 degree
    // turn; the second call overrides both.
    GameObject& first = Instantiate(soldier);
    GameObject& second = Instantiate(soldier, {0, 0, 10}, Transform::Euler({0, 180, 0}));
    for (GameObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first" : "second");
        EXPECT_EQ(copy->name(), "Soldier");
        EXPECT_EQ(copy->tag(), "Player");
        EXPECT_EQ(copy->layer(), 4);
        ExpectVec(copy->transform().localScale(), {1, 2, 1});
        ASSERT_EQ(copy->transform().childCount(), 2);
        GameObject& gun = Child(*copy, 0);
        GameObject& holster = Child(*copy, 1);
        ExpectVec(gun.transform().localPosition(), {0, 1, 0});
        EXPECT_TRUE(gun.activeInHierarchy());
        EXPECT_FALSE(holster.activeSelf());

        const InstantiateTestUnit& unit = UnitOf(*copy);
        EXPECT_EQ(unit.hp, 5);
        // The weapon, muzzle and parts entries were set to objects inside the template, so each
        // copy must refer to its own gun and to itself. The leader is the general, outside the
        // template, and stays the same object for both copies.
        EXPECT_EQ(unit.weapon.get(), &gun);
        EXPECT_EQ(unit.muzzle.get(), &gun.transform());
        EXPECT_EQ(unit.leader.get(), &UnitOf(general));
        ASSERT_EQ(unit.parts.size(), 3u);
        EXPECT_EQ(unit.parts[0].get(), copy);
        EXPECT_EQ(unit.parts[1].get(), &gun);
        EXPECT_EQ(unit.parts[2].get(), &general);
        EXPECT_EQ(UnitOf(gun).leader.get(), &unit);
        // The gun's unit is disabled, yet it still wakes, so each copy adds two to the awake
        // count.
        EXPECT_FALSE(UnitOf(gun).enabled());
        EXPECT_FALSE(UnitOf(gun).isActiveAndEnabled());
        // The gun's hp of 1 is already readable in the soldier's Awake, so the whole tree is
        // filled in before any of it wakes.
        EXPECT_EQ(unit.weaponHpAtAwake, 1);  // the copy woke up whole
    }
    ExpectVec(first.transform().position(), {5, 0, 0});
    ExpectVec(first.transform().eulerAngles(), {0, 90, 0});
    ExpectVec(second.transform().position(), {0, 0, 10});
    ExpectVec(second.transform().eulerAngles(), {0, 180, 0});

    // The template is untouched and still asleep; only the copies joined the scene.
    EXPECT_EQ(UnitOf(soldier.root()).weapon.get(), &Child(soldier.root(), 0));
    EXPECT_FALSE(soldier.root().activeInHierarchy());
    // Two from the scene, plus a soldier and a gun for each of the two copies.
    EXPECT_EQ(InstantiateTestUnit::awakes, 2 + 4);
    EXPECT_EQ(w.world.FindObjectsOfType<InstantiateTestUnit>().size(), 2u + 4u);
    // Barracks, General and the two copies; the template is not among the roots.
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 4u);

    // The engine idiom for an inactive copy: switch the template off, copy, switch it back on.
    soldier.root().SetActive(false);
    GameObject& asleep = Instantiate(soldier);
    // Restores the template's own flag for later copies; the copy made in between keeps the
    // inactive flag it was given.
    soldier.root().SetActive(true);
    EXPECT_FALSE(asleep.activeSelf());
    EXPECT_FALSE(soldier.root().activeInHierarchy());  // a template never wakes
    EXPECT_EQ(InstantiateTestUnit::awakes, 2 + 4);
}

TEST_F(InstantiateTest, LiveObjectCopyKeepsFlagsAndSkipsUnregisteredComponents) {
    GameObject& depot = GameObject::Create("Depot");
    auto& depotUnit = depot.AddComponent<InstantiateTestUnit>();
    GameObject& crane = GameObject::Create("Crane");
    crane.transform().SetPosition({10, 0, 0});
    GameObject& hook = GameObject::Create("Hook");
    hook.transform().SetParent(&crane.transform());
    hook.transform().SetLocalPosition({0, 2, 0});
    // Added next to a registered unit on the same object, so the test can show that skipping one
    // component does not lose the other.
    hook.AddComponent<InstantiateTestUnregistered>();
    hook.AddComponent<InstantiateTestUnit>().hp = 2;
    hook.SetActive(false);
    auto& craneUnit = crane.AddComponent<InstantiateTestUnit>();
    craneUnit.hp = 9;
    // The hook is a child of the crane, so the copy must point to its own hook; the depot set as
    // leader is outside and must stay shared.
    craneUnit.weapon = hook;
    craneUnit.leader = depotUnit;
    craneUnit.SetEnabled(false);
    // The units above were added to active objects and have already woken, so the test counts from
    // here and not from 0.
    const int awakes = InstantiateTestUnit::awakes;

    GameObject& copy = Instantiate(crane);
    ExpectVec(copy.transform().position(), {10, 0, 0});
    const InstantiateTestUnit& unit = UnitOf(copy);
    EXPECT_EQ(unit.hp, 9);
    // The disabled flag is copied too, and it does not keep the copy from waking, as the count
    // below shows.
    EXPECT_FALSE(unit.enabled());
    EXPECT_EQ(unit.leader.get(), &depotUnit);
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& hookCopy = Child(copy, 0);
    EXPECT_EQ(unit.weapon.get(), &hookCopy);
    EXPECT_FALSE(hookCopy.activeSelf());
    EXPECT_EQ(UnitOf(hookCopy).hp, 2);
    EXPECT_FALSE(hookCopy.GetComponent<InstantiateTestUnregistered>());
    EXPECT_TRUE(
        w.log->Contains("InstantiateTestUnregistered on '/Crane/Hook' is not a registered component type"));
    EXPECT_EQ(craneUnit.weapon.get(), &hook);            // the original is untouched
    EXPECT_EQ(InstantiateTestUnit::awakes, awakes + 1);  // the inactive hook's copy waits

    // A child copied on its own becomes a root where the child is in the world.
    hook.SetActive(true);
    // The hook sits at local {0, 2, 0} under a crane at {10, 0, 0}, which gives {10, 2, 0} in the
    // world.
    ExpectVec(Instantiate(hook).transform().position(), {10, 2, 0});

    // Placed inside the original, the copy is made of what the original was before.
    GameObject& nested = Instantiate(crane, &hook.transform());
    EXPECT_EQ(nested.transform().childCount(), 1);
    EXPECT_EQ(&nested.transform().parent()->gameObject(), &hook);
}

TEST_F(InstantiateTest, UnderAParentTheCopyTakesItsPlaceAndWaitsWhileItIsInactive) {
    const Prefab& soldier = LoadSoldier();
    GameObject& slot = GameObject::Create("Slot");
    slot.transform().SetPosition({0, 10, 0});
    slot.SetActive(false);
    const int awakes = InstantiateTestUnit::awakes;

    GameObject& copy = Instantiate(soldier, &slot.transform());
    EXPECT_EQ(copy.transform().parent(), &slot.transform());
    // With only a parent given, the template's position is used as a local one, so the copy stands
    // 5 along x from the slot and not at the world point {5, 0, 0}.
    ExpectVec(copy.transform().localPosition(), {5, 0, 0});
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_EQ(InstantiateTestUnit::awakes, awakes);
    slot.SetActive(true);
    EXPECT_TRUE(copy.activeInHierarchy());
    // Activating the parent wakes the soldier and its gun together.
    EXPECT_EQ(InstantiateTestUnit::awakes, awakes + 2);

    // A position passed with a parent is in world space: the copy ends up at {1, 1, 1} although
    // the slot is at height 10. The quaternion, with w first, is no rotation.
    GameObject& placed = Instantiate(soldier, {1, 1, 1}, glm::quat(1, 0, 0, 0), &slot.transform());
    ExpectVec(placed.transform().position(), {1, 1, 1});
    EXPECT_EQ(placed.transform().parent(), &slot.transform());
    EXPECT_TRUE(placed.activeInHierarchy());  // under an active parent it wakes at once
    EXPECT_EQ(InstantiateTestUnit::awakes, awakes + 4);
}

TEST_F(InstantiateTest, CopiesMadeWhileASceneIsBuiltWakeWithTheScene) {
    const Prefab& soldier = LoadSoldier();
    SceneManager::RegisterBuilder("InstantiateTest_built", [&] {
        GameObject& original = GameObject::Create("Original");
        original.AddComponent<InstantiateTestUnit>().hp = 3;
        Instantiate(original);
        Instantiate(soldier);
        // Created last on purpose: a unit that woke during the build could not have seen this
        // marker, so finding it proves that waking waited for the builder to finish.
        GameObject::Create("Late").AddComponent<InstantiateTestMarker>();
    });
    // Drops the two awakes of the fixture scene, so that only units of the built scene are
    // counted.
    InstantiateTestUnit::awakes = 0;
    SceneManager::LoadScene("InstantiateTest_built");
    w.Frames(1);

    ASSERT_EQ(SceneManager::GetActiveScene().name, "InstantiateTest_built");
    std::vector<std::string> roots;
    for (auto& root : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(root->name());
    // Roots are listed in the order they were made, and a copy keeps its source's name without a
    // suffix.
    EXPECT_EQ(roots, (std::vector<std::string>{"Original", "Original", "Soldier", "Late"}));
    EXPECT_EQ(InstantiateTestUnit::awakes, 4);  // both originals' copies and the soldier with its gun
    for (auto& unit : w.world.FindObjectsOfType<InstantiateTestUnit>()) EXPECT_TRUE(unit->sawMarkerAtAwake);
}

}  // namespace
}  // namespace cd
