/*
 * Checks what a collision call carries and which pairs of objects produce one. The tests put a
 * ContactLog on the objects, run the world for a fixed time and then read the counts and the last
 * hit from the logs. The first two tests look closely at one impact and one landing. The table
 * test runs the same approach for several pairs of body kinds, with Make building both objects and
 * Driver moving the kinematic ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

// The facing sides start at x -2.5 and -0.5, so at 2 m/s the ball covers the gap in 1 second and
// the other second shows that no further hit follows.
TEST(CollisionTest, ReportsTheRelativeVelocityFromBeforeTheImpact) {
    test::TestWorld w;
    GameObject& wall = GameObject::Create("Wall");
    wall.AddComponent<BoxCollider>();
    auto& wallLog = wall.AddComponent<test::ContactLog>();
    Rigidbody& ball = test::MakeBox("Ball", {-3, 0, 0}, false);
    auto& ballLog = ball.gameObject().AddComponent<test::ContactLog>();
    ball.SetVelocity({2, 0, 0});
    w.Seconds(2.0);

    ASSERT_EQ(ballLog.hits, 1);
    // The velocity is the other object's minus the receiver's own: 0 - 2 = -2 for the ball here,
    // and 2 - 0 = 2 in the wall's log below.
    const Collision& hit = ballLog.lastHit;
    // The wall comes at the ball at exactly its speed.
    EXPECT_EQ(hit.relativeVelocity, glm::vec3(-2, 0, 0));
    EXPECT_EQ(glm::length(hit.relativeVelocity), 2.0f);
    EXPECT_EQ(hit.gameObject.get(), &wall);
    EXPECT_EQ(hit.collider.get(), wall.GetComponent<BoxCollider>().get());
    // The wall has a collider but no Rigidbody, so the reference is empty on this side, while the
    // wall's own log names the ball's body.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(&hit.transform(), &wall.transform());
    ASSERT_GT(hit.contactCount(), 0);
    const ContactPoint& contact = hit.GetContact(0);
    EXPECT_NEAR(contact.normal.x, -1.0f, 1e-3f) << "from the wall towards the ball";
    EXPECT_NEAR(contact.point.x, -0.5f, 0.05f) << "on the wall's face";
    EXPECT_EQ(contact.thisCollider.get(), ball.GetComponent<BoxCollider>().get());
    // Valid indices end at contactCount() - 1, so the count itself is the first one that must
    // throw.
    EXPECT_THROW(hit.GetContact(hit.contactCount()), std::out_of_range);

    ASSERT_EQ(wallLog.hits, 1);
    EXPECT_EQ(wallLog.lastHit.relativeVelocity, glm::vec3(2, 0, 0));
    EXPECT_EQ(wallLog.lastHit.rigidbody.get(), &ball);
    EXPECT_NEAR(wallLog.lastHit.GetContact(0).normal.x, 1.0f, 1e-3f);
}

TEST(CollisionTest, ABodyComingToRestIsReportedOnce) {
    test::TestWorld w;
    test::MakeGround();
    Rigidbody& crate = test::MakeBox("Crate", {0, 3, 0});
    auto& log = crate.gameObject().AddComponent<test::ContactLog>();
    w.Seconds(4.0);
    EXPECT_EQ(log.calls, std::vector<std::string>{"hit Ground"});
    // The crate's underside starts at 2.5, so it lands at sqrt(2 * 9.81 * 2.5), about 7.0 m/s. The
    // tolerance leaves room for the fall being cut into fixed steps.
    EXPECT_NEAR(glm::length(log.lastHit.relativeVelocity), std::sqrt(2.0f * 9.81f * 2.5f), 0.15f);
}

// Static and Trigger get a collider without a Rigidbody; the other two get both.
enum class Kind { Static, Kinematic, Dynamic, Trigger };

struct RuleCase {
    const char* name;
    Kind mover;
    Kind target;
    // The count expected in the mover's log and in the target's log alike.
    int hits;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

class CollisionRuleTable : public ::testing::TestWithParam<RuleCase> {};

// Moves a kinematic body with MovePosition at 4 m/s.
class Driver : public MonoBehaviour {
  public:
    void FixedUpdate() override {
        auto body = GetComponent<Rigidbody>();
        body->MovePosition(body->position() + glm::vec3(4.0f * Time::fixedDeltaTime(), 0, 0));
    }
};

GameObject& Make(const char* name, const glm::vec3& position, Kind kind) {
    GameObject& object = GameObject::Create(name);
    // Kept inactive until the trigger flag and the body's fields are set, so the object becomes
    // active with its final settings.
    object.SetActive(false);
    object.transform().SetPosition(position);
    object.AddComponent<BoxCollider>().isTrigger = kind == Kind::Trigger;
    if (kind == Kind::Kinematic || kind == Kind::Dynamic) {
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = kind == Kind::Kinematic;
    }
    object.AddComponent<test::ContactLog>();
    object.SetActive(true);
    return object;
}

TEST_P(CollisionRuleTable, CollisionCallsNeedABodyThatForcesMove) {
    const RuleCase& c = GetParam();
    test::TestWorld w;
    GameObject& mover = Make("Mover", {-3, 0, 0}, c.mover);
    GameObject& target = Make("Target", {0, 0, 0}, c.target);
    if (c.mover == Kind::Dynamic) mover.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    if (c.mover == Kind::Kinematic) mover.AddComponent<Driver>();
    // The mover needs 0.5 seconds to close the 2 m gap at 4 m/s. A driven body ends at -3 + 6 = 3,
    // beyond the target, so an expected 0 means it went through unreported and not that it fell
    // short.
    w.Seconds(1.5);
    EXPECT_EQ(mover.GetComponent<test::ContactLog>()->hits, c.hits);
    EXPECT_EQ(target.GetComponent<test::ContactLog>()->hits, c.hits);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CollisionRuleTable,
    ::testing::Values(RuleCase{"DynamicIntoStatic", Kind::Dynamic, Kind::Static, 1},
                      RuleCase{"DynamicIntoDynamic", Kind::Dynamic, Kind::Dynamic, 1},
                      RuleCase{"KinematicIntoDynamic", Kind::Kinematic, Kind::Dynamic, 1},
                      RuleCase{"KinematicIntoStatic", Kind::Kinematic, Kind::Static, 0},
                      RuleCase{"KinematicIntoKinematic", Kind::Kinematic, Kind::Kinematic, 0},
                      RuleCase{"DynamicIntoTrigger", Kind::Dynamic, Kind::Trigger, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cd
