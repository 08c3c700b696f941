/*
 * Puts made-up key, pad and mouse states into an InputSystem and checks what the static Input
 * calls then report for each action. A test changes device state through the service the fixture
 * looked up, and a frame has to run before Input shows the change. A table of cases covers which
 * device reaches which action, with what sign and scale. The single tests cover what takes several
 * frames, such as button edges, smoothing and mouse movement, and the edge cases of an unknown
 * action, the console and no world.
 */
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// One frame on the world's clock: the input phase turns what the devices said into actions.
struct InputFixture {
    // The world must stay declared above the reference: members are initialised in order of
    // declaration, and input is looked up in w.
    test::TestWorld w;
    InputSystem& input = w.world.Service<InputSystem>();
    void Frame() { w.Frames(1); }
};

// One row of the table: after press and one frame, the raw reading of action must be expected. The
// name ends up in the gtest name, so it has to be unique and free of spaces and punctuation.
struct MappingCase {
    const char* name;
    std::function<void(InputSystem&)> press;
    const char* action;
    float expected;
};
// gtest finds this through argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const MappingCase& c, std::ostream* out) {
    *out << c.name;
}

class InputMapping : public ::testing::TestWithParam<MappingCase> {};

// The raw reading after one frame of the devices in the case's state.
TEST_P(InputMapping, DevicesReachTheirActions) {
    InputFixture f;
    GetParam().press(f.input);
    f.Frame();
    EXPECT_NEAR(Input::GetAxisRaw(GetParam().action), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputMapping,
    ::testing::Values(
        MappingCase{"WIsThrottle", [](InputSystem& i) { i.SetKey(SDL_SCANCODE_W, true); },
                    InputActions::kThrottle, 1.0f},
        MappingCase{"UpArrowIsThrottleToo", [](InputSystem& i) { i.SetKey(SDL_SCANCODE_UP, true); },
                    InputActions::kThrottle, 1.0f},
        MappingCase{"SIsBrake", [](InputSystem& i) { i.SetKey(SDL_SCANCODE_S, true); }, InputActions::kBrake,
                    1.0f},
        MappingCase{"AStersLeft", [](InputSystem& i) { i.SetKey(SDL_SCANCODE_A, true); },
                    InputActions::kSteer, -1.0f},
        MappingCase{"BothWaysCancelNot",
                    [](InputSystem& i) {
                        // Both keys are down in the same frame, and the reading is full right, not
                        // the 0 that adding -1 and 1 would give.
                        i.SetKey(SDL_SCANCODE_A, true);
                        i.SetKey(SDL_SCANCODE_D, true);
                    },
                    InputActions::kSteer, 1.0f},
        MappingCase{"StickPastTheDeadZone",
                    [](InputSystem& i) { i.SetPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f); },
                    InputActions::kSteer, 0.5f},
        MappingCase{"StickInsideTheDeadZone",
                    [](InputSystem& i) { i.SetPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.15f); },
                    InputActions::kSteer, 0.0f},
        MappingCase{"StrongestSourceWins",
                    [](InputSystem& i) {
                        // After its dead zone the stick alone would read -0.5. The key's 1 is
                        // larger in size and is taken whole; a sum would give 0.5.
                        i.SetPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
                        i.SetKey(SDL_SCANCODE_D, true);
                    },
                    InputActions::kSteer, 1.0f},
        MappingCase{"TriggerIsThrottle",
                    [](InputSystem& i) { i.SetPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f); },
                    InputActions::kThrottle, 1.0f},
        MappingCase{"StickForwardWalksForward",
                    [](InputSystem& i) { i.SetPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f); },
                    InputActions::kMoveY, 1.0f},
        MappingCase{"MouseUpLooksUp", [](InputSystem& i) { i.AddMouseMotion(0.0f, -20.0f); },
                    InputActions::kLookY, 2.0f},
        MappingCase{"MouseRightLooksRight", [](InputSystem& i) { i.AddMouseMotion(30.0f, 0.0f); },
                    InputActions::kLookX, 3.0f},
        MappingCase{"PadButtonIsHandbrake",
                    [](InputSystem& i) { i.SetPadButton(SDL_CONTROLLER_BUTTON_B, true); },
                    InputActions::kHandbrake, 1.0f},
        MappingCase{"ReleasedAllReadsNothing",
                    [](InputSystem& i) {
                        // No frame runs between the two calls, so the press must leave no trace in
                        // the reading.
                        i.SetKey(SDL_SCANCODE_W, true);
                        i.ReleaseAll();
                    },
                    InputActions::kThrottle, 0.0f}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST(InputSystemTest, ButtonsReportTheFramesTheyGoDownAndUp) {
    InputFixture f;
    f.input.SetKey(SDL_SCANCODE_F, true);
    f.Frame();
    EXPECT_TRUE(Input::GetButtonDown(InputActions::kEnterExit));
    EXPECT_TRUE(Input::GetButton(InputActions::kEnterExit));
    f.Frame();
    EXPECT_FALSE(Input::GetButtonDown(InputActions::kEnterExit)) << "down lasts one frame";
    EXPECT_TRUE(Input::GetButton(InputActions::kEnterExit));
    // Let go between frames, the key is reported as up by the third frame, and the fourth must not
    // report it again.
    f.input.SetKey(SDL_SCANCODE_F, false);
    f.Frame();
    EXPECT_TRUE(Input::GetButtonUp(InputActions::kEnterExit));
    EXPECT_FALSE(Input::GetButton(InputActions::kEnterExit));
    f.Frame();
    EXPECT_FALSE(Input::GetButtonUp(InputActions::kEnterExit));
}

