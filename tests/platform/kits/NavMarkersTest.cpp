/*
 * Checks the markers that point a player to targets: where each sits on the canvas, which way its
 * arrow points, its distance text and when it is hidden. A scene holds a player, a camera, a
 * canvas and the marker component; tests add or change targets, step frames, then read the marker
 * list. When a template is set, the drawn copies are checked against that list index by index.
 * Hiding a target keeps its marker, while destroying it removes the marker and its copy.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/kits/hud/NavMarkers.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// The player's camera at the origin (60 degrees high, 16:9) with the player 4 m ahead of it, as a
// chase camera has it; markers on a 1920x1080 canvas, 60 px in from the edge.
struct MarkerScene {
    // Members are built in this order: the world has to exist before any object is created, and
    // the canvas before the component added to its object.
    test::TestWorld w;
    Transform& player = GameObject::Create("Player").transform();
    Camera& camera = GameObject::Create("PlayerCamera").AddComponent<Camera>();
    Canvas& canvas = GameObject::Create("MarkerCanvas").AddComponent<Canvas>();
    NavMarkers& markers = canvas.gameObject().AddComponent<NavMarkers>();

    MarkerScene() {
        player.SetPosition({0, 0, 4});
        markers.player = Ref<Transform>(player);
        markers.playerCamera = Ref<Camera>(camera);
        markers.canvas = Ref<Canvas>(canvas);
    }
    // Each target has the same name, so the returned transform is what tells them apart in later
    // checks.
    Transform& Target(glm::vec3 position) {
        GameObject& target = GameObject::Create("Target");
        target.transform().SetPosition(position);
        markers.AddTarget(Ref<GameObject>(target));
        return target.transform();
    }
};

TEST(NavMarkersTest, MarkersOnScreenHeldOnTheEdgeOrBehindTheCamera) {
    struct Case {
        const char* what;
        float cameraHeading;
        glm::vec3 target;
        // Separate flags: a target off to the side is neither on screen nor behind.
        bool onScreen;
        bool behind;
        // Canvas pixels with y growing upwards: the centre is (960, 540), and the 60 px margin
        // limits a held marker to x 60 to 1860 and y 60 to 1020.
        glm::vec2 screen;
        // A unit vector from the centre towards the target, or zero while the marker is on screen.
        glm::vec2 arrow;
        // Measured from the player, not the camera: a target at z 10 is 6 m from the player at z
        // 4.
        const char* distance;
    };
    // For the target (5, 2, 20), half the view height at depth 20 is 20 * tan(30) = 11.547 m,
    // drawn over 540 px. So x is 960 + 5 / 11.547 * 540 = 1193.83 and y is 540 + 2 / 11.547 * 540
    // = 633.53. For (30, 30, 10) the direction is diagonal and meets the top limit first, 480 px
    // up, so the marker also sits 480 px right of the centre, at (1440, 1020).
    const Case cases[] = {
        {"straight ahead", 0, {0, 0, 10}, true, false, {960, 540}, {0, 0}, "6 m"},
        {"ahead, right and up", 0, {5, 2, 20}, true, false, {1193.83f, 633.53f}, {0, 0}, "17 m"},
        {"off the right", 0, {30, 0, 10}, false, false, {1860, 540}, {1, 0}, "31 m"},
        {"off the top", 0, {0, 20, 10}, false, false, {960, 1020}, {0, 1}, "21 m"},
        {"off the top right corner",
         0,
         {30, 30, 10},
         false,
         false,
         {1440, 1020},
         {0.70711f, 0.70711f},
         "43 m"},
        {"straight behind", 0, {0, 0, -10}, false, true, {960, 60}, {0, -1}, "14 m"},
        {"behind on the left", 0, {-10, 0, -10}, false, true, {60, 540}, {-1, 0}, "17 m"},
        {"ahead of a turned camera", 90, {10, 0, 0}, true, false, {960, 540}, {0, 0}, "11 m"},
        {"12.5 m rounds to even", 0, {0, 0, 16.5f}, true, false, {960, 540}, {0, 0}, "12 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkerScene s;
        s.camera.transform().SetEulerAngles({0, c.cameraHeading, 0});
        s.Target(c.target);
        s.w.Frames(1);
        ASSERT_EQ(s.markers.markers().size(), 1u);
        const NavMarker& m = s.markers.markers()[0];
        EXPECT_TRUE(m.visible);
        EXPECT_EQ(m.onScreen, c.onScreen);
        EXPECT_EQ(m.behind, c.behind);
        EXPECT_NEAR(m.screenPosition.x, c.screen.x, 0.05f);
        EXPECT_NEAR(m.screenPosition.y, c.screen.y, 0.05f);
        EXPECT_NEAR(m.arrowDirection.x, c.arrow.x, 1e-4f);
        EXPECT_NEAR(m.arrowDirection.y, c.arrow.y, 1e-4f);
        EXPECT_EQ(m.distanceText, c.distance);
    }
}

TEST(NavMarkersTest, HiddenWhileThePlayerCameraOrCanvasIsMissingAndBackWhenRetargeted) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and get the scene
        // as an argument.
        void (*take)(MarkerScene&);
    };
    const Case cases[] = {
        {"no player", [](MarkerScene& s) { s.markers.player = nullptr; }},
        {"camera destroyed", [](MarkerScene& s) { Object::Destroy(s.camera.gameObject()); }},
        {"camera rig switched off", [](MarkerScene& s) { s.camera.gameObject().SetActive(false); }},
        {"canvas switched off", [](MarkerScene& s) { s.canvas.SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkerScene s;
        s.Target({0, 0, 10});
        s.w.Frames(1);
        // Shows the marker was visible beforehand, so that hiding it can only come from the step
        // below.
        ASSERT_TRUE(s.markers.markers()[0].visible);
        c.take(s);
        s.w.Frames(2);  // a destroy takes effect at the end of the frame
        EXPECT_FALSE(s.markers.markers()[0].visible);

        // The player gets into a vehicle with its own camera.
        GameObject& bike = GameObject::Create("Bike");
        // The new player and camera both stand at the origin, so the text has to change from 6 m
        // to 10 m. That proves the distance uses the new player.
        Camera& bikeCamera = GameObject::Create("BikeCamera").AddComponent<Camera>();
        s.markers.player = Ref<Transform>(bike.transform());
        s.markers.playerCamera = Ref<Camera>(bikeCamera);
        // Matters to the row that switched the canvas off; in the others it is already on.
        s.canvas.SetEnabled(true);
        s.w.Frames(1);
        EXPECT_TRUE(s.markers.markers()[0].visible);
        EXPECT_EQ(s.markers.markers()[0].distanceText, "10 m");
    }
}

TEST(NavMarkersTest, AMarkerGoesWithItsTarget) {
    MarkerScene s;
    Transform& kept = s.Target({0, 0, 10});
    Transform& reached = s.Target({0, 0, 20});
    Transform& hidden = s.Target({0, 0, 30});
    // An inactive target still counts: its marker stays in the list, hidden, and keeps its index.
    hidden.gameObject().SetActive(false);
    s.w.Frames(1);
    ASSERT_EQ(s.markers.markers().size(), 3u);
    EXPECT_FALSE(s.markers.markers()[2].visible);
    Object::Destroy(reached.gameObject());
    s.w.Frames(2);
    ASSERT_EQ(s.markers.markers().size(), 2u);
    EXPECT_TRUE(s.markers.markers()[0].target == &kept);
    // The hidden target moves from index 2 to 1, so removal keeps the order of the rest.
    EXPECT_TRUE(s.markers.markers()[1].target == &hidden);
}

// With a template the markers are drawn: a copy each under the canvas, placed where its marker
// is, showing the distance, hidden with it, and gone with its target.
TEST(NavMarkersTest, ATemplateIsCopiedForEachMarkerAndKeptAtItsPlace) {
    MarkerScene s;
    GameObject& icon = GameObject::Create("MarkerIcon");
    icon.AddComponent<RectTransform>();
    GameObject& label = GameObject::Create("Distance");
    // The text sits on a child, so the distance has to be written to a component found below the
    // copy's root.
    label.transform().SetParent(&icon.transform());
    label.AddComponent<Text>();
    s.markers.markerTemplate = Ref<GameObject>(icon);
    Transform& ahead = s.Target({0, 0, 14});
    // Behind the camera, but its marker is held on the edge and so still counts as visible; its
    // copy must be active.
    Transform& behind = s.Target({0, 0, -30});
    s.w.Frames(1);

    EXPECT_FALSE(icon.activeSelf()) << "the template itself stays hidden";
    ASSERT_EQ(s.markers.markerObjects().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const GameObject& copy = *s.markers.markerObjects()[i];
        const NavMarker& marker = s.markers.markers()[i];
        EXPECT_TRUE(copy.activeSelf());
        EXPECT_EQ(copy.transform().parent(), &s.canvas.transform());
        const auto rect = copy.GetComponent<RectTransform>();
        // Compared exactly, because the position should be passed on unchanged.
        EXPECT_EQ(rect->anchoredPosition, marker.screenPosition);
        EXPECT_EQ(copy.GetComponentInChildren<Text>()->text, marker.distanceText);
    }
    EXPECT_EQ(s.markers.markerObjects()[0]->GetComponentInChildren<Text>()->text, "10 m");

    behind.gameObject().SetActive(false);
    s.w.Frames(1);
    EXPECT_FALSE(s.markers.markerObjects()[1]->activeSelf());
    // Keeps references of its own, because the component's list shrinks. A reference turns false
    // once its object is destroyed, so the sum counts the copies still alive.
    const std::vector<Ref<GameObject>> copies = s.markers.markerObjects();
    Object::Destroy(ahead.gameObject());
    s.w.Frames(2);
    ASSERT_EQ(s.markers.markerObjects().size(), 1u);
    EXPECT_EQ(static_cast<bool>(copies[0]) + static_cast<bool>(copies[1]), 1)
        << "one copy went with the target";
    EXPECT_FALSE(s.markers.markerObjects()[0]->activeSelf()) << "the one left shows the hidden target";
}

TEST(NavMarkersTest, NaNOrInfinitePositionsHideTheMarkerAndHugeDistancesStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        glm::vec3 target;
        glm::vec3 player;
        bool visible;
        const char* distance;
    };
    // A coordinate that is NaN or infinite hides the marker and empties its text. A finite one,
    // however large, stays visible with the distance capped at the largest int. 1e30 squared is
    // too big for a float, yet that row still expects a capped number. 2147483904 is the first
    // float above 2^31, and with the player at the origin it is the exact distance.
    const Case cases[] = {
        {"a NaN target", {nan, 0, 10}, {0, 0, 4}, false, ""},
        {"an infinite target", {0, infinity, 10}, {0, 0, 4}, false, ""},
        {"a NaN player", {0, 0, 10}, {0, nan, 4}, false, ""},
        {"a target past the int range", {0, 0, 1e30f}, {0, 0, 4}, true, "2147483647 m"},
        {"just past it", {0, 0, 2147483904.0f}, {0, 0, 0}, true, "2147483647 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkerScene s;
        // Replaces the scene's usual player position, before the first frame computes anything.
        s.player.SetPosition(c.player);
        s.Target(c.target);
        s.w.Frames(1);
        ASSERT_EQ(s.markers.markers().size(), 1u);
        EXPECT_EQ(s.markers.markers()[0].visible, c.visible);
        EXPECT_EQ(s.markers.markers()[0].distanceText, c.distance);
    }
}
}  // namespace
}  // namespace cd
