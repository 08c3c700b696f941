/*
 * Walks an agent over a freshly baked mesh and checks its path, speed, turning, pausing, warping
 * and behaviour without a mesh. AgentScene bakes a floor with a block in the middle and sets the
 * agent on its west side, so a walk to the east side has to bend. Tests give a destination, run
 * frames by hand and compare the transform with limits derived from the agent's own speed,
 * acceleration and angular speed. The last test loads a scene file instead, where the destination
 * is given before the mesh exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "NavTestScene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {
namespace {

constexpr float kCellHeight = 0.1f + 1e-4f;  // Recast rounds surface heights up by up to a cell
// The step that the per-frame limits below assume; it has to match the length of a TestWorld
// frame.
constexpr float kFrame = 1.0f / 60.0f;

// Degrees around the y axis from -180 to 180: 0 looks along +z and 90 along +x. The height of the
// direction is ignored.
float Heading(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}
// The shorter way round, from 0 to 180. From 170 to -170 the difference is -340, which remainder
// brings to 20.
float Turned(float from, float to) {
    return std::abs(std::remainder(to - from, 360.0f));
}
// The block reaches 2 m from the origin on both axes, so being beyond it on one axis is enough.
// With a margin of 0.3, (2.2, 0) still counts as too close.
bool OutsideObstacle(const glm::vec3& p, float margin) {
    return std::abs(p.x) > 2 + margin || std::abs(p.z) > 2 + margin;
}

// A 20 m floor with a 4 m block in the middle, baked, and an agent at its west side.
struct AgentScene : test::NavTestScene {
    AgentScene() {
        Ground();
        obstacle = &Box("Obstacle", {0, 1, 0}, {4, 2, 4}, NavMesh::kNotWalkable).gameObject();
        // A gtest ASSERT returns from the function, which a constructor does not allow, so a
        // failed bake throws.
        if (!Bake()) throw std::runtime_error("the agent test scene did not bake");
        GameObject& object = GameObject::Create("Agent");
        object.transform().SetPosition({-8, 0, 0});
        // Added after the bake and after the object is placed, so the agent finds a mesh under it.
        agent = object.AddComponent<NavMeshAgent>();
    }
    // Runs frames while the agent moves (at most `seconds`); returns the game time it took.
    double RunWhileMoving(double seconds, const std::function<void()>& eachFrame = {}) {
        const double start = world.time().time;
        // Starts as true so that at least one frame runs, even for an agent still at rest.
        bool moving = true;
        while (moving && world.time().time - start < seconds) {
            Frames(1);
            if (eachFrame) eachFrame();
            // Both conditions are needed: arriving ends the path, while an agent that stops short
            // keeps its path and just comes to rest. The callback has then already seen the last
            // frame.
            moving = agent->hasPath() && glm::length(agent->velocity()) > 0.0f;
        }
        return world.time().time - start;
    }
    Transform& body() { return agent->transform(); }

    Ref<NavMeshAgent> agent;
    GameObject* obstacle = nullptr;
};

TEST(NavMeshAgent, WalksAroundTheObstacleAndStopsWhereToldOnGameTime) {
    for (const float stoppingDistance : {0.0f, 2.0f}) {
        SCOPED_TRACE(stoppingDistance);
        AgentScene s;
        s.agent->stoppingDistance = stoppingDistance;
        ASSERT_TRUE(s.agent->SetDestination({8, 0, 0}));
        ASSERT_TRUE(s.agent->hasPath());
        const float length = s.agent->path().Length();
        // The straight line is 16 m, so a longer path proves the detour.
        EXPECT_GT(length, 16.5f);  // around, not through
        EXPECT_NEAR(s.agent->remainingDistance(), length, 1e-3f);

        float fastest = 0;
        bool clear = true;
        s.Frames(1);
        EXPECT_NEAR(glm::length(s.agent->velocity()), s.agent->acceleration * kFrame, 1e-3f);  // speeding up
        const double took = s.RunWhileMoving(20, [&] {
            fastest = std::max(fastest, glm::length(s.agent->velocity()));
            clear = clear && OutsideObstacle(s.body().position(), 0.3f);
        });
        // Cruising plus speeding up and braking at `acceleration`.
        const double expected =
            (length - stoppingDistance) / s.agent->speed + s.agent->speed / s.agent->acceleration;
        // Speeding up and braking take speed / acceleration each and cover half the distance of
        // cruising, which adds one such time in total. For 17 m at 4 m/s and 8 m/s² that is 4.25 +
        // 0.5 = 4.75 s. The tolerance also takes in the frame run before timing began.
        EXPECT_NEAR(took, expected, 0.15);
        EXPECT_LE(fastest, s.agent->speed + 1e-3f);
        EXPECT_TRUE(clear);

        const glm::vec3 at = s.body().position();
        // Measured in plan, because the mesh may lie up to a cell above the ground; the height has
        // its own check.
        EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(8, 0)), stoppingDistance, 0.05f);
        EXPECT_NEAR(at.y, 0.0f, kCellHeight);
        EXPECT_EQ(s.agent->velocity(), glm::vec3(0.0f));
        EXPECT_FALSE(s.agent->pathPending());
        // Arriving ends the path; stopping short keeps it.
        EXPECT_EQ(s.agent->hasPath(), stoppingDistance > 0);
        EXPECT_NEAR(s.agent->remainingDistance(), stoppingDistance, 0.05f);
        s.Seconds(1);
        EXPECT_NEAR(glm::distance(s.body().position(), at), 0.0f, 1e-3f);  // and stays
    }
}

TEST(NavMeshAgent, DesiresFullSpeedTowardsItsNextCornerAndNothingOnceThere) {
    AgentScene s;
    EXPECT_EQ(glm::length(s.agent->desiredVelocity()), 0.0f) << "no path yet";
    ASSERT_TRUE(s.agent->SetDestination({-8, 0, 6}));
    const glm::vec3 wanted = s.agent->desiredVelocity();
    EXPECT_NEAR(glm::length(wanted), s.agent->speed, 1e-3f) << "before it has moved at all";
    // The target lies due +z with nothing in between, so the first corner is the target itself.
    EXPECT_GT(glm::dot(glm::normalize(wanted), glm::vec3(0, 0, 1)), 0.99f);
    // Stopping clears the wish to move but keeps the path, so resetting the flag is enough to go
    // on.
    s.agent->isStopped = true;
    EXPECT_EQ(glm::length(s.agent->desiredVelocity()), 0.0f);
    s.agent->isStopped = false;
    s.RunWhileMoving(10.0);
    EXPECT_FALSE(s.agent->hasPath());
    EXPECT_LT(glm::length(s.agent->desiredVelocity()), 0.1f) << "arrived";
}

TEST(NavMeshAgent, TurnsTowardsWhereItGoesAtItsAngularSpeedUnlessToldNotTo) {
    for (const bool updateRotation : {false, true}) {
        SCOPED_TRACE(updateRotation);
        AgentScene s;
        s.agent->updateRotation = updateRotation;
        // Faces about 110 degrees away from due east, so the first leg needs a large turn spread
        // over many frames.
        s.body().SetEulerAngles({0, 200, 0});
        const glm::quat facing = s.body().rotation();
        ASSERT_TRUE(s.agent->SetDestination({8, 0, 0}));
        // A copy, because arriving ends the agent's path and the last leg is needed afterwards.
        const auto corners = s.agent->path().corners;
        ASSERT_GE(corners.size(), 3u);

        bool unturned = true;
        float sharpest = 0;
        float heading = Heading(s.body().forward());
        s.RunWhileMoving(20, [&] {
            // Exact comparison: with updateRotation off the agent must not write the rotation at
            // all, not even a rounded one.
            unturned = unturned && s.body().rotation() == facing;
            const float now = Heading(s.body().forward());
            sharpest = std::max(sharpest, Turned(heading, now));
            heading = now;
        });
        ASSERT_FALSE(s.agent->hasPath());
        if (!updateRotation) {
            EXPECT_TRUE(unturned);
            continue;
        }
        // No frame may turn further than the angular speed allows; 0.01 degrees covers rounding.
        EXPECT_LE(sharpest, s.agent->angularSpeed * kFrame + 0.01f);
        // At least three corners were asserted above, so the last two exist.
        const float lastLeg = Heading(corners[corners.size() - 1] - corners[corners.size() - 2]);
        EXPECT_LT(Turned(lastLeg, heading), 1.0f);
        EXPECT_NEAR(s.body().eulerAngles().x, 0.0f, 1e-3f);  // upright
    }
}

TEST(NavMeshAgent, HoldsStillWhileStoppedOrTimeStandsAndThenGoesOn) {
    struct Case {
        const char* what;
        // Both work on a scene built afresh for the case. The time scale has to be back at 1
        // before RunWhileMoving, which measures its limit in game time.
        std::function<void(AgentScene&)> pause, resume;
    };
    const Case cases[] = {
        {"isStopped", [](AgentScene& s) { s.agent->isStopped = true; },
         [](AgentScene& s) { s.agent->isStopped = false; }},
        {"time scale 0", [](AgentScene&) { Time::SetTimeScale(0); },
         [](AgentScene&) { Time::SetTimeScale(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AgentScene s;
        ASSERT_TRUE(s.agent->SetDestination({8, 0, 0}));
        s.Seconds(1);
        const glm::vec3 pausedAt = s.body().position();
        c.pause(s);
        s.Seconds(1);  // braking, when it does
        const glm::vec3 settled = s.body().position();
        // A stopped agent brakes and may roll on a little, while a time scale of 0 freezes it
        // where it is; one limit covers both.
        EXPECT_LT(glm::distance(settled, pausedAt), 1.0f);
        s.Seconds(1);
        // After the settling second the position must be exactly the same, so not even a slow
        // drift passes.
        EXPECT_EQ(s.body().position(), settled);
        // The path outlives the pause, which is why resuming needs no new SetDestination.
        EXPECT_TRUE(s.agent->hasPath());
        c.resume(s);
        s.RunWhileMoving(10);
        EXPECT_NEAR(glm::distance(s.body().position(), glm::vec3(8, 0, 0)), 0.0f, kCellHeight);
    }
}

TEST(NavMeshAgent, FollowsANewBakeFromWhereItIs) {
    AgentScene s;
    ASSERT_TRUE(s.agent->SetDestination({8, 0, 0}));
    s.Seconds(0.5);
    Object::Destroy(*s.obstacle);
    // Lets the destruction take effect, so the block is no longer among the sources when the bake
    // collects them.
    s.Frames(1);
    ASSERT_TRUE(s.Bake());
    const glm::vec3 before = s.body().position();
    // The agent takes up the new mesh during this frame. Its position may change by one frame's
    // walk at most, so replanning must not move it back to a start or a corner.
    s.Frames(1);
    ASSERT_TRUE(s.agent->hasPath());
    EXPECT_EQ(s.agent->path().corners.size(), 2u);  // straight through where the block was
    EXPECT_LT(glm::distance(s.body().position(), before), s.agent->speed * kFrame + 1e-3f);
    EXPECT_GT(glm::length(s.agent->velocity()), 0.5f);  // it kept its pace
}

TEST(NavMeshAgent, WarpsOnlyOntoTheMeshAndWalksOnFromThere) {
    AgentScene s;
    ASSERT_TRUE(s.agent->SetDestination({8, 0, 0}));
    EXPECT_FALSE(s.agent->Warp({30, 0, 0}));
    // No frame has run since SetDestination, so a refused warp must leave exactly the starting
    // position.
    EXPECT_EQ(s.body().position(), glm::vec3(-8, 0, 0));

    // The point hangs 0.6 m above the floor and is put down onto the mesh. The destination
    // survives the warp, and the path is planned again from the new place.
    ASSERT_TRUE(s.agent->Warp({5, 0.6f, 5}));
    EXPECT_NEAR(glm::distance(s.body().position(), glm::vec3(5, 0, 5)), 0.0f, kCellHeight);
    ASSERT_TRUE(s.agent->hasPath());
    EXPECT_NEAR(glm::distance(s.agent->path().corners.front(), s.body().position()), 0.0f, kCellHeight);
    EXPECT_LT(s.RunWhileMoving(10), 3.0);  // about 5.8 m
    EXPECT_NEAR(glm::distance(s.body().position(), glm::vec3(8, 0, 0)), 0.0f, kCellHeight);
}

TEST(NavMeshAgent, WithoutAMeshDoesNothingAndSaysSo) {
    test::NavTestScene s;
    GameObject& object = GameObject::Create("Lost");
    object.transform().SetPosition({3, 0, 3});
    auto& agent = object.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.SetDestination({8, 0, 0}));
    // The destination is refused for now but remembered, so the path counts as pending.
    EXPECT_TRUE(agent.pathPending());
    s.Seconds(0.5);
    EXPECT_EQ(object.transform().position(), glm::vec3(3, 0, 3));
    EXPECT_FALSE(agent.isOnNavMesh());
    // With no path the distance is 0, so a 0 alone does not mean that the agent has arrived.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);

    s.Ground({40, 0, 0});  // a mesh, but nowhere near it
    ASSERT_TRUE(s.Bake());
    s.Frames(2);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(s.log->Contains("NavMeshAgent on '/Lost' is not close enough to the nav mesh"));
}

// Gives its agent a destination in Start, as game code does, before anything is baked.
class NavMeshAgentTestDriver : public MonoBehaviour {
  public:
    Ref<NavMeshAgent> agent{"agent"};
    glm::vec3 target{0.0f};
    // Starts out as the opposite of what the test expects, like pendingAtStart, so a Start that
    // did not run makes the test fail.
    bool accepted = true;
    bool pendingAtStart = false;

    void Start() override {
        accepted = agent->SetDestination(target);
        pendingAtStart = agent->pathPending();
    }
};

// Registers the two inputs by name so that loading a scene can fill them; the two results are left
// out.
CD_REFLECT(NavMeshAgentTestDriver) {
    type.Field("agent", &NavMeshAgentTestDriver::agent).Field("target", &NavMeshAgentTestDriver::target);
}

TEST(NavMeshAgent, InASceneWalksOnceTheSurfaceHasBakedOnStart) {
    test::TestWorld w;
    SceneManager::SetSourceResolver(
        SceneFile::Resolver({std::filesystem::path(CITYDRIVE_TEST_DIR) / "platform/nav"}));
    SceneManager::LoadScene("NavMeshAgentTest_scene");
    w.Frames(1);
    GameObject* walker = w.world.FindByPath("/Walker");
    // When loading went wrong, the last log line is shown as the likely reason.
    ASSERT_TRUE(walker) << (w.log->Lines().empty() ? "" : w.log->Lines().back().text);
    // Taken before the agent has walked, so the final check shows that walking did not turn it.
    const glm::quat facing = walker->transform().rotation();
    w.Frames(1);  // every Start, then the first Update

    auto& driver = *w.world.FindByPath("/Driver")->GetComponent<NavMeshAgentTestDriver>();
    EXPECT_FALSE(driver.accepted);
    EXPECT_TRUE(driver.pendingAtStart);
    auto& agent = *walker->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(walker->transform().position().y, 0.0f, kCellHeight);  // put down onto the mesh
    EXPECT_TRUE(agent.hasPath());
    // 17.3 m at 6 m/s takes about 2.9 s, which leaves a second for speeding up and braking.
    w.Seconds(4);  // about 17.3 m at 6 m/s
    EXPECT_NEAR(glm::distance(walker->transform().position(), glm::vec3(8, 0, 0)), 0.0f, kCellHeight);
    EXPECT_EQ(walker->transform().rotation(), facing);
}

}  // namespace
}  // namespace cd
