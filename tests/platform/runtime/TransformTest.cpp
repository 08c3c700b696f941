/*
 * Pins down the rotation conventions and the parent-child arithmetic of Transform. Angles are in
 * degrees, and an unrotated object looks along +z with +x to its right and +y up. The tests set a
 * pose through one set of calls and read it back through others, comparing within a tolerance
 * because the results pass through floating-point rotations.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/runtime/GameObject.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Compares component by component, and prints both vectors on failure because the bare condition
// would only say "false".
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST(Transform, AxesFollowTheEngineConventions) {
    struct Case {
        glm::vec3 euler, forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // a positive heading turns right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // a positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // a positive roll tips right side up
    };
    test::TestWorld w;
    auto& t = GameObject::Create("T").transform();
    // One transform serves all cases, so each SetEulerAngles must replace the rotation before it,
    // not add to it.
    for (const auto& c : cases) {
        t.SetEulerAngles(c.euler);
        ExpectNear(t.forward(), c.forward);
        ExpectNear(t.right(), c.right);
        ExpectNear(t.up(), c.up);
        // A direction keeps its length: 2 units forward stay 2 units after turning.
        ExpectNear(t.TransformDirection({0, 0, 2}), c.forward * 2.0f);
    }
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 370, 0}, {45, 180, 270}, {89, 1, 0}};
    const glm::vec3 expected[] = {{10, 20, 30}, {350, 340, 330}, {0, 10, 0}, {45, 180, 270}, {89, 1, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const glm::vec3 back = Transform::ToEuler(Transform::Euler(cases[i]));
        ExpectNear(back, expected[i], 2e-3f);
        // Whatever it reads back as, it is the same rotation.
        const glm::quat a = Transform::Euler(cases[i]), b = Transform::Euler(back);
        // A quaternion and its negation describe the same rotation, so a dot product of -1 is as
        // good as 1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
}

TEST(Transform, ChildFollowsParentAndReparentingKeepsWorldPose) {
    test::TestWorld w;
    auto& parent = GameObject::Create("P").transform();
    auto& child = GameObject::Create("C").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    // With `false` the child keeps its local values, so its unrotated local pose now turns with
    // the parent.
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 5});
    // The heading of 90 turns the local +z offset of 5 into world +x: 10 + 5 = 15.
    ExpectNear(child.position(), {15, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});

    // Without the second argument the world pose is kept and the local values are recomputed to
    // match it.
    child.SetParent(nullptr);
    ExpectNear(child.position(), {15, 0, 0});
    ExpectNear(child.localPosition(), {15, 0, 0});
    child.SetParent(&parent);
    ExpectNear(child.localPosition(), {0, 0, 5});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 5});

    parent.SetPosition({0, 0, 0});
    ExpectNear(child.position(), {5, 0, 0});  // moving the parent moves the child
    // The child is already below the parent, so this would close a loop in the hierarchy.
    EXPECT_THROW(parent.SetParent(&child), std::invalid_argument);
}

}  // namespace
}  // namespace cd