TEST(InputSystemTest, ATapBetweenTwoFramesStillCounts) {
    InputFixture f;
    // Both changes arrive before a frame has run, so the key's final state alone would show
    // nothing. The press is reported in the first frame and the release in the second.
    f.input.SetKey(SDL_SCANCODE_ESCAPE, true);
    f.input.SetKey(SDL_SCANCODE_ESCAPE, false);
    f.Frame();
    EXPECT_TRUE(Input::GetButtonDown(InputActions::kPause));
    f.Frame();
    EXPECT_TRUE(Input::GetButtonUp(InputActions::kPause));
    EXPECT_FALSE(Input::GetButtonDown(InputActions::kPause));
}

TEST(InputSystemTest, KeysSteerGentlyAndSticksAtOnce) {
    InputFixture f;
    // Steer: 3 units a second up, 3 back, snapping to 0 on a reversal; 1/60 s frames.
    f.input.SetKey(SDL_SCANCODE_D, true);
    // Six frames are 0.1 s, so the smoothed value is 3 * 0.1 = 0.3, while the raw one is already
    // at 1.
    f.w.Frames(6);
    EXPECT_NEAR(Input::GetAxis(InputActions::kSteer), 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(InputActions::kSteer), 1.0f);
    f.w.Frames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kSteer), 1.0f) << "it stops at full lock";
    f.input.SetKey(SDL_SCANCODE_D, false);
    // Twelve frames are 0.2 s: 1 - 3 * 0.2 = 0.4.
    f.w.Frames(12);
    EXPECT_NEAR(Input::GetAxis(InputActions::kSteer), 0.4f, 1e-3f);
    f.input.SetKey(SDL_SCANCODE_A, true);
    // One frame from 0 gives -3 / 60 = -0.05; without the snap it would still be 0.4 - 0.05 =
    // 0.35.
    f.Frame();
    EXPECT_NEAR(Input::GetAxis(InputActions::kSteer), -0.05f, 1e-3f) << "a reversal starts from 0";
    f.input.SetKey(SDL_SCANCODE_A, false);
    f.input.SetPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    f.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kSteer), 1.0f) << "sticks are not smoothed";
    // Throttle has no smoothing: a key reads full at once.
    f.input.SetKey(SDL_SCANCODE_W, true);
    f.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kThrottle), 1.0f);
}

TEST(InputSystemTest, MouseMovementCountsForOneFrame) {
    InputFixture f;
    f.input.AddMouseMotion(10.0f, 0.0f);
    f.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kLookX), 1.0f);
    // No new motion came in, so the reading falls back to 0: movement is an amount per frame, not
    // a state that is held.
    f.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kLookX), 0.0f);
}

TEST(InputSystemTest, AnUnknownActionReadsNothingAndIsNamedOnce) {
    InputFixture f;
    f.Frame();
    // Two different calls ask for the same name, so the single warning has to be remembered across
    // both kinds of query.
    EXPECT_EQ(Input::GetAxis("hover"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("hover"));
    int warnings = 0;
    for (const auto& line : f.w.log->Lines())
        if (line.text.find("'hover'") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(InputSystemTest, TheConsoleReadsActions) {
    InputFixture f;
    std::ostringstream out;
    Console console(f.w.world, out);
    f.input.SetKey(SDL_SCANCODE_S, true);
    f.Frame();
    ASSERT_TRUE(console.RunLine("call Input.GetAxis brake"));
    EXPECT_EQ(out.str(), "Input.GetAxis = 1\n");
}

TEST(InputSystemTest, WithNoWorldEverythingReadsNothing) {
    // No fixture is made here, so the static calls must answer 0 and false without a service
    // behind them.
    EXPECT_EQ(Input::GetAxis(InputActions::kSteer), 0.0f);
    EXPECT_FALSE(Input::GetButton(InputActions::kJump));
}

}  // namespace
}  // namespace cd
