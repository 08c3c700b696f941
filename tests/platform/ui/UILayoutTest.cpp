/*
 * Builds small canvases in a test world and checks where layout puts things: screen rectangles at
 * two screen sizes, the scale the scaler chooses, and touches cast onto a canvas standing in the
 * world. Objects are made first, then Build runs with a screen size, and the questions come after
 * it. A later change, such as taking away the camera, is followed by another Build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/runtime/Camera.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UILayout.h"
#include "support/TestWorld.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace cd {
namespace {

using test::Ui;

void ExpectRect(const UIRect& actual, const UIRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Screen rectangles (pixels from the top-left) on half the reference resolution, and on a wider
// screen where the scaler matches the width (1.125 pixels a unit, a canvas of 1920×960 units).
TEST(UILayoutTest, LaysOutAgainstTheReferenceResolutionOnAnyScreen) {
    const glm::vec2 half{960, 540}, wide{2160, 1080};
    struct Case {
        const char* what;
        std::function<GameObject&(GameObject& canvas)> make;
        UIRect onHalf, onWide;
    };
    const Case cases[] = {
        {"stretched over the whole canvas",
         [](GameObject& c) -> GameObject& { return Ui::MakeFill("Fill", c); },
         {0, 0, 960, 540},
         {0, 0, 2160, 1080}},
        {"stretched with a 20-unit margin",
         [](GameObject& c) -> GameObject& {
             // With anchors on opposite corners the size is the parent's plus sizeDelta, so -40
             // leaves 20 units a side: 10 pixels at scale 0.5 and 22.5 at 1.125.
             return Ui::MakeRect("Inset", c, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
         },
         {10, 10, 940, 520},
         {22.5f, 22.5f, 2115, 1035}},
        {"anchored bottom-left, pivot at its corner",
         [](GameObject& c) -> GameObject& {
             // Canvas y runs up from the bottom while the screen rectangle counts down from the
             // top: at half size the box starts 10 pixels above the bottom and is 25 high, so its
             // top is 540 - 10 - 25 = 505.
             return Ui::MakeRect("Corner", c, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
         },
         {5, 505, 50, 25},
         {11.25f, 1001.25f, 112.5f, 56.25f}},
        {"anchored top-right, pivot at its top-right",
         [](GameObject& c) -> GameObject& {
             return Ui::MakeRect("TopRight", c, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100});
         },
         {855, 5, 100, 50},
         {1923.75f, 11.25f, 225, 112.5f}},
        {"centred, moved right and down",
         [](GameObject& c) -> GameObject& {
             return Ui::MakeBox("Panel", c, {100, -50}, {300, 200});
         },
         {455, 245, 150, 100},
         {1023.75f, 483.75f, 337.5f, 225}},
        {"a bar stretched along the top of a panel, pivot at its top",
         [](GameObject& c) -> GameObject& {
             GameObject& panel = Ui::MakeBox("Panel", c, {100, -50}, {300, 200});
             // The width is 300 - 20 = 280 units, or 140 pixels at half size; the top pivot sits
             // 10 units below the panel's top, giving y 245 + 5 = 250.
             return Ui::MakeRect("Bar", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 40});
         },
         {460, 250, 140, 20},
         {1035, 495, 315, 45}},
        {"scaled twice about a corner pivot",
         [](GameObject& c) -> GameObject& {
             GameObject& box = Ui::MakeRect("Grown", c, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
             // The pivot stays at (10, 20) units and the growth goes right and up, so x remains 5
             // while the top rises from 505 to 480.
             box.transform().SetLocalScale({2, 2, 1});
             return box;
         },
         {5, 480, 100, 50},
         {11.25f, 945, 225, 112.5f}},
        {"turned a quarter about its centre",
         [](GameObject& c) -> GameObject& {
             GameObject& box = Ui::MakeBox("Turned", c, {0, 0}, {200, 100});
             // A turned box is reported by the upright rectangle around it, so 200×100 units
             // become 100×200, or 50×100 pixels at half size.
             box.transform().SetLocalEulerAngles({0, 0, 90});
             return box;
         },
         {455, 220, 50, 100},
         {1023.75f, 427.5f, 112.5f, 225}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps same-named objects apart; it must exist before the
        // canvas, which is created in the current world.
        test::TestWorld w;
        GameObject& object = c.make(Ui::MakeCanvas("Canvas"));
        UILayout& layout = w.world.Service<UILayout>();
        layout.Build(half);
        ExpectRect(layout.ScreenRectOf(object), c.onHalf);
        layout.Build(wide);
        ExpectRect(layout.ScreenRectOf(object), c.onWide);
    }
}

TEST(UILayoutTest, TheScalerBlendsWidthAndHeightOnALogScale) {
    CanvasScaler scaler;
    struct Case {
        ScreenMatchMode mode;
        float match;
        glm::vec2 screen;
        float scale;
    };
    // The ratios to 1920×1080 are blended as logarithms: 3840×540 gives 2 and 0.5, whose logs
    // cancel at match 0.5, so the scale is 1, where a plain average would give 1.25. Expand takes
    // the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {ScreenMatchMode::MatchWidthOrHeight, 0.0f, {3840, 1080}, 2.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 1.0f, {3840, 1080}, 1.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {3840, 540}, 1.0f},  // twice as wide, half as high
        {ScreenMatchMode::Expand, 0.0f, {3840, 1080}, 1.0f},
        {ScreenMatchMode::Shrink, 0.0f, {3840, 1080}, 2.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.0f, {0, 0}, 1.0f},  // no screen yet: a usable scale
    };
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(scaler.ScaleFor(c.screen), c.scale)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// A world-space canvas is laid out in its own units and takes touches through its camera.
TEST(UILayoutTest, AWorldSpaceCanvasIsHitThroughItsCamera) {
    test::TestWorld w;
    GameObject& eye = GameObject::Create("Eye");
    auto& camera = eye.AddComponent<Camera>();
    GameObject& board = GameObject::Create("Board");
    board.transform().SetPosition({0, 0, 10});
    // At this scale the 400×200 board measures 4×2 in the world and the sign 1×1, ten units ahead
    // of the camera at the origin.
    board.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    board.AddComponent<RectTransform>().sizeDelta = {400, 200};
    auto& canvas = board.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.worldCamera = Ref<Camera>(camera);
    GameObject& sign = Ui::MakeBox("Sign", board, {0, 0}, {100, 100});
    sign.AddComponent<Image>();

    UILayout& layout = w.world.Service<UILayout>();
    layout.Build({1920, 1080});
    const int sign_ = layout.IndexOf(sign);
    EXPECT_EQ(layout.Raycast({960, 540}), sign_);  // straight ahead
    EXPECT_EQ(layout.Raycast({10, 10}), -1);       // far off to the side
    canvas.worldCamera.Reset();  // no camera to turn touches into rays (none tagged MainCamera)
    layout.Build({1920, 1080});
    EXPECT_EQ(layout.Raycast({960, 540}), -1);
}

}  // namespace
}  // namespace cd
