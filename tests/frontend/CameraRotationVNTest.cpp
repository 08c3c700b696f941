/*
 * Tests how the menu camera turns its pivot, with simulated touches fed in frame by frame. One
 * small rig holds a pivot and a camera, and the heading is read from the pivot because that is
 * what turns, with the camera easing after it.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "frontend/CameraRotationVN.h"
#include "platform/kits/hud/TouchInput.h"
#include "platform/runtime/GameObject.h"
#include "support/TestWorld.h"

namespace frontend_test {
namespace {

struct MenuCamera {
    // The world is declared first because members are initialised in declaration order and the
    // objects below are created in it.
    cd::test::TestWorld w;
    cd::GameObject& pivot = cd::GameObject::Create("Pivot");
    cd::GameObject& camera = cd::GameObject::Create("Camera");
    CameraRotationVN& turn = camera.AddComponent<CameraRotationVN>();
    cd::TouchInput& touch = camera.AddComponent<cd::TouchInput>();

    MenuCamera() {
        turn.camObj = camera.transform();
        turn.target = pivot.transform();
        turn.touchInput = touch;
        turn.speed = 12.0f;
    }
    float Heading() const { return pivot.transform().eulerAngles().y; }
};

TEST(CameraRotationVN, InTheMainMenuThePivotTurnsByItselfAndTheCameraFollows) {
    MenuCamera m;
    // Passing true selects the state in which touches are ignored.
    m.turn.ExitMainMenu(true);
    cd::TouchInput::PointerDown(1, {500, 500});
    for (int frame = 0; frame < 60; ++frame) {
        cd::TouchInput::PointerMove(1, {500.0f + frame * 10.0f, 500});
        m.w.Frames(1);
    }
    cd::TouchInput::PointerUp(1, {500, 500});
    // 60 frames are one second at 12 degrees a second. The pointer also travelled 590 pixels,
    // which at the garage's fifth of a degree per pixel would have added 118 degrees.
    EXPECT_NEAR(m.Heading(), 12.0f, 0.01f) << "a touch does nothing in the main menu";
    m.w.Frames(120);
    const float gap = glm::degrees(
        glm::angle(m.camera.transform().rotation() * glm::inverse(m.pivot.transform().rotation())));
    EXPECT_LT(gap, 2.0f) << "the camera eases toward the pivot";
}

TEST(CameraRotationVN, InTheGarageADragTurnsThePivotAFifthOfItsPixels) {
    MenuCamera m;
    m.w.Frames(30);
    EXPECT_NEAR(m.Heading(), 6.0f, 0.01f) << "idle: speed degrees a second";
    cd::TouchInput::PointerDown(1, {500, 500});
    m.w.Frames(1);
    // Read after the frame that sees the press, so earlier idle turning is not counted.
    const float before = m.Heading();
    for (int frame = 1; frame <= 10; ++frame) {
        cd::TouchInput::PointerMove(1, {500.0f + frame * 10.0f, 500});
        m.w.Frames(1);
    }
    // 10 moves of 10 pixels make 100, and a fifth of that is 20 degrees. Idle turning would add
    // about 2 more over these frames, so it has to stop during the drag.
    EXPECT_NEAR(m.Heading() - before, 100.0f / 5.0f, 0.05f);
    cd::TouchInput::PointerUp(1, {600, 500});
}

}  // namespace
}  // namespace frontend_test
