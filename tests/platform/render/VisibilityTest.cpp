/*
 * Checks Renderer::isVisible against cameras by pure geometry, without building a frame. The table
 * starts each case from the same camera and box, lets the case alter one or both, and asks once.
 * The separate test at the end adds and destroys cameras around one renderer to show that a single
 * suitable camera is enough.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// One row of the table: arrange may alter the camera, the renderer or both, and visible is the
// answer expected afterwards.
struct VisibilityCase {
    const char* name;
    std::function<void(Camera&, Renderer&)> arrange;
    bool visible;
};
void PrintTo(const VisibilityCase& c, std::ostream* out) {
    *out << c.name;
}

class VisibilityTable : public ::testing::TestWithParam<VisibilityCase> {};

// A camera at the origin looking along +Z (60° high, 16:9, clipping at 0.3 and 1000) and a 1 m
// box renderer 10 m in front of it; each case moves things about.
TEST_P(VisibilityTable, SeenWhenItsBoundsMeetAnEnabledCamerasView) {
    test::TestWorld w;
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    Renderer& renderer = GameObject::Create("Sign").AddComponent<Renderer>();
    // The box then fills depths 9.5 to 10.5. A far plane at 9 leaves it out, while one at 9.6 cuts
    // through it and it still counts as seen.
    renderer.transform().SetPosition({0, 0, 10});
    GetParam().arrange(camera, renderer);
    // No frame runs between arranging and asking, so isVisible has to work from the current
    // transforms and settings and not from a result stored earlier.
    EXPECT_EQ(renderer.isVisible(), GetParam().visible);
}

// At 10 m the view reaches tan(30°) * 10 = 5.77 m up and 10.26 m across each way, a little more
// at the box's far face.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibilityTable,
    ::testing::Values(
        VisibilityCase{"InFront", [](Camera&, Renderer&) {}, true},
        VisibilityCase{"Behind",
                       [](Camera&, Renderer& r) {
                           r.transform().SetPosition({0, 0, -10});
                       },
                       false},
        VisibilityCase{"BeyondTheFarPlane", [](Camera& c, Renderer&) { c.farClipPlane = 9.0f; }, false},
        VisibilityCase{"StraddlingTheFarPlane", [](Camera& c, Renderer&) { c.farClipPlane = 9.6f; }, true},
        VisibilityCase{"NearerThanTheNearPlane",
                       [](Camera& c, Renderer& r) {
                           // With the near plane at 1, the box from z -0.3 to 0.7 lies wholly in
                           // front of it, although it is centred ahead of the camera.
                           c.nearClipPlane = 1.0f;
                           r.transform().SetPosition({0, 0, 0.2f});
                       },
                       false},
        VisibilityCase{"JustPastTheRightEdge",
                       [](Camera&, Renderer& r) {
                           // The box starts at x 11, and even at its far face, 10.5 m away, the
                           // view reaches only about 10.78.
                           r.transform().SetPosition({11.5f, 0, 10});
                       },
                       false},
        VisibilityCase{"PokingInAtTheRightEdge",
                       [](Camera&, Renderer& r) {
                           // The box starts at x 10.1, inside the 10.26 reached at 10 m, so a
                           // partial overlap counts although the centre is outside.
                           r.transform().SetPosition({10.6f, 0, 10});
                       },
                       true},
        VisibilityCase{"AboveTheTopEdge",
                       [](Camera&, Renderer& r) {
                           // The underside is at 6.5, while the view reaches about 6.06 up at the
                           // far face.
                           r.transform().SetPosition({0, 7.0f, 10});
                       },
                       false},
        VisibilityCase{"WithinTheWidthButNotTheHeight",
                       [](Camera&, Renderer& r) {
                           // An offset of 8 would be in view sideways, so this fails if width and
                           // height are swapped.
                           r.transform().SetPosition({0, 8.0f, 10});
                       },
                       false},
        VisibilityCase{"NarrowAspect",
                       [](Camera& c, Renderer& r) {
                           // The half width at 10 m shrinks to 5.77 * 0.5 = 2.89, so a box
                           // starting at x 4.5 is out, though it would be in view at 16:9.
                           c.aspect = 0.5f;
                           r.transform().SetPosition({5.0f, 0, 10});
                       },
                       false},
        VisibilityCase{"WideFieldOfView",
                       [](Camera& c, Renderer& r) {
                           // At 120 degrees the view reaches tan(60°) * 10 = 17.3 m up, which
                           // takes in a box at 12 that the usual 60 degrees would miss.
                           c.fieldOfView = 120.0f;
                           r.transform().SetPosition({0, 12.0f, 10});
                       },
                       true},
        VisibilityCase{"BoundsOffsetIntoView",
                       [](Camera&, Renderer& r) {
                           // The object is behind the camera, but its bounds are centred 20
                           // further along, at z 10. The test must use the bounds and not the
                           // object's position.
                           r.transform().SetPosition({0, 0, -10});
                           r.boundsCenter = {0, 0, 20};
                       },
                       true},
        VisibilityCase{"ScaledUpIntoView",
                       [](Camera&, Renderer& r) {
                           // Scaled by 8, the box covers x from 10 to 18 and just reaches the view
                           // edge at 10.26. Unscaled it would start at 13.5.
                           r.transform().SetPosition({14, 0, 10});
                           r.transform().SetLocalScale({8, 1, 1});
                       },
                       true},
        VisibilityCase{"RotatedIntoView",
                       [](Camera&, Renderer& r) {
                           // The long side lies along z until the quarter turn about y brings it
                           // across, covering x from 10 to 18. Ignoring the rotation would leave
                           // the box starting at 13.5, out of view.
                           r.transform().SetPosition({14, 0, 10});
                           r.boundsSize = {1, 1, 8};
                           r.transform().SetEulerAngles({0, 90, 0});
                       },
                       true},
        VisibilityCase{"CameraTurnedAway",
                       [](Camera& c, Renderer&) {
                           c.transform().SetEulerAngles({0, 180, 0});
                       },
                       false},
        VisibilityCase{"CameraTurnedTowards",
                       [](Camera& c, Renderer& r) {
                           // A turn of 90 degrees about y points the camera along +X, where the
                           // box now is. This pins the direction of rotation, as a turn the other
                           // way would face -X.
                           r.transform().SetPosition({10, 0, 0});
                           c.transform().SetEulerAngles({0, 90, 0});
                       },
                       true},
        VisibilityCase{"CameraDisabled", [](Camera& c, Renderer&) { c.SetEnabled(false); }, false},
        VisibilityCase{"CameraObjectInactive", [](Camera& c, Renderer&) { c.gameObject().SetActive(false); },
                       false},
        VisibilityCase{"RendererDisabled", [](Camera&, Renderer& r) { r.SetEnabled(false); }, false},
        VisibilityCase{"RendererObjectInactive",
                       [](Camera&, Renderer& r) { r.gameObject().SetActive(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VisibilityTest, AnyOneEnabledCameraIsEnough) {
    test::TestWorld w;
    Renderer& renderer = GameObject::Create("Sign").AddComponent<Renderer>();
    renderer.transform().SetPosition({0, 0, 10});
    EXPECT_FALSE(renderer.isVisible()) << "no camera";
    Camera& away = GameObject::Create("Away").AddComponent<Camera>();
    away.transform().SetEulerAngles({0, 180, 0});
    // Away is enabled but faces -Z, so having a camera in the scene is not enough by itself.
    EXPECT_FALSE(renderer.isVisible());
    Camera& towards = GameObject::Create("Towards").AddComponent<Camera>();
    // Away still sees nothing, so the answer must come from checking the cameras until one fits,
    // not from the first one alone.
    EXPECT_TRUE(renderer.isVisible());
    Object::Destroy(towards.gameObject());
    // A frame runs before the check so that the destruction has taken effect. Only Away should
    // then be left in the camera list.
    w.Frames(1);
    EXPECT_FALSE(renderer.isVisible()) << "a destroyed camera sees nothing";
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace cd
