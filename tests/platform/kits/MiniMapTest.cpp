#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/kits/hud/MiniMap.h"
#include "platform/nav/NavTestScene.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

Transform& Place(const char* name, glm::vec3 position, float heading = 0.0f) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles({0.0f, heading, 0.0f});
    return object.transform();
}

const MiniMapIcon& IconOf(const MiniMap& map, const Transform& source) {
    for (const auto& icon : map.mapIcons())
        if (icon.source == &source) return icon;
    throw std::runtime_error("no icon for " + source.name());
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A map 300 px square at 2 px a metre around a player at (10, 0, 20); a road piece 10 m north of
// the player, and a mission marker 500 m east that is kept on the border.
TEST(MiniMapTest, FollowsItsTargetAndPlacesIconsTurnedWithItsHeading) {
    struct Case {
        const char* what;
        float heading;
        bool rotate;
        glm::vec2 road;    // the road piece on the map
        glm::vec2 marker;  // the marker, held on the border
        float mapRotation;
    };
    const Case cases[] = {
        {"facing north", 0, true, {0, 20}, {150, 0}, 0},
        {"facing east, map turned", 90, true, {-20, 0}, {0, 150}, 90},
        {"facing east, north up", 90, false, {0, 20}, {150, 0}, 0},
        {"facing south, map turned", 180, true, {0, -20}, {-150, 0}, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld w;
        Transform& player = Place("Player", {10, 0, 20}, c.heading);
        Transform& road = Place("Road", {10, 0, 30});
        Transform& marker = Place("Marker", {510, 0, 20});
        Transform& farShop = Place("FarShop", {10, 0, 400});
        GameObject& hud = GameObject::Create("MiniMap");
        auto& map = hud.AddComponent<MiniMap>();
        map.target = Ref<Transform>(player);
        map.rotateWithTarget = c.rotate;
        map.icons = {Ref<Transform>(road), Ref<Transform>(farShop)};
        map.edgeIcons = {Ref<Transform>(marker)};
        w.Frames(1);

        EXPECT_EQ(map.center(), glm::vec3(10, 0, 20));
        EXPECT_NEAR(map.heading(), c.heading, 1e-3f);
        EXPECT_NEAR(map.mapRotation(), c.mapRotation, 1e-3f);
        ExpectNear(map.WorldToMap(road.position()), c.road);
        const MiniMapIcon& roadIcon = IconOf(map, road);
        EXPECT_TRUE(roadIcon.visible);
        EXPECT_FALSE(roadIcon.clamped);
        ExpectNear(roadIcon.mapPosition, c.road);
        const MiniMapIcon& markerIcon = IconOf(map, marker);
        EXPECT_TRUE(markerIcon.visible);
        EXPECT_TRUE(markerIcon.clamped);
        ExpectNear(markerIcon.mapPosition, c.marker);
        EXPECT_FALSE(IconOf(map, farShop).visible) << "off the map and not kept on its border";
    }
}

TEST(MiniMapTest, IsRetargetedAndKeepsItsPlaceWhenTheTargetGoes) {
    test::TestWorld w;
    Transform& walker = Place("Walker", {0, 0, 0});
    Transform& car = Place("Car", {100, 0, 50}, 270);
    auto& map = GameObject::Create("MiniMap").AddComponent<MiniMap>();
    map.target = Ref<Transform>(walker);
    w.Frames(1);
    walker.SetPosition({3, 0, 4});
    w.Frames(1);
    EXPECT_EQ(map.center(), glm::vec3(3, 0, 4));

    map.target = Ref<Transform>(car);  // the player gets in the car
    w.Frames(1);
    EXPECT_EQ(map.center(), glm::vec3(100, 0, 50));
    EXPECT_NEAR(map.heading(), 270, 1e-3f);

    Object::Destroy(car.gameObject());
    w.Frames(2);
    EXPECT_FALSE(map.hasTarget());
    EXPECT_EQ(map.center(), glm::vec3(100, 0, 50));
}

// Ground 30 m square with a wall across the straight line from the player to the destination.
class MiniMapRouteTest : public ::testing::Test {
  protected:
    test::NavTestScene s;
    MiniMap* map = nullptr;
    Transform* player = nullptr;
    Transform* destination = nullptr;

    void SetUp() override {
        s.Ground({0, 0, 0}, 30, 30);
        s.Box("Wall", {0, 1, 0}, {2, 2, 12}, NavMesh::kNotWalkable);
        ASSERT_TRUE(s.Bake());
        player = &Place("Player", {-8, 0, 0});
        destination = &Place("Checkpoint", {8, 0, 0});
        map = &GameObject::Create("MiniMap").AddComponent<MiniMap>();
        map->target = Ref<Transform>(*player);
        map->routeDestination = Ref<Transform>(*destination);
    }
    glm::vec3 RouteEnd() const { return map->route().corners.back(); }
};

TEST_F(MiniMapRouteTest, GoesAroundTheWallAndIsSearchedAgainEveryThirdFrame) {
    s.Frames(1);
    ASSERT_TRUE(map->routeVisible());
    EXPECT_EQ(map->route().status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(glm::distance(RouteEnd(), destination->position()), 0.0f, 0.2f);
    float widest = 0.0f;
    for (const auto& corner : map->route().corners) widest = std::max(widest, std::abs(corner.z));
    EXPECT_GT(widest, 6.0f) << "round the end of the wall, not through it";
    ASSERT_EQ(map->routeLine().size(), map->route().corners.size());
    for (size_t i = 0; i < map->routeLine().size(); ++i)
        EXPECT_EQ(map->routeLine()[i], map->WorldToMap(map->route().corners[i]));

    // The destination moves; the route follows on the third frame after the last search.
    const int64_t searched = map->routeSearchFrame();
    destination->SetPosition({8, 0, 5});
    s.Frames(2);
    EXPECT_EQ(map->routeSearchFrame(), searched);
    EXPECT_NEAR(RouteEnd().z, 0.0f, 0.2f);
    s.Frames(1);
    EXPECT_EQ(map->routeSearchFrame(), searched + 3);
    EXPECT_NEAR(RouteEnd().z, 5.0f, 0.2f);

    // Between searches the line still moves with the map.
    player->SetPosition({-8, 0, 1});
    s.Frames(1);
    EXPECT_EQ(map->routeLine().front(), map->WorldToMap(map->route().corners.front()));
    EXPECT_NEAR(map->routeLine().front().y, -2.0f, 0.5f) << "the route's start is now 1 m behind the player";
}

TEST_F(MiniMapRouteTest, ShowsNoRouteWithoutADestinationOrOffTheMesh) {
    s.Frames(1);
    ASSERT_TRUE(map->routeVisible());
    map->routeDestination = nullptr;
    s.Frames(3);
    EXPECT_FALSE(map->routeVisible());
    EXPECT_TRUE(map->routeLine().empty());

    map->routeDestination = Ref<Transform>(*destination);
    destination->SetPosition({8, 0, 60});  // far off the ground
    s.Frames(3);
    EXPECT_FALSE(map->routeVisible());
}

}  // namespace
}  // namespace cd

namespace cd {
namespace {

// The map camera hangs over the target looking down, the map's up at the top of its view, and
// shows as many metres as the map has pixels at its zoom.
TEST(MiniMapTest, KeepsItsCameraOverTheTargetLookingDownAndTurnedWithTheMap) {
    for (const bool rotate : {true, false}) {
        SCOPED_TRACE(rotate);
        test::TestWorld w;
        Transform& player = Place("Player", {10, 0, 20}, 90.0f);
        GameObject& hud = GameObject::Create("MiniMap");
        auto& map = hud.AddComponent<MiniMap>();
        auto& camera = GameObject::Create("MapCamera").AddComponent<Camera>();
        map.target = Ref<Transform>(player);
        map.mapCamera = Ref<Camera>(camera);
        map.rotateWithTarget = rotate;
        map.zoom = 3.0f;
        w.Frames(1);

        const Transform& view = camera.transform();
        EXPECT_NEAR(view.position().x, 10.0f, 1e-3f);
        EXPECT_NEAR(view.position().z, 20.0f, 1e-3f);
        EXPECT_NEAR(view.position().y, map.mapCameraHeight, 1e-3f);
        EXPECT_NEAR(view.forward().y, -1.0f, 1e-4f) << "looking straight down";
        // The top of the view: the target's heading (east) when the map turns, else north.
        const glm::vec3 top = rotate ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        EXPECT_GT(glm::dot(view.up(), top), 0.999f);
        EXPECT_TRUE(camera.orthographic);
        EXPECT_NEAR(camera.orthographicSize, 150.0f / 3.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace cd
