/*
 * Builds small scenes of cameras, boxes, lines and particles and inspects the frame that
 * SceneRenderer makes from them. Objects are created through the fixture's helpers or directly,
 * the world runs for one or more frames, and Build then turns the scene into passes, one per
 * drawing camera. Each pass holds counts for its opaque, transparent, line and particle items,
 * while blobs and shadow data belong to the frame as a whole. Tests often change a camera, a
 * renderer or the quality level and call Build again, so the result has to follow the current
 * state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/device/Device.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A headless scene: cameras and boxes, walked into a frame without any GPU.
class SceneRendererTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    SceneRenderer renderer;

    // Level 6 has a draw distance scale of 1, so clip distances in these tests apply unscaled
    // unless a test picks a lower level.
    void SetUp() override { w.device().SetQualityLevel(6); }
    // RenderSettings is static and outlives the fixture, so a changed value would leak into the
    // next test without this reset.
    void TearDown() override { RenderSettings::Reset(); }

    Camera& MakeCamera(const std::string& name, float depth) {
        Camera& camera = GameObject::Create(name).AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }
    MeshRenderer& MakeBox(const std::string& name, const glm::vec3& position, int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        object.AddComponent<MeshFilter>();
        return object.AddComponent<MeshRenderer>();
    }
    // The 1600 by 900 target is what the viewport numbers below are worked out from.
    const RenderFrame& Build() { return renderer.Build(1600, 900); }
    // Counts opaque items only, so see-through boxes do not show up here. The at() call throws
    // when the pass does not exist, which fails the test instead of reading past the end.
    int Drawn(size_t pass = 0) { return static_cast<int>(renderer.frame().passes.at(pass).opaque.count); }
};

TEST_F(SceneRendererTest, CamerasDrawFromTheLowestDepthUp) {
    // Creation order differs from depth order, so passes listed simply as created would fail. The
    // two cameras at depth 0 check that the sort is stable.
    Camera& map = MakeCamera("Map", 2);
    Camera& main = MakeCamera("Main", -1);
    Camera& first = MakeCamera("SameDepthFirst", 0);
    Camera& second = MakeCamera("SameDepthSecond", 0);
    w.Frames(1);
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.passes.size(), 4u);
    EXPECT_EQ(frame.passes[0].camera, &main);
    EXPECT_EQ(frame.passes[1].camera, &first);
    EXPECT_EQ(frame.passes[2].camera, &second) << "equal depths keep the order they came on";
    EXPECT_EQ(frame.passes[3].camera, &map);

    second.SetEnabled(false);
    // Moving the map camera from depth 2 to -5 takes it from last to first, which shows that the
    // order is worked out anew by each Build.
    map.depth = -5;
    EXPECT_EQ(Build().passes.size(), 3u);
    EXPECT_EQ(renderer.frame().passes[0].camera, &map);
}

TEST_F(SceneRendererTest, ACameraDrawsIntoItsRectAndTakesItsAspect) {
    Camera& map = MakeCamera("Map", 1);
    map.rect = {0.75f, 0.5f, 0.25f, 0.5f};
    w.Frames(1);
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.passes.size(), 1u);
    // The rect is in fractions of the target: 0.75 * 1600 = 1200, 0.5 * 900 = 450, 0.25 * 1600 =
    // 400 and 0.5 * 900 = 450. The y offset stays 450, so it is not flipped to count from the
    // opposite edge, which would give 0.
    EXPECT_EQ(frame.passes[0].viewport, glm::ivec4(1200, 450, 400, 450));
    // Build writes the aspect back to the camera, here about 0.89 and not the 1.78 of the whole
    // target.
    EXPECT_FLOAT_EQ(map.aspect, 400.0f / 450.0f);
    // With a width of zero there is no aspect to work out, and the camera gets no pass at all
    // rather than an empty one.
    map.rect = {0.5f, 0.5f, 0.0f, 1.0f};
    EXPECT_TRUE(Build().passes.empty()) << "an empty rect draws nothing";
}

// One row of the culling table: arrange adjusts the camera, position and layer place the box, and
// drawn is the expected answer for both the frame and isVisible.
struct CullCase {
    const char* name;
    std::function<void(Camera&)> arrange;
    glm::vec3 position;
    int layer;
    bool drawn;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const CullCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneRendererCulling : public SceneRendererTest, public ::testing::WithParamInterface<CullCase> {};

// A camera at the origin looking along +Z with far clip 1000; the box is 1 m (half-diagonal 0.87).
TEST_P(SceneRendererCulling, ByMaskLayerDistanceAndView) {
    Camera& camera = MakeCamera("Camera", 0);
    GetParam().arrange(camera);
    MeshRenderer& box = MakeBox("Box", GetParam().position, GetParam().layer);
    w.Frames(1);
    Build();
    EXPECT_EQ(Drawn(), GetParam().drawn ? 1 : 0);
    // The renderer's own visibility query must apply the same mask, distance and view rules as
    // Build, or game code would see a different answer from what is drawn.
    EXPECT_EQ(box.isVisible(), GetParam().drawn) << "visibility agrees with drawing";
}

// The list is indexed by layer, and a zero entry leaves that layer at the camera's far clip. Only
// layer 8 is limited here, to 50.
const auto kLayer8At50 = [](Camera& c) {
    c.layerCullDistances = std::vector<float>(32, 0.0f), c.layerCullDistances[8] = 50.0f;
};

// The mask ~(1 << 8) clears bit 8 alone, so layer 8 vanishes and layer 9 stays. With the limit of
// 50, a box centred at 49 is kept, while one at 52 has its near face at 51.5 and is dropped. In
// the short-list case the single entry of 10 belongs to layer 0, so a box on layer 3 at 40 falls
// back to the far clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneRendererCulling,
    ::testing::Values(
        CullCase{"InView", [](Camera&) {}, {0, 0, 40}, 0, true},
        CullCase{"Behind", [](Camera&) {}, {0, 0, -40}, 0, false},
        CullCase{"LayerOutOfTheMask", [](Camera& c) { c.cullingMask = ~(1 << 8); }, {0, 0, 40}, 8, false},
        CullCase{"OtherLayerInTheMask", [](Camera& c) { c.cullingMask = ~(1 << 8); }, {0, 0, 40}, 9, true},
        CullCase{"WithinItsLayerDistance", kLayer8At50, {0, 0, 49}, 8, true},
        CullCase{"PastItsLayerDistance", kLayer8At50, {0, 0, 52}, 8, false},
        CullCase{"OtherLayersKeepTheFarClip", kLayer8At50, {0, 0, 52}, 0, true},
        CullCase{"PlanarDistanceIgnoresTheSideways", kLayer8At50, {20, 0, 49}, 8, true},
        CullCase{"SphericalDistanceCountsIt",
                 [](Camera& c) {
                     // For a box at x 20, z 49 the straight-line distance is sqrt(400 + 2401),
                     // about 52.9. Even less the half-diagonal of 0.87 that is beyond 50, while
                     // the depth along the view, 49, is within it.
                     kLayer8At50(c);
                     c.layerCullSpherical = true;
                 },
                 {20, 0, 49},
                 8,
                 false},
        CullCase{"AShortListCoversTheLayersItHas",
                 [](Camera& c) { c.layerCullDistances = {10.0f}; },
                 {0, 0, 40},
                 3,
                 true},
        CullCase{"BeyondTheFarClip", [](Camera& c) { c.farClipPlane = 30.0f; }, {0, 0, 40}, 0, false}),
    [](const ::testing::TestParamInfo<CullCase>& info) { return std::string(info.param.name); });

TEST_F(SceneRendererTest, LowQualityShortensTheDrawDistanceAndTheFog) {
    Camera& camera = MakeCamera("Camera", 0);
    camera.farClipPlane = 100.0f;
    MakeBox("Near", {0, 0, 30});
    MakeBox("Far", {0, 0, 80});
    w.Frames(1);
    Build();
    EXPECT_EQ(Drawn(), 2);
    EXPECT_FLOAT_EQ(renderer.frame().passes[0].fogEnd, 100.0f);
    // The far plane becomes 100 * 0.4 = 40, which keeps the box at 30 and drops the one at 80. Fog
    // is scaled with it, so distant things fade out before the shortened plane cuts them off.
    w.device().SetQualityLevel(0);  // 0.4 of the far clip
    Build();
    EXPECT_EQ(Drawn(), 1);
    EXPECT_FLOAT_EQ(renderer.frame().passes[0].farPlane, 40.0f);
    EXPECT_FLOAT_EQ(renderer.frame().passes[0].fogEnd, 40.0f);
    EXPECT_FLOAT_EQ(renderer.frame().passes[0].fogStart, 40.0f * RenderSettings::fogStart);
    // An orthographic camera is exempt from the scale even at level 0, so the box at 80 comes
    // back, and fog is off for its pass.
    camera.orthographic = true;
    Build();
    EXPECT_EQ(Drawn(), 2) << "a map camera keeps its whole depth";
    EXPECT_FALSE(renderer.frame().passes[0].fog);
}

TEST_F(SceneRendererTest, SeeThroughSurfacesDrawLastFarthestFirst) {
    MakeCamera("Camera", 0);
    MakeBox("Solid", {0, 0, 10});
    // The depths are neither rising nor falling, so neither creation order nor its reverse would
    // give the expected 30, 20, 12.
    for (float z : {12.0f, 30.0f, 20.0f}) {
        MeshRenderer& glass = MakeBox("Glass", {0, 0, z});
        // An alpha below 1 is what moves a box from the opaque list to the transparent one.
        glass.material().color = {1, 1, 1, 0.5f};
    }
    w.Frames(1);
    const RenderFrame& frame = Build();
    EXPECT_EQ(frame.passes[0].opaque.count, 1u);
    ASSERT_EQ(frame.passes[0].transparent.count, 3u);
    // Indexing from 0 works because the only pass owns the whole list. Blending needs the farther
    // surface drawn first, hence the falling depths.
    EXPECT_GT(frame.transparent[0].viewDepth, frame.transparent[1].viewDepth);
    EXPECT_GT(frame.transparent[1].viewDepth, frame.transparent[2].viewDepth);
}

TEST_F(SceneRendererTest, OffObjectsAndEmptyMeshesAreLeftOut) {
    MakeCamera("Camera", 0);
    MeshRenderer& off = MakeBox("Off", {0, 0, 10});
    MeshRenderer& hidden = MakeBox("Hidden", {0, 0, 12});
    // A renderer without a MeshFilter has no mesh to draw. It stands in view like the others, so
    // its position cannot be the reason it is left out.
    MeshRenderer& noFilter = GameObject::Create("NoFilter").AddComponent<MeshRenderer>();
    noFilter.transform().SetPosition({0, 0, 14});
    MakeBox("On", {0, 0, 16});
    w.Frames(1);
    off.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    Build();
    EXPECT_EQ(Drawn(), 1);
}

TEST_F(SceneRendererTest, BlobShadowsLieUnderEachThingOnTheGround) {
    // Level 1 is the blob level: shadows are flat patches on the ground, and the list of shadow
    // map casters stays empty.
    w.device().SetQualityLevel(1);
    Camera& camera = MakeCamera("Camera", 0);
    camera.transform().SetPosition({0, 5, -10});
    // A car of two parts gets one blob over both; the ground gets none; a far box none either.
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 0, 10});
    MeshRenderer& body = MakeBox("Body", {0, 0.8f, 10});
    body.transform().SetParent(&car.transform());
    MeshRenderer& wheel = MakeBox("Wheel", {1.2f, 0.5f, 11});
    wheel.transform().SetParent(&car.transform());
    MeshRenderer& ground = MakeBox("Ground", {0, -0.5f, 0});
    ground.transform().SetLocalScale({200, 1, 200});
    MakeBox("FarAway", {0, 0.5f, 200});
    w.Frames(1);
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.blobs.size(), 1u);
    const BlobShadow& blob = frame.blobs[0];
    // The wheel is the lowest part, with its underside at 0.5 - 0.5 = 0, level with the ground's
    // top. The blob floats 0.02 above that.
    EXPECT_NEAR(blob.center.y, 0.02f, 1e-4f) << "on the ground under the lowest part";
    // The body covers x from -0.5 to 0.5 and the wheel 0.7 to 1.7, so together they span -0.5 to
    // 1.7, with the middle at 0.6.
    EXPECT_NEAR(blob.center.x, 0.6f, 1e-4f) << "over the footprint of both parts";
    EXPECT_TRUE(frame.shadowCasters.empty());
    w.device().SetQualityLevel(0);
    EXPECT_TRUE(Build().blobs.empty());
}

TEST_F(SceneRendererTest, TheSunsShadowMapTakesTheCastersNearTheView) {
    Camera& camera = MakeCamera("Camera", 0);
    camera.transform().SetPosition({0, 2, -10});
    MakeBox("Near", {0, 0.5f, 10});
    MakeBox("Behind", {0, 0.5f, -20});  // out of view, but its shadow may fall into it
    MakeBox("Far", {0, 0.5f, 400});
    MeshRenderer& noShadow = MakeBox("NoShadow", {2, 0.5f, 10});
    noShadow.castShadows = false;
    w.Frames(1);
    const RenderFrame& frame = Build();
    EXPECT_EQ(frame.shadow.quality, ShadowQuality::Soft);
    // Near and Behind are counted. Far lies beyond the shadow range and NoShadow has opted out, so
    // the caster list follows different rules from the list of visible boxes.
    EXPECT_EQ(frame.shadow.casterCount, 2u);
    EXPECT_TRUE(frame.passes[0].shadowed);
    EXPECT_TRUE(frame.blobs.empty());
}

TEST_F(SceneRendererTest, LinesAndParticlesAreCulledLikeTheRest) {
    MakeCamera("Camera", 0);
    LineRenderer& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.positions = {{-1, 0, 10}, {1, 0, 10}};
    LineRenderer& behind = GameObject::Create("Behind").AddComponent<LineRenderer>();
    behind.positions = {{-1, 0, -10}, {1, 0, -10}};
    ParticleSystem& smoke = GameObject::Create("Smoke").AddComponent<ParticleSystem>();
    smoke.transform().SetPosition({0, 0, 20});
    // Ten frames rather than one give the particle system time to emit, since an empty system is
    // left out of the pass.
    w.Frames(10);
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.passes[0].lines.count, 1u);
    EXPECT_EQ(frame.lines[0], &line);
    ASSERT_EQ(frame.passes[0].particles.count, 1u);
    // No frame runs between Clear and Build, so nothing new can be emitted before the check.
    smoke.Clear();
    EXPECT_EQ(Build().passes[0].particles.count, 0u) << "a system with no particles is not drawn";
}

}  // namespace
}  // namespace cd
