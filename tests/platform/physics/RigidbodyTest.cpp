/*
 * Steps rigid bodies through short stretches of time and compares their motion with closed
 * formulas or with bounds. Most tests make a world, set up a body, run one or more frames so that
 * its fields take effect, then give it a velocity or a push and run on. Time scale, constraints,
 * drag and force modes are tables; kinematic pushing, teleports, centre of mass, removal of a body
 * and deactivation are single tests. Where the number of fixed steps matters, it is either counted
 * by a StepCounter or fixed at one a frame through SetFrameTime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

// The size of gravity used for the expected falls. It has to match the gravity the world applies,
// or the table of falls fails.
constexpr float kG = 9.81f;

// Bullet integrates velocity, then position, each step: after n steps of dt from rest a body has
// fallen g dt² n(n+1)/2.
float FallAfter(int steps, float dt) {
    // For 50 steps of 0.02 s this gives 9.81 * 0.0004 * 1275 = 5.003 m, while the smooth g t²/2
    // gives 4.905 m. The gap is far above the 1e-3 tolerance, so the step formula is needed.
    return kG * dt * dt * static_cast<float>(steps * (steps + 1)) / 2.0f;
}

struct FallCase {
    const char* name;
    bool kinematic;
    bool useGravity;
    float timeScale;
    float fixedDeltaTime;
    bool falls;
};
void PrintTo(const FallCase& c, std::ostream* out) {
    *out << c.name;
}

class FallTable : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallTable, FallsByTheFixedStepsOfScaledTime) {
    const FallCase& c = GetParam();
    test::TestWorld w;
    // Both settings are made before any frame runs, so the whole second is stepped with them.
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedDeltaTime);
    // Counts the fixed steps that really ran. The expected height is worked out from this count,
    // so the test does not depend on how a second of frames divides into steps.
    auto& counter = GameObject::Create("Counter").AddComponent<test::StepCounter>();
    Rigidbody& body = test::MakeBox("Box", {0, 100, 0}, c.useGravity, c.kinematic);
    w.Seconds(1.0);
    const float expected = c.falls ? 100.0f - FallAfter(counter.steps, c.fixedDeltaTime) : 100.0f;
    EXPECT_NEAR(body.transform().position().y, expected, 1e-3f) << counter.steps << " steps";
    // With no steps the expected fall is 0 anyway, so the height alone would not show whether time
    // had stopped.
    if (c.timeScale == 0.0f) {
        EXPECT_EQ(counter.steps, 0);
    }
    // Guards the falling cases: with a count of 0, FallAfter returns 0 and a body that had not
    // moved would pass the height check.
    if (c.falls) {
        EXPECT_GT(counter.steps, 0);
    }
}

// The Kinematic row keeps gravity on, to show that being kinematic is enough to hold a body up.
INSTANTIATE_TEST_SUITE_P(Bodies, FallTable,
                         ::testing::Values(FallCase{"Dynamic", false, true, 1.0f, 0.02f, true},
                                           FallCase{"DynamicAtHalfSpeed", false, true, 0.5f, 0.02f, true},
                                           FallCase{"DynamicWithFinerSteps", false, true, 1.0f, 0.005f, true},
                                           FallCase{"Kinematic", true, true, 1.0f, 0.02f, false},
                                           FallCase{"WithoutGravity", false, false, 1.0f, 0.02f, false},
                                           FallCase{"TimeScaleZeroRunsNoSteps", false, true, 0.0f, 0.02f,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConstraintCase {
    const char* name;
    RigidbodyConstraints constraints;
    // Which world axes the body should move along, indexed x, y, z.
    glm::bvec3 moves;
    bool turns;
};
void PrintTo(const ConstraintCase& c, std::ostream* out) {
    *out << c.name;
}

class ConstraintTable : public ::testing::TestWithParam<ConstraintCase> {};

TEST_P(ConstraintTable, FrozenAxesHoldUnderVelocityForceAndGravity) {
    const ConstraintCase& c = GetParam();
    test::TestWorld w;
    Rigidbody& body = test::MakeBox("Box", {0, 50, 0});
    body.constraints = c.constraints;
    // This frame puts the constraints into effect. The start is read after it, so what an unfrozen
    // body falls meanwhile is not counted.
    w.Frames(1);
    const glm::vec3 start = body.transform().position();
    // Velocity, impulse and gravity all act on the body, so a freeze that covered just one of them
    // would show up as movement.
    body.SetVelocity({1, 1, 1});
    body.SetAngularVelocity({1, 2, 3});
    body.AddForce({5, 5, 5}, ForceMode::Impulse);
    body.AddTorque({1, 1, 1}, ForceMode::Impulse);
    w.Seconds(0.5);
    const glm::vec3 moved = body.transform().position() - start;
    // A free axis needs clear movement, but a frozen one is compared with exactly 0, so even a
    // tiny drift fails.
    for (int axis = 0; axis < 3; ++axis) {
        if (c.moves[axis])
            EXPECT_GT(std::abs(moved[axis]), 0.1f) << "axis " << axis;
        else
            EXPECT_EQ(moved[axis], 0.0f) << "axis " << axis;
    }
    // The dot product with the identity rotation is the cosine of half the angle turned, and abs
    // makes q and -q count as the same rotation. A result above 1e-3 means more than about 5
    // degrees, and one below 1e-6 less than about 0.2.
    const float turned = 1.0f - std::abs(glm::dot(body.transform().rotation(), glm::quat(1, 0, 0, 0)));
    if (c.turns)
        EXPECT_GT(turned, 1e-3f);
    else
        EXPECT_LT(turned, 1e-6f);
}

// FreezePositionY still turns and FreezeRotation still moves on all axes, which shows that the two
// groups of flags act apart.
INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTable,
    ::testing::Values(
        ConstraintCase{"None", RigidbodyConstraints::None, {true, true, true}, true},
        ConstraintCase{"FreezePositionY", RigidbodyConstraints::FreezePositionY, {true, false, true}, true},
        ConstraintCase{"FreezeRotation", RigidbodyConstraints::FreezeRotation, {true, true, true}, false},
        ConstraintCase{"FreezeAll", RigidbodyConstraints::FreezeAll, {false, false, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, SettingsChangedOnAMovingBodyApplyFromTheNextStep) {
    test::TestWorld w;
    // Starts without gravity and kinematic; both are switched on the live body below.
    Rigidbody& body = test::MakeBox("Box", {0, 50, 0}, false, true);
    w.Seconds(0.2);
    EXPECT_EQ(body.transform().position().y, 50.0f) << "kinematic";
    body.isKinematic = false;
    body.useGravity = true;
    body.SetVelocity({2, 0, 2});
    w.Seconds(0.2);
    // From rest, 0.2 s of gravity is a drop of about 0.2 m, so y should be near 49.8.
    EXPECT_LT(body.transform().position().y, 49.9f) << "falls once dynamic";
    // Freezing axes of a body already moving along them stops it there.
    body.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY;
    // Lets the freeze take effect before the reference position is read; otherwise the last of the
    // old motion would count as drift.
    w.Frames(2);
    const glm::vec3 frozen = body.transform().position();
    w.Seconds(0.5);
    EXPECT_EQ(body.transform().position().x, frozen.x);
    EXPECT_EQ(body.transform().position().y, frozen.y);
    // At 2 m/s the free axis covers about 1 m in half a second, well over the bound of 0.5.
    EXPECT_GT(body.transform().position().z, frozen.z + 0.5f) << "the free axis goes on";
}

struct DragCase {
    float drag;
    float angularDrag;
};
// These cases have no name, so the message shows both values. The table passes no name generator
// either, and GoogleTest numbers its tests.
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << "drag " << c.drag << ", angular " << c.angularDrag;
}

class DragTable : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTable, EachStepDividesVelocityByOnePlusDragTimesDt) {
    const DragCase& c = GetParam();
    test::TestWorld w;
    w.world.SetFrameTime(0.02);  // one fixed step a frame
    Rigidbody& body = test::MakeBox("Box", {0, 10, 0}, false);
    body.drag = c.drag;
    body.angularDrag = c.angularDrag;
    // Applies both drags before there is any velocity, so the next frame is the first to slow the
    // body and divides just once.
    w.Frames(1);
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 10, 0});
    w.Frames(1);
    // Drag 1 gives 10 / 1.02 = 9.804 and drag 50 gives 10 / 2 = 5. A factor of 1 - drag * dt would
    // stop the body dead at drag 50, which is why that row is in the table.
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + c.drag * 0.02f), 1e-4f);
    EXPECT_NEAR(body.angularVelocity().y, 10.0f / (1.0f + c.angularDrag * 0.02f), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTable,
                         ::testing::Values(DragCase{0.0f, 0.05f}, DragCase{1.0f, 0.0f},
                                           DragCase{50.0f, 50.0f}));

TEST(RigidbodyTest, HighDragStopsABodyWithinAFewFrames) {
    test::TestWorld w;
    Rigidbody& body = test::MakeBox("Box", {0, 10, 0}, false);
    body.drag = 50.0f;
    w.Frames(1);
    body.SetVelocity({10, 0, 0});
    w.Frames(10);
    // At drag 50 each 0.02 s step halves the speed, and eight halvings take 10 down to 0.039.
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
    // The distances of the steps add up to 10 * 0.02 * (1/2 + 1/4 + ...), which stays under 0.2 m.
    EXPECT_LT(body.transform().position().x, 0.25f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // of a 2 kg body pushed with 4 along x, after one 0.02 s step
};
void PrintTo(const ForceCase& c, std::ostream* out) {
    *out << c.name;
}

class ForceModeTable : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTable, ModesScaleByMassAndStepAsTheEngine) {
    const ForceCase& c = GetParam();
    test::TestWorld w;
    w.world.SetFrameTime(0.02);
    Rigidbody& body = test::MakeBox("Box", {0, 10, 0}, false);
    body.mass = 2.0f;
    // The new mass has to be in effect before the push, since Force and Impulse divide by it.
    w.Frames(1);
    body.AddForce({4, 0, 0}, c.mode);
    w.Frames(1);
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f);
    w.Frames(1);
    // Nothing is pushed in this frame. If the force were kept from the last one, the Force row
    // would reach 0.08 instead of staying at 0.04.
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f) << "a push lasts one step";
}

// Force is 4 * 0.02 / 2 = 0.04, Acceleration leaves out the mass for 0.08, Impulse leaves out the
// time for 4 / 2 = 2, and VelocityChange leaves out both for 4.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTable,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.04f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.08f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, RelativeForcesAndTorquesFollowTheBodysAxes) {
    test::TestWorld w;
    Rigidbody& body = test::MakeBox("Box", {0, 10, 0}, false);
    body.transform().SetEulerAngles({0, 90, 0});  // forward is now +X
    // Brings the body round to the Transform's new rotation before its axes are used.
    w.Frames(1);
    body.AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    body.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    // Read without another frame, as a VelocityChange shows in the velocity at once. The turn
    // takes local +Z to world +X and local +X to world -Z, so the torque about local x gives an
    // angular velocity of -1 about z.
    EXPECT_NEAR(body.velocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body.angularVelocity().z, -1.0f, 1e-4f);
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-4f);
}

// Moves its kinematic body along x with MovePosition, as a lift or a scripted car would.
class Pusher : public MonoBehaviour {
  public:
    float speed = 5.0f;
    void FixedUpdate() override {
        auto body = GetComponent<Rigidbody>();
        // The target is counted from the body's position and the fixed step, so at 5 m/s and 0.02
        // s each step moves 0.1 m.
        body->MovePosition(body->position() + glm::vec3(speed * Time::fixedDeltaTime(), 0, 0));
    }
};

TEST(RigidbodyTest, KinematicMovePositionSweepsAndPushesDynamicBodies) {
    test::TestWorld w;
    Rigidbody& pusher = test::MakeBox("Pusher", {-2, 10, 0}, false, true);
    pusher.gameObject().AddComponent<Pusher>();
    // Sits on the pusher's own object, and its count times 0.1 m gives the distance the pusher
    // should have gone.
    auto& counter = pusher.gameObject().AddComponent<test::StepCounter>();
    Rigidbody& crate = test::MakeBox("Crate", {0, 10, 0}, false);
    w.Seconds(0.1);
    EXPECT_NEAR(pusher.transform().position().x, -2.0f + 0.1f * static_cast<float>(counter.steps), 1e-4f)
        << "the Transform follows";
    // The crate has no gravity and nothing has reached it, so it must not have moved at all.
    EXPECT_EQ(crate.transform().position().x, 0.0f) << "not touched yet";
    w.Seconds(1.0);
    EXPECT_GT(crate.transform().position().x, 1.0f) << "pushed along";
    EXPECT_GT(crate.velocity().x, 1.0f);
}

TEST(RigidbodyTest, MovingTheTransformTeleportsAndKeepsTheVelocity) {
    test::TestWorld w;
    Rigidbody& body = test::MakeBox("Box", {0, 100, 0});
    w.Seconds(0.5);
    const float speed = body.velocity().y;
    // Half a second of falling gives about -4.9 m/s. Without real speed at this point, the checks
    // after the teleport would say nothing about keeping it.
    ASSERT_LT(speed, -4.0f);
    body.transform().SetPosition({30, 100, 0});
    w.Seconds(0.1);
    EXPECT_NEAR(body.transform().position().x, 30.0f, 1e-4f);
    // The jump puts it back at y = 100, and 0.1 s at about 5 m/s takes off a little over 0.5 m.
    EXPECT_GT(body.transform().position().y, 99.0f);
    EXPECT_LT(body.velocity().y, speed) << "still falling, faster";
}

TEST(RigidbodyTest, ACentredOffsetColliderRestsOnItsFaceAndCentreOfMassFollowsVolume) {
    test::TestWorld w;
    test::MakeGround();
    // A crate whose pivot is at its base, as props usually are: a 1 m cube centred 0.5 m up, and
    // a small cube sticking out to one side on a child.
    GameObject& crate = GameObject::Create("Crate");
    // The crate is put together while inactive, so its body wakes with both colliders in place.
    crate.SetActive(false);
    crate.transform().SetPosition({0, 2, 0});
    crate.AddComponent<BoxCollider>().center = {0, 0.5f, 0};
    GameObject& knob = GameObject::Create("Knob");
    knob.transform().SetParent(&crate.transform());
    // The knob's centre is 0.25 up and its half height is 0.25, so its underside is level with the
    // crate's base and does not lift one side.
    knob.transform().SetLocalPosition({1.0f, 0.25f, 0});
    knob.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    crate.SetActive(true);
    w.Frames(2);
    // Volumes 1 and 1/8: x = (0 * 1 + 1 * 0.125) / 1.125.
    EXPECT_NEAR(body.worldCenterOfMass().x, 0.125f / 1.125f, 1e-3f);
    // The height is 2 + 0.53125 / 1.125 = 2.472. The tolerance is wider than for x because the
    // crate falls a little during the two frames.
    EXPECT_NEAR(body.worldCenterOfMass().y, 2.0f + (0.5f + 0.25f * 0.125f) / 1.125f, 0.02f);
    w.Seconds(4.0);
    EXPECT_NEAR(body.transform().position().y, 0.0f, 0.03f) << "resting on its base";
    // The centre of mass is only 0.11 m to the side, well within the base, so the crate should
    // stay upright. A dot product of 0.9999 allows a tilt of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(body.transform().rotation(), glm::quat(1, 0, 0, 0))), 0.9999f)
        << "not tipped";
    EXPECT_TRUE(body.IsSleeping());
}

TEST(RigidbodyTest, APropGainsABodyAndLosesItFiveSecondsLater) {
    test::TestWorld w;
    test::MakeGround();
    GameObject& prop = GameObject::Create("Prop");
    prop.transform().SetPosition({0, 0.5f, 0});
    prop.AddComponent<BoxCollider>();
    GameObject& lamp = GameObject::Create("Lamp");
    lamp.transform().SetParent(&prop.transform());
    lamp.transform().SetLocalPosition({0, 1, 0});
    lamp.AddComponent<SphereCollider>().radius = 0.25f;
    w.Frames(10);
    ASSERT_EQ(prop.transform().position().y, 0.5f) << "static until hit";

    // Added to a prop that is already live and static, so the body has to take over the prop's box
    // and the lamp on its child.
    Rigidbody& body = prop.AddComponent<Rigidbody>();
    body.SetVelocity({3, 0, 0});
    // Names the component, not the object, so the prop and its colliders remain when the delay
    // runs out.
    Object::Destroy(body, 5.0f);
    w.Seconds(1.0);
    const float x = prop.transform().position().x;
    EXPECT_GT(x, 0.5f) << "knocked along";
    RaycastHit hit;
    // The ray starts above where the lamp's Transform is now. A hit shows that its collider moved
    // there too, and that it belongs to the prop's body.
    ASSERT_TRUE(Physics::Raycast(lamp.transform().position() + glm::vec3(0, 5, 0), {0, -1, 0}, 10,
                                 Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), lamp.GetComponent<SphereCollider>().get())
        << "the child collider went along";
    EXPECT_EQ(hit.rigidbody().get(), &body);

    // This makes 4.8 s since Destroy, still inside the delay; the 0.4 s further down makes it 5.2.
    w.Seconds(3.8);
    EXPECT_TRUE(prop.GetComponent<Rigidbody>()) << "still there before 5 s";
    w.Seconds(0.4);
    EXPECT_FALSE(prop.GetComponent<Rigidbody>());
    const glm::vec3 left = prop.transform().position();
    // Static again where it stopped: it stays put and still stops what falls on it.
    GameObject& ball = GameObject::Create("Ball");
    // The offset is about 0.495 from the centre line, inside the box's half width of 0.5 whichever
    // way it has turned about y. It also clears the lamp, as the two radii add up to only 0.35.
    ball.transform().SetPosition(left + glm::vec3(0.35f, 3, 0.35f));
    ball.AddComponent<SphereCollider>().radius = 0.1f;
    ball.AddComponent<Rigidbody>();
    w.Seconds(2.0);
    EXPECT_EQ(prop.transform().position(), left);
    // The box's top is 0.5 above its centre and the ball's radius is 0.1, so the ball rests 0.6
    // above.
    EXPECT_NEAR(ball.transform().position().y, left.y + 0.6f, 0.02f);
    ASSERT_TRUE(Physics::Raycast(left + glm::vec3(0.2f, 0, 2), {0, 0, -1}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), prop.GetComponent<BoxCollider>().get());
    EXPECT_FALSE(hit.rigidbody());
}

TEST(RigidbodyTest, DeactivationTakesTheBodyOutAndReactivationPutsItBack) {
    test::TestWorld w;
    Rigidbody& body = test::MakeBox("Box", {0, 100, 0});
    w.Seconds(0.5);
    const glm::vec3 where = body.transform().position();
    body.gameObject().SetActive(false);
    w.Seconds(1.0);
    EXPECT_EQ(body.transform().position(), where);
    // There is no ground in this world, so a miss means that the box itself is out of the physics
    // world.
    EXPECT_FALSE(Physics::Raycast(where + glm::vec3(0, 10, 0), {0, -1, 0}, 20));
    body.gameObject().SetActive(true);
    // Asked before any frame runs, so activation alone must put the collider back.
    EXPECT_TRUE(Physics::Raycast(where + glm::vec3(0, 10, 0), {0, -1, 0}, 20));
    w.Seconds(0.5);
    // Even from rest, half a second of falling is over 1.2 m, so this holds whether or not the old
    // velocity is kept.
    EXPECT_LT(body.transform().position().y, where.y - 1.0f);
}

}  // namespace
}  // namespace cd
