#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/hud/TouchInput.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Reads the axes in its Update, as a look camera does.
class AxisReader : public MonoBehaviour {
  public:
    std::vector<glm::vec2> look;
    void Update() override {
        look.emplace_back(TouchInput::GetAxis("Mouse X"), TouchInput::GetAxis("Mouse Y"));
    }
};

// A joystick in the rect (60, 60)-(480, 480), centre (270, 270), full push at 150 px, dead zone
// 0.15; drags anywhere else at 0.1 a pixel.
struct TouchScene {
    test::TestWorld w;
    TouchInput& touch = GameObject::Create("Controls").AddComponent<TouchInput>();
    AxisReader& reader = GameObject::Create("LookCamera").AddComponent<AxisReader>();
    TouchScene() { w.Frames(1); }
    glm::vec2 Stick() const { return {TouchInput::GetAxis("Horizontal"), TouchInput::GetAxis("Vertical")}; }
};

TEST(TouchInputTest, JoystickHasADeadZoneAndStaysWithinTheUnitCircle) {
    struct Case {
        const char* what;
        glm::vec2 push;  // from the joystick's centre, in pixels
        glm::vec2 axis;
        glm::vec2 knob;  // the knob's offset from the centre
    };
    const Case cases[] = {
        {"inside the dead zone", {20, 0}, {0, 0}, {20, 0}},
        {"halfway", {0, 75}, {0, (0.5f - 0.15f) / 0.85f}, {0, 75}},
        {"full push left", {-150, 0}, {-1, 0}, {-150, 0}},
        {"far past the rim, diagonally", {400, 400}, {0.70711f, 0.70711f}, {106.066f, 106.066f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TouchScene s;
        const glm::vec2 center = s.touch.joystickCenter();
        TouchInput::PointerDown(3, center);
        TouchInput::PointerMove(3, center + c.push);
        EXPECT_TRUE(s.touch.joystickHeld());
        EXPECT_NEAR(s.Stick().x, c.axis.x, 1e-4f);
        EXPECT_NEAR(s.Stick().y, c.axis.y, 1e-4f);
        EXPECT_NEAR(s.touch.knobPosition().x - center.x, c.knob.x, 1e-2f);
        EXPECT_NEAR(s.touch.knobPosition().y - center.y, c.knob.y, 1e-2f);
        EXPECT_EQ(s.touch.drag(), glm::vec2(0)) << "a joystick pointer does not drag";
        TouchInput::PointerUp(3, center + c.push);
        EXPECT_EQ(s.Stick(), glm::vec2(0));
        EXPECT_EQ(s.touch.knobPosition(), center);
    }
}

TEST(TouchInputTest, DragAxesAreThisFramesMovementAndReadZeroOnTheNext) {
    TouchScene s;
    TouchInput::PointerMove(-1, {1000, 500});  // a mouse moving with no button down
    TouchInput::PointerDown(-1, {1000, 500});
    TouchInput::PointerMove(-1, {1030, 480});
    s.w.Frames(1);
    TouchInput::PointerMove(-1, {1040, 480});  // two moves in one frame add up
    TouchInput::PointerMove(-1, {1050, 490});
    s.w.Frames(1);
    s.w.Frames(1);                            // held still
    TouchInput::PointerDown(7, {1500, 800});  // a second finger does not drag as well
    TouchInput::PointerMove(7, {1900, 800});
    TouchInput::PointerUp(-1, {1045, 490});  // the last stretch before the release counts
    TouchInput::PointerMove(-1, {1200, 490});
    s.w.Frames(1);

    const std::vector<glm::vec2> expected = {{0, 0}, {3, -2}, {2, 1}, {0, 0}, {-0.5f, 0}};
    ASSERT_EQ(s.reader.look.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.reader.look[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(s.reader.look[i].y, expected[i].y, 1e-4f);
    }
    EXPECT_FALSE(s.touch.dragging());
}

TEST(TouchInputTest, SwitchedOffControlsLetGoAndAnUnknownAxisSaysSoOnce) {
    TouchScene s;
    TouchInput::PointerDown(1, s.touch.joystickCenter());
    TouchInput::PointerMove(1, s.touch.joystickCenter() + glm::vec2(150, 0));
    TouchInput::PointerDown(2, {1000, 500});
    TouchInput::PointerMove(2, {1100, 500});
    s.touch.SetEnabled(false);
    s.w.Frames(1);
    EXPECT_EQ(s.Stick(), glm::vec2(0));
    EXPECT_EQ(s.reader.look.back(), glm::vec2(0));
    s.touch.SetEnabled(true);
    TouchInput::PointerMove(1, s.touch.joystickCenter() + glm::vec2(0, 150));
    EXPECT_FALSE(s.touch.joystickHeld()) << "a pointer held before the switch-off is not picked up again";
    EXPECT_EQ(s.Stick(), glm::vec2(0));

    // A name of its own each run: the warning is once per name for the whole program.
    static int run = 0;
    const std::string axis = "Mouse Z" + std::to_string(++run);
    EXPECT_EQ(TouchInput::GetAxis(axis), 0.0f);
    EXPECT_EQ(TouchInput::GetAxis(axis), 0.0f);
    int said = 0;
    for (const auto& line : s.w.log->Lines())
        said += line.text.find("no axis '" + axis + "'") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace cd
