/*
 * Bakes small scenes of floors and boxes and checks the paths, nearest points and triangles that
 * the mesh gives. Each test builds its sources in a NavTestScene, bakes, and then queries through
 * the static NavMesh functions, which answer from the mesh set last. Expected positions follow
 * from the box sizes plus the agent radius of 0.5 m, with tolerances for the cells of the bake.
 * Later tests cover bakes that find nothing, are refused, or must repeat exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"

namespace cd {
namespace {

// Recast rounds surface heights up to whole cells: a mesh stands up to one cell above the ground.
constexpr float kCellHeight = 0.1f + 1e-4f;

// Drops the height, so the y of the result is the z of the point.
glm::vec2 Flat(const glm::vec3& point) {
    return {point.x, point.z};
}

// The footprint of an obstacle, to check that paths keep clear of it.
struct Footprint {
    glm::vec3 center;
    glm::vec2 half;  // x and z half sizes
    // In degrees around the y axis, as for the box it describes.
    float heading;

    // How far a point is outside the footprint (negative inside).
    float Clearance(const glm::vec3& point) const {
        // Turns the offset back by the heading, so that a turned box can be measured along its own
        // axes.
        const glm::vec3 local = glm::vec3(glm::inverse(Transform::Euler({0, heading, 0})) * (point - center));
        // How far the point is beyond each pair of sides, or 0 when it is between them. With half
        // sizes of 2, a point at (5, 6) is 3 and 4 beyond, which gives a clearance of 5.
        const glm::vec2 outside = glm::max(glm::abs(glm::vec2(local.x, local.z)) - half, glm::vec2(0.0f));
        if (outside.x > 0 || outside.y > 0) return glm::length(outside);
        // Both differences are zero or less here, and the larger one belongs to the nearest side:
        // (1, 0.5) in the same box gives -1.
        return std::max(std::abs(local.x) - half.x, std::abs(local.z) - half.y);
    }
};

// The least clearance of any point on the path, sampled every 5 cm.
float LeastClearance(const NavMeshPath& path, const Footprint& footprint) {
    // Stays infinite for a path with fewer than two corners, which would pass a minimum check, so
    // callers assert the number of corners first.
    float least = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        // At least one step, so two equal corners do not divide by zero. The count is rounded
        // down, which can make a step a little longer than 5 cm.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.05f));
        for (int k = 0; k <= steps; ++k)
            least = std::min(least, footprint.Clearance(glm::mix(a, b, static_cast<float>(k) / steps)));
    }
    return least;
}

// Text for failure messages, in x and z, as the heights matter little there.
std::string Corners(const NavMeshPath& path) {
    std::string text;
    for (const auto& c : path.corners) text += "(" + std::to_string(c.x) + ", " + std::to_string(c.z) + ") ";
    return text;
}

// One obstacle at the origin and the kind of ground below it; heading is in degrees around the y
// axis.
struct ObstacleCase {
    const char* what;
    bool triangleGround;
    int area;
    glm::vec3 size;
    float heading;
};

TEST(NavMeshPath, GoesAroundAnObstacleKeepingTheAgentRadiusClear) {
    const ObstacleCase cases[] = {
        {"a not-walkable box", false, NavMesh::kNotWalkable, {4, 2, 4}, 0},
        // Its top is walkable but 3 m up: no step reaches it, and no agent walks under it.
        {"a walkable box too high to climb", false, NavMesh::kWalkable, {4, 3, 4}, 0},
        {"a not-walkable box on triangle ground", true, NavMesh::kNotWalkable, {4, 2, 4}, 0},
        {"a long wall turned 45 degrees", false, NavMesh::kNotWalkable, {10, 2, 0.5f}, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::NavTestScene s;
        if (c.triangleGround)
            s.TriangleGround();
        else
            s.Ground();
        // Centred at half its height, so that it stands on the ground at 0.
        s.Box("Obstacle", {0, c.size.y / 2, 0}, c.size, c.area, c.heading);
        ASSERT_TRUE(s.Bake());

        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // A straight path has two corners, so three mean a bend. This also guards the clearance
        // check, which needs at least one leg.
        ASSERT_GE(path.corners.size(), 3u) << Corners(path);
        EXPECT_NEAR(glm::distance(Flat(path.corners.front()), glm::vec2(-8, 0)), 0.0f, 0.05f);
        EXPECT_NEAR(glm::distance(Flat(path.corners.back()), glm::vec2(8, 0)), 0.0f, 0.05f);
        const Footprint footprint{{0, 0, 0}, {c.size.x / 2, c.size.z / 2}, c.heading};
        // The radius is 0.5; the mesh outline may cut a corner by a little.
        EXPECT_GT(LeastClearance(path, footprint), 0.35f) << Corners(path);
        // Keeps a path over the top of the walkable box from passing as a way around it.
        for (const auto& corner : path.corners) EXPECT_NEAR(corner.y, 0.0f, kCellHeight) << Corners(path);
    }
}

TEST(NavMeshPath, StepsUpToTheClimbAreWalkedOverHigherOnesGoneAround) {
    struct Case {
        float height;
        bool straight;
    };
    // One height on each side of the climb limit of the default settings: 0.3 m can be stepped
    // onto, 0.6 m cannot.
    for (const Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        test::NavTestScene s;
        s.Ground();
        s.Box("Step", {0, c.height / 2, 0}, {2, c.height, 6});
        ASSERT_TRUE(s.Bake());
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // A path is straight between corners, so the corner furthest from the x axis is its widest
        // point. The step reaches 3 m to each side: going around must exceed that, while going
        // over stays at 0.
        float widest = 0;
        for (const auto& corner : path.corners) widest = std::max(widest, std::abs(corner.z));
        if (c.straight)
            EXPECT_LT(widest, 0.05f) << Corners(path);
        else
            EXPECT_GT(widest, 3.0f) << Corners(path);
    }
}

TEST(NavMeshPath, ToADisconnectedIslandIsPartialAndOffTheMeshInvalid) {
    test::NavTestScene s;
    // The floors leave a gap of 4 m, which nothing bridges.
    s.Ground({-6, 0, 0}, 8, 8);  // x from -10 to -2
    s.Ground({6, 0, 0}, 8, 8);   // x from 2 to 10
    ASSERT_TRUE(s.Bake());
    struct Case {
        const char* what;
        glm::vec3 target;
        bool found;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"on the same island", {-3, 0, 1}, true, NavMeshPathStatus::PathComplete},
        {"on the other island", {8, 0, 0}, true, NavMeshPathStatus::PathPartial},
        {"far off the mesh", {8, 0, 30}, false, NavMeshPathStatus::PathInvalid},
        {"not a number", {std::nanf(""), 0, 0}, false, NavMeshPathStatus::PathInvalid},
    };
    // Shared by the cases on purpose: the failing ones come after successful ones and must clear
    // the corners left in it.
    NavMeshPath path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, c.target, NavMesh::AllAreas, path), c.found);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(path.corners.empty(), !c.found);
    }
    // The partial path ends at the edge of the start island nearest the target.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    // The island ends at x = -2 and the mesh keeps the radius of 0.5 from the edge, which gives
    // -2.5.
    EXPECT_NEAR(path.corners.back().x, -2.5f, 0.25f);
    EXPECT_NEAR(path.corners.back().z, 0.0f, 0.25f);
}

TEST(NavMeshPath, TheAreaMaskDecidesWhichAreasMayBeCrossed) {
    test::NavTestScene s;
    const int jump = NavMesh::GetAreaFromName("Jump");
    const int walkable = NavMesh::GetAreaFromName("Walkable");
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), NavMesh::kNotWalkable);
    // An unknown name gives -1, which must not be used as a shift when building a mask.
    EXPECT_EQ(NavMesh::GetAreaFromName("Swim"), -1);
    s.Ground({-6, 0, 0}, 8, 8);
    s.Ground({6, 0, 0}, 8, 8);
    // Its top is level with the ground at 0, and it runs from x = -3 to 3, so it overlaps each
    // floor by 1 m and closes the gap. Its 2 m width leaves a strip of 1 m after the radius is
    // taken from both sides.
    s.Box("Bridge", {0, -0.05f, 0}, {6, 0.1f, 2}, jump);
    ASSERT_TRUE(s.Bake());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The mask has one bit for each area number. Without the Jump bit the bridge is closed, and
    // the result is the same partial path as with no bridge.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, 1 << walkable, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    // The hit reports its area as a mask bit and not as the area number.
    EXPECT_EQ(hit.mask, 1 << jump);
}

TEST(NavMeshSample, FindsTheNearestPointWithinTheDistanceOnly) {
    test::NavTestScene s;
    s.Ground();
    // Tall enough for an agent inside it: it must still be solid.
    s.Box("Obstacle", {0, 1.5f, 0}, {4, 3, 4}, NavMesh::kNotWalkable);
    ASSERT_TRUE(s.Bake());
    struct Case {
        const char* what;
        glm::vec3 point;
        float maxDistance;
        int mask;
        bool found;
        glm::vec3 expected;  // when found
        // Allowed distance from the expected point. It is wider at edges, where the outline of the
        // mesh depends on the cells.
        float tolerance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The mesh ends at 9.5, the ground's 10 less the radius, so from x = 11 it is 1.5 m away:
    // within 2.5 but not within 1. The obstacle's side at 2 puts the mesh at 2.5, which is 1.5 m
    // from z = 1 but 2.5 m from the centre, too far for a limit of 2.
    const Case cases[] = {
        {"above open ground", {5, 0.5f, 5}, 1, NavMesh::AllAreas, true, {5, 0, 5}, 0.02f},
        {"too far above", {5, 3, 5}, 1, NavMesh::AllAreas, false, {}, 0},
        {"beyond the ground's edge", {11, 0, 0}, 2.5f, NavMesh::AllAreas, true, {9.5f, 0, 0}, 0.2f},
        {"beyond the edge, too far", {11, 0, 0}, 1, NavMesh::AllAreas, false, {}, 0},
        // Inside the obstacle: the mesh keeps the radius from its sides.
        {"inside an obstacle", {0, 0, 1}, 3, NavMesh::AllAreas, true, {0, 0, 2.5f}, 0.2f},
        {"inside an obstacle, too far", {0, 0, 0}, 2, NavMesh::AllAreas, false, {}, 0},
        {"masked out", {5, 0.5f, 5}, 1, 1 << NavMesh::kJump, false, {}, 0},
        {"a negative distance", {5, 0, 5}, -1, NavMesh::AllAreas, false, {}, 0},
        {"an infinite distance", {5, 40, 5}, inf, NavMesh::AllAreas, true, {5, 0, 5}, 0.02f},
        {"not a number", {std::nanf(""), 0, 0}, 10, NavMesh::AllAreas, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.mask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) {
            // A miss leaves an infinite position, so a caller that ignores the result does not get
            // a plausible point.
            EXPECT_TRUE(std::isinf(hit.position.x));
            continue;
        }
        EXPECT_NEAR(glm::distance(hit.position, c.expected), 0.0f, c.tolerance)
            << hit.position.x << ", " << hit.position.y << ", " << hit.position.z;
        // Measured in space from the point asked for, height included: about 0.5 for the first
        // case, which hangs straight above its hit.
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-4f);
        EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkable);
    }
}

TEST(NavMeshBake, NotWalkableWinsWithinAStepButNotUnderADeckBuiltOnIt) {
    test::NavTestScene s;
    s.Ground();
    // Both surfaces lie at height 0, so the two areas compete for the same cells and the
    // not-walkable one has to win.
    s.Box("Patch", {-5, -0.05f, 0}, {4, 0.1f, 4}, NavMesh::kNotWalkable);  // flush with the ground
    s.Box("Pillar", {5, 0.5f, 0}, {2, 1, 2}, NavMesh::kNotWalkable);
    // Spans 1 to 1.5 m in height and so rests directly on the pillar's top at 1 m. Its own top is
    // half a metre above the not-walkable surface, far enough to stay walkable.
    s.Box("Deck", {5, 1.25f, 0}, {5, 0.5f, 5});
    ASSERT_TRUE(s.Bake());
    NavMeshHit hit;
    // The patch reaches 2 m from its centre, so no walkable point lies within 1.5 m.
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, 0}, hit, 1.5f, NavMesh::AllAreas));
    // With a reach of 0.3 from 1.6 m up, the ground is out of range and a hit must be on the deck.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 1.6f, 0}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 1.5f, kCellHeight);
}

TEST(NavMeshQueries, FindNothingWithoutABakedMesh) {
    test::NavTestScene s;
    s.Ground();  // not baked
    NavMeshPath path;
    // A leftover from an earlier query, to show that a failing one clears it.
    path.corners = {{1, 2, 3}};
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());

    // The second half begins with a mesh that works, so the miss after the removal is due to the
    // removal.
    ASSERT_TRUE(s.Bake());
    NavMesh::RemoveAllNavMeshData();
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5, NavMesh::AllAreas));
}

TEST(NavMeshBake, FindingNothingWalkableLeavesAnEmptyMesh) {
    test::NavTestScene s;
    s.Box("Obstacle", {0, 1, 0}, {4, 2, 4}, NavMesh::kNotWalkable);
    s.Box("Slab", {8, 0, 0}, {0.1f, 0.1f, 0.1f});  // smaller than a region
    // Finding nothing is a successful bake: it returns true and installs a mesh that exists but is
    // empty. A check for a null mesh therefore does not tell whether there is anything to walk on.
    ASSERT_TRUE(s.Bake());
    ASSERT_TRUE(NavMesh::data());
    EXPECT_TRUE(NavMesh::data()->empty());
    EXPECT_TRUE(s.log->Contains("found nothing walkable"));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({-1, 0, 3}, {1, 0, 3}, NavMesh::AllAreas, path));
}

// Bakes one scene twice in the same world, compares the two and returns the second. A failed bake
// returns an empty triangulation, which the caller has to check for, since two empty ones would
// compare equal.
NavMeshTriangulation BakeTestScene() {
    test::NavTestScene s;
    s.Ground();
    s.Box("Obstacle", {0, 1, 0}, {4, 2, 4}, NavMesh::kNotWalkable);
    s.Box("Wall", {5, 1, -4}, {6, 2, 0.5f}, NavMesh::kNotWalkable, 30);
    s.Box("Ramp", {-5, 0, 5}, {3, 0.4f, 6}, NavMesh::kWalkable, 10);
    // The turned wall and ramp make the outline cross cells at odd angles, where an unstable order
    // or rounding would show.
    if (!s.Bake()) return {};
    const NavMeshTriangulation first = NavMesh::CalculateTriangulation();
    if (!s.Bake()) return {};
    const NavMeshTriangulation second = NavMesh::CalculateTriangulation();
    EXPECT_EQ(first.vertices, second.vertices);
    EXPECT_EQ(first.indices, second.indices);
    return second;
}

TEST(NavMeshBake, IsTheSameEveryTimeAndItsTriangulationCoversTheWalkableGround) {
    const NavMeshTriangulation once = BakeTestScene();
    const NavMeshTriangulation again = BakeTestScene();  // in a fresh world
    ASSERT_FALSE(once.vertices.empty());
    EXPECT_EQ(once.vertices, again.vertices);
    EXPECT_EQ(once.indices, again.indices);
    EXPECT_EQ(once.areas, again.areas);

    // Three indices and one area for each triangle.
    ASSERT_EQ(once.indices.size(), once.areas.size() * 3);
    // A negative index turns into a huge size_t, so this one comparison catches both ends of the
    // range.
    for (int index : once.indices) ASSERT_LT(static_cast<size_t>(index), once.vertices.size());
    // The 20 m ground less the radius (and the cell at its very edge).
    for (int axis : {0, 2}) {
        // 10 m less the radius of 0.5, on x and z alike.
        EXPECT_NEAR(once.bounds.min[axis], -9.5f, 0.2f);
        EXPECT_NEAR(once.bounds.max[axis], 9.5f, 0.2f);
    }
    EXPECT_NEAR(once.bounds.min.y, 0.0f, 0.1f);
    EXPECT_LT(once.bounds.max.y, 1.0f);  // nothing on the 2 m obstacles
    for (const auto& v : once.vertices) EXPECT_TRUE(once.bounds.Contains(v));
}

TEST(NavMeshBake, ABadSourceOrSettingIsRefusedByNameAndTheMeshStays) {
    struct Case {
        const char* what;
        // Damages the scene or the settings. It runs after a good bake, so there is a previous
        // mesh to keep.
        std::function<void(test::NavTestScene&, NavMeshBuildSettings&)> spoil;
        // A part of the logged text; it names the object or setting at fault, so that the source
        // can be found.
        const char* message;
    };
    const Case cases[] = {
        {"an unknown area",
         [](auto& s, auto&) {
             // Set on the source after it was made, as the area is read at the bake.
             s.Box("Odd", {}, {1, 1, 1}).area = 40;
         },
         "NavMeshSource on '/Odd': area 40 is not a nav mesh area (0..15)"},
        {"a negative area",
         [](auto& s, auto&) {
             s.Box("Odd", {}, {1, 1, 1}).area = -1;
         },
         "area -1"},
        {"a negative size",
         [](auto& s, auto&) {
             s.Box("Odd", {}, {1, -1, 1});
         },
         "'/Odd': size (1, -1, 1)"},
        {"a position that is not a number",
         [](auto& s, auto&) {
             s.Box("Odd", {std::nanf(""), 0, 0}, {1, 1, 1});
         },
         "'/Odd': its transform"},
        {"indices not in threes",
         [](auto& s, auto&) {
             auto& mesh = s.TriangleGround();
             // Two triangles have six indices, so one more makes the seven in the message.
             mesh.indices.push_back(0);
         },
         "'/Floor': indices has 7 entries; expected three per triangle"},
        {"an index past the vertices",
         [](auto& s, auto&) {
             auto& mesh = s.TriangleGround();
             // The floor has four vertices, so 3 is the last valid index.
             mesh.indices[2] = 7;
         },
         "'/Floor': indices item 2 is 7; expected 0..3"},
        {"a box too large for one bake",
         [](auto& s, auto&) {
             // At six cells to the metre, 5000 m become the 30000 cells of the message.
             s.Box("Huge", {}, {5000, 1, 5000});
         },
         "the geometry spans 5000 × 5000 m, 30000 × 30000 cells"},
        {"an absurd size",
         [](auto& s, auto&) {
             // A finite number, but its cell count fits no integer type; it must still end in a
             // readable refusal.
             s.Box("Huge", {}, {1e30f, 1, 1});
         },
         "use a larger voxelSize"},
        {"a box too high for one bake",
         [](auto& s, auto&) {
             s.Box("Tower", {}, {1, 1000, 1});
         },
         "the geometry is 1000 m high"},
        {"a voxel size of zero", [](auto&, auto& settings) { settings.voxelSize = 0; },
         "bad settings: voxelSize 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::NavTestScene s;
        s.Ground();
        ASSERT_TRUE(s.Bake());
        // Kept to compare identity: after the refusal the very same mesh object has to be in
        // place, not an equal copy.
        const auto before = NavMesh::data();
        NavMeshBuildSettings settings;
        c.spoil(s, settings);
        EXPECT_FALSE(s.Bake(settings));
        EXPECT_TRUE(s.log->Contains(c.message)) << s.log->Lines().back().text;
        EXPECT_TRUE(s.log->Contains("the previous nav mesh stays"));
        EXPECT_EQ(NavMesh::data(), before);
        NavMeshPath path;
        // The old mesh must also still answer queries, not just be present.
        EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 8}, NavMesh::AllAreas, path));
    }
}

TEST(NavMeshBake, CountsOnlyActiveEnabledSources) {
    test::NavTestScene s;
    s.Ground({-6, 0, 0}, 8, 8);
    s.Ground({6, 0, 0}, 8, 8);
    // Either bridge would join the two floors if it counted. One is switched off through its
    // object and the other through its component, so a partial path shows that both ways are
    // respected.
    auto& inactive = s.Box("Bridge", {0, -0.05f, 0}, {6, 0.1f, 2});
    auto& disabled = s.Box("Bridge2", {0, -0.05f, 4}, {6, 0.1f, 2});
    inactive.gameObject().SetActive(false);
    disabled.SetEnabled(false);
    ASSERT_TRUE(s.Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    // With the object active again the path is complete, which proves that the bridge fits and
    // that the partial result came from its being inactive.
    inactive.gameObject().SetActive(true);
    ASSERT_TRUE(s.Bake());
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

}  // namespace
}  // namespace cd
