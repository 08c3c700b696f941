/*
 * Moves boxes into, through and out of one another and checks which enter and exit calls each side
 * hears. `MakeSide` builds a box of a given kind with a ContactLog, which records calls as "enter
 * Name" and "exit Name", and `Carrier` drives the boxes that do not move by velocity. The tables
 * cover the pairings of kinds, switching one side off while inside, and callbacks that remove one
 * of the sides. Each test runs its world for a while and then reads the logs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

// Static here means a collider with no Rigidbody at all; the other two have one and differ in
// isKinematic.
enum class Kind { Static, Kinematic, Dynamic };

// Carries its object along +x at 6 m/s in the way its kind allows.
class Carrier : public MonoBehaviour {
  public:
    void FixedUpdate() override {
        const glm::vec3 step(6.0f * Time::fixedDeltaTime(), 0, 0);
        auto body = GetComponent<Rigidbody>();
        // With no body the Transform is moved directly, and a kinematic body goes through
        // MovePosition. A dynamic body is left alone, as the test gives it its velocity.
        if (!body)
            transform().SetPosition(transform().position() + step);
        else if (body->isKinematic)
            body->MovePosition(body->position() + step);
    }
};

// A unit box of the given kind, with its collider on the object or on a child.
GameObject& MakeSide(const char* name, const glm::vec3& position, Kind kind, bool trigger,
                     bool onChild = false) {
    GameObject& object = GameObject::Create(name);
    object.SetActive(false);
    object.transform().SetPosition(position);
    // The object that gets the collider. The Rigidbody below goes on the root either way, so with
    // `onChild` the collider and its body are on different objects.
    GameObject* holder = &object;
    if (onChild) {
        holder = &GameObject::Create(std::string(name) + "Part");
        holder->transform().SetParent(&object.transform(), false);
        // The part has its own log beside the root's, so a test can see that both are told.
        holder->AddComponent<test::ContactLog>();
    }
    holder->AddComponent<BoxCollider>().isTrigger = trigger;
    if (kind != Kind::Static) {
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = kind == Kind::Kinematic;
    }
    // Added before activation, so the log is in place for the first contact.
    object.AddComponent<test::ContactLog>();
    object.SetActive(true);
    return object;
}

struct PassCase {
    const char* name;
    Kind mover;
    bool moverTrigger;
    Kind still;
    bool stillTrigger;
    // The same number serves for enters and exits, and it is 0 or 1.
    int calls;  // enters and exits each side should see
    bool moverOnChild = false;
};
void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerPassTable : public ::testing::TestWithParam<PassCase> {};

// Two unit boxes overlap while their centres are less than 1 apart. The mover starts at x = -3 and
// goes at 6 m/s, so it is near x = 0 after half a second and near x = 6 after one and a half.
TEST_P(TriggerPassTable, PassingThroughEntersOnceAndExitsOnce) {
    const PassCase& c = GetParam();
    test::TestWorld w;
    GameObject& mover = MakeSide("Mover", {-3, 1, 0}, c.mover, c.moverTrigger, c.moverOnChild);
    GameObject& still = MakeSide("Still", {0, 1, 0}, c.still, c.stillTrigger);
    mover.AddComponent<Carrier>();
    w.Frames(1);
    // A carrier does not drive a dynamic body, so it gets the same 6 m/s here, and gravity is off
    // to keep it level.
    if (c.mover == Kind::Dynamic) mover.GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    w.Seconds(0.5);
    auto& moverLog = *mover.GetComponent<test::ContactLog>();
    auto& stillLog = *still.GetComponent<test::ContactLog>();
    EXPECT_EQ(moverLog.enters, c.calls) << "halfway";
    EXPECT_EQ(moverLog.exits, 0) << "halfway";
    w.Seconds(1.0);
    // Stops the test if the mover was blocked or did not move, since a missing exit would then
    // mean something else.
    ASSERT_GT(mover.transform().position().x, 2.0f) << "passed through";
    const std::vector<std::string> expected =
        c.calls ? std::vector<std::string>{"enter Still", "exit Still"} : std::vector<std::string>{};
    EXPECT_EQ(moverLog.calls, expected);
    // What the still side hears when the collider is on the mover's root; the child case expects
    // the part's name instead.
    const std::vector<std::string> seen =
        c.calls ? std::vector<std::string>{"enter Mover", "exit Mover"} : std::vector<std::string>{};
    if (c.moverOnChild) {
        // The collider's own object and its body's object both hear of it.
        const std::vector<std::string> fromPart{"enter Still", "exit Still"};
        // The part is the mover's only child, hence index 0.
        EXPECT_EQ(mover.transform().GetChild(0).gameObject().GetComponent<test::ContactLog>()->calls,
                  fromPart);
        // The other side is given the collider that touched it, so it logs the part's name and not
        // the name of the body's object.
        EXPECT_EQ(stillLog.calls, (std::vector<std::string>{"enter MoverPart", "exit MoverPart"}));
    } else {
        EXPECT_EQ(stillLog.calls, seen);
    }
}

// In the rows with 0 calls, either neither side has a Rigidbody or neither is a trigger. In the
// rows with 1, at least one side has a body and one is a trigger.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPassTable,
    ::testing::Values(
        PassCase{"DynamicBodyThroughStaticTrigger", Kind::Dynamic, false, Kind::Static, true, 1},
        PassCase{"DynamicBodyThroughKinematicTrigger", Kind::Dynamic, false, Kind::Kinematic, true, 1},
        PassCase{"DynamicTriggerOverStaticCollider", Kind::Dynamic, true, Kind::Static, false, 1},
        PassCase{"KinematicBodyThroughStaticTrigger", Kind::Kinematic, false, Kind::Static, true, 1},
        PassCase{"KinematicTriggerOverStaticCollider", Kind::Kinematic, true, Kind::Static, false, 1},
        PassCase{"TriggerOnABodysChildPart", Kind::Dynamic, true, Kind::Static, false, 1, true},
        PassCase{"StaticTriggerMovedOverStaticColliderHasNoBody", Kind::Static, true, Kind::Static, false, 0},
        PassCase{"KinematicThroughKinematicSolidNeitherTriggers", Kind::Kinematic, false, Kind::Kinematic,
                 false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToggleCase {
    const char* name;
    bool toggleTrigger;  // switch the trigger's object off and on, else the body's
};
void PrintTo(const ToggleCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerToggleTable : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(TriggerToggleTable, DeactivatingInsideCallsNoExitAndReactivatingEntersAgain) {
    test::TestWorld w;
    GameObject& zone = MakeSide("Zone", {0, 1, 0}, Kind::Static, true);
    // The zone now reaches from -2 to 2 on x, and the car starts at its centre, so they overlap
    // from the first step.
    zone.GetComponent<BoxCollider>()->size = {4, 4, 4};
    GameObject& car = MakeSide("Car", {0, 1, 0}, Kind::Dynamic, false);
    auto& zoneLog = *zone.GetComponent<test::ContactLog>();
    auto& carLog = *car.GetComponent<test::ContactLog>();
    w.Seconds(1.0);
    EXPECT_EQ(carLog.calls, std::vector<std::string>{"enter Zone"}) << "once, however long it stays";

    GameObject& toggled = GetParam().toggleTrigger ? zone : car;
    toggled.SetActive(false);
    w.Seconds(0.5);
    toggled.SetActive(true);
    w.Seconds(0.5);
    // Two enters in a row show that switching off logged no exit and that switching on counted as
    // a new arrival.
    EXPECT_EQ(carLog.calls, (std::vector<std::string>{"enter Zone", "enter Zone"}));
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"enter Car", "enter Car"}));

    // Leaving by moving does call exit. At 10 m/s the car is clear of the zone once its centre
    // passes x = 2.5, well within the second.
    car.GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
    w.Seconds(1.0);
    EXPECT_EQ(carLog.calls, (std::vector<std::string>{"enter Zone", "enter Zone", "exit Zone"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerToggleTable,
                         ::testing::Values(ToggleCase{"Body", false}, ToggleCase{"Trigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Does something drastic to whatever enters it, as pick-ups and kill zones do.
class Reactor : public MonoBehaviour {
  public:
    // Must be set before the first contact, as calling an empty std::function throws.
    std::function<void(Reactor&, Collider&)> react;
    void OnTriggerEnter(Collider& other) override { react(*this, other); }
};

struct ReactCase {
    const char* name;
    std::function<void(Reactor&, Collider&)> react;
    // Enters the zone should log in the first half second, with three coins inside it.
    int zoneEnters;
};
void PrintTo(const ReactCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerReactionTable : public ::testing::TestWithParam<ReactCase> {};

TEST_P(TriggerReactionTable, AnEnterCallMayTakeEitherSideAway) {
    test::TestWorld w;
    GameObject& zone = MakeSide("Zone", {0, 1, 0}, Kind::Static, true);
    zone.AddComponent<Reactor>().react = GetParam().react;
    // Three coins inside at once, so that later calls of the same step meet what earlier ones did.
    std::vector<std::shared_ptr<Object>> coins;
    // The coins are 0.3 apart and 0.2 wide, so they do not touch one another, and without gravity
    // they hover inside the zone.
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        GameObject& coin = GameObject::Create("Coin");
        coin.transform().SetPosition({x, 1, 0});
        coin.AddComponent<SphereCollider>().radius = 0.1f;
        coin.AddComponent<Rigidbody>().useGravity = false;
        coin.AddComponent<test::ContactLog>();
        // The shared pointer keeps the object's memory alive after it is destroyed, so the loop
        // below can still ask IsDestroyed.
        coins.push_back(coin.shared_from_this());
    }
    w.Seconds(0.5);
    auto& zoneLog = *zone.GetComponent<test::ContactLog>();
    EXPECT_EQ(zoneLog.enters, GetParam().zoneEnters);
    EXPECT_EQ(zoneLog.exits, 0);
    for (auto& coin : coins) {
        auto& object = static_cast<GameObject&>(*coin);
        // A destroyed coin is not asked for its log; the coins that were just switched off or lost
        // their collider are still checked.
        if (!object.IsDestroyed()) {
            EXPECT_EQ(object.GetComponent<test::ContactLog>()->exits, 0);
        }
    }
    // Matters for the row that switched the zone off. The coins inside enter again and the
    // reaction runs again, so more enters may follow, but still no exit.
    zone.SetActive(true);
    w.Seconds(0.5);
    EXPECT_EQ(zoneLog.exits, 0);
}

// Removing a coin leaves the other two to enter, which makes 3. Switching the zone off in the
// first call cancels the two still to come, which leaves 1. The immediate destroy takes the coin
// away during the call itself, the plain one only at the end of the frame.
INSTANTIATE_TEST_SUITE_P(
    Reactions, TriggerReactionTable,
    ::testing::Values(
        ReactCase{"DeactivateTheCoin", [](Reactor&, Collider& c) { c.gameObject().SetActive(false); }, 3},
        ReactCase{"DestroyTheCoinNow",
                  [](Reactor&, Collider& c) { World::Current().DestroyImmediate(c.gameObject()); }, 3},
        ReactCase{"DestroyTheCoinAtEndOfFrame",
                  [](Reactor&, Collider& c) { Object::Destroy(c.gameObject()); }, 3},
        ReactCase{"DisableTheCoinsCollider", [](Reactor&, Collider& c) { c.SetEnabled(false); }, 3},
        ReactCase{"DeactivateTheZone", [](Reactor& zone, Collider&) { zone.gameObject().SetActive(false); },
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cd
