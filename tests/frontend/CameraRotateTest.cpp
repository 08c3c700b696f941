/*
 * Tests the garage orbit camera by stepping simulated frames and reading its angles, distance and
 * fade state after each stretch. Most tests build the whole garage scene, start it and let the
 * first preset glide finish before measuring, because the glide moves the same angles. The clamp
 * test needs no scene, and the last one uses a bare world with a single camera.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "frontend/CameraRotate.h"
#include "frontend/GarageScene.h"
#include "platform/kits/hud/TouchInput.h"
#include "platform/runtime/Camera.h"

namespace frontend_test {
namespace {

// Object throws when the path is absent, so the scene must have been started before this is
// called.
CameraRotate& Orbit(GarageScene& s) {
    return *s.Object("/GarageCamera").GetComponent<CameraRotate>();
}

TEST(CameraRotate, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, clamped;
    };
    // At most one turn of 360 is added or taken away before the limits apply: 725 becomes 365 and
    // is cut to 360, where a second turn would have given 5. 400 becomes 40 and fits inside -80 to
    // 80, while 100 is not wrapped and stops at 80.
    for (const Case& c : {Case{-370, -360, 360, -10}, Case{370, -360, 360, 10}, Case{-720, -360, 360, -360},
                          Case{725, -360, 360, 360}, Case{100, -80, 80, 80}, Case{-100, -80, 80, -80},
                          Case{400, -80, 80, 40}, Case{12.5f, -80, 80, 12.5f}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.clamped);
    }
}

// The main view at start: a 20-frame glide, then the camera turns by itself. The rim view holds
// it still; the main view again lets it turn.
TEST(CameraRotate, PresetsGlideInTwentyFramesAndTheRimViewHoldsStill) {
    GarageScene s;
    s.Start();
    auto& orbit = Orbit(s);
    s.w.Frames(CameraRotate::kPresetFrames);
    EXPECT_FLOAT_EQ(orbit.yDeg, 6.8f);
    EXPECT_FLOAT_EQ(orbit.desiredDistance, 7.7f) << "held to the preset's distance limit";
    EXPECT_FLOAT_EQ(orbit.minDistance, 7.7f);
    const float turned = orbit.xDeg;
    s.w.Frames(30);
    // 30 frames are half a second, so 10 degrees a second gives 200 * 0.05 * 0.5 = 5 degrees.
    EXPECT_NEAR(orbit.xDeg - turned, 200.0f * 0.05f * 0.5f, 0.01f) << "10 degrees a second by itself";
    EXPECT_NEAR(orbit.currentDistance, 7.7f, 0.02f) << "a tenth of the way each frame";
    const glm::vec3 toCamera =
        s.Object("/GarageCamera").transform().position() - s.Object("/Cars").transform().position();
    EXPECT_FLOAT_EQ(glm::length(toCamera), orbit.currentDistance);

    orbit.SetRimPos();
    EXPECT_TRUE(orbit.isrimSelect);
    s.w.Frames(CameraRotate::kPresetFrames + 1);
    EXPECT_FLOAT_EQ(orbit.xDeg, -103.18f);
    EXPECT_FLOAT_EQ(orbit.yDeg, 0.0f);
    s.w.Frames(30);
    EXPECT_FLOAT_EQ(orbit.xDeg, -103.18f) << "still in the rim view";

    orbit.SetSideAngle();
    EXPECT_EQ(orbit.targetOffset, glm::vec3(0.0f, -0.11f, 3.3f));
    // Called with no frame in between, while the side view's glide is still pending, so the offset
    // must already be back at zero.
    orbit.SetCarMianPos();  // takes over from the side view's glide
    EXPECT_EQ(orbit.targetOffset, glm::vec3(0.0f));
    s.w.Frames(CameraRotate::kPresetFrames + 30);
    EXPECT_GT(orbit.xDeg, 88.46f);
    EXPECT_FLOAT_EQ(orbit.yDeg, 6.8f);
}

TEST(CameraRotate, PitchStaysInItsLimitsHoweverFarThePlayerDrags) {
    GarageScene s;
    s.Start();
    auto& touch = s.Object("/GarageCamera").AddComponent<cd::TouchInput>();
    (void)touch;
    auto& orbit = Orbit(s);
    s.w.Frames(CameraRotate::kPresetFrames);
    orbit.Drage(true);
    cd::TouchInput::PointerDown(1, {900, 500});
    // Both extremes are tracked on every frame, so an overshoot lasting a single frame would still
    // fail the test.
    float lowest = 0, highest = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        cd::TouchInput::PointerMove(1, {900, 500.0f + frame * 300.0f});
        s.w.Frames(1);
        lowest = std::min(lowest, orbit.yDeg);
        highest = std::max(highest, orbit.yDeg);
    }
    // Twice as long as the first leg: the pointer climbs 9000 pixels to 9500, then drops 18000 to
    // -8500, enough to carry the pitch through to the opposite limit.
    for (int frame = 1; frame <= 60; ++frame) {
        cd::TouchInput::PointerMove(1, {900, 9500.0f - frame * 300.0f});
        s.w.Frames(1);
        lowest = std::min(lowest, orbit.yDeg);
        highest = std::max(highest, orbit.yDeg);
    }
    // Equality checks two things at once: the drag did reach the limit, and it never went past it.
    EXPECT_FLOAT_EQ(lowest, -80.0f);
    EXPECT_FLOAT_EQ(highest, 80.0f);
    // While dragging the view narrows toward 50 and the UI groups fade out.
    EXPECT_NEAR(s.Object("/GarageCamera").GetComponent<cd::Camera>()->fieldOfView, 50.0f, 0.2f);
    EXPECT_FLOAT_EQ(s.garage().GrageUi->alpha, 0.0f);

    cd::TouchInput::PointerUp(1, {900, 500});
    orbit.Drage(false);
    s.w.Frames(25);
    EXPECT_FLOAT_EQ(s.garage().GrageUi->alpha, 1.0f);
    EXPECT_FALSE(orbit.isDragging) << "faded back in, it turns by itself again";
}

}  // namespace
}  // namespace frontend_test

namespace frontend_test {
namespace {

TEST(CameraRotate, WithoutATargetItMakesOneAheadOfTheCamera) {
    cd::test::TestWorld w;
    auto& camera = cd::GameObject::Create("Camera");
    camera.transform().SetPosition({1, 2, 3});
    camera.AddComponent<CameraRotate>();
    w.Frames(1);
    auto target = cd::GameObject::Find("Cam Target");
    ASSERT_TRUE(target);
    const glm::vec3 at = target->transform().position();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    // The unrotated camera faces along +z, so its z of 3 plus 5 gives 8 while x and y stay the
    // same.
    EXPECT_FLOAT_EQ(at.z, 8.0f);  // 5 m ahead
}

}  // namespace
}  // namespace frontend_test
