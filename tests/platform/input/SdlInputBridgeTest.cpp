/*
 * Hands hand-made SDL events to an SdlInputBridge and checks, one frame later, what Input reports.
 * Each event passes through Send, which adds the overlay flags and a window height of 720, into
 * the InputSystem of the fixture's world. The tests cover which events an overlay holds back and
 * how raw axis and mouse numbers are scaled.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlInputBridge.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// SDL's events as the window delivers them, made by hand: no display is needed.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    // Only the scancode names the key; keysym.sym is not set, so a test cannot depend on the
    // keyboard layout.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

class SdlInputBridgeTest : public ::testing::Test {
  protected:
    // The order matters: input is looked up in w, so w has to be built first.
    test::TestWorld w;
    InputSystem& input = w.world.Service<InputSystem>();
    SdlInputBridge bridge;
    void Send(const SDL_Event& event, bool keyboardTaken = false, bool mouseTaken = false) {
        bridge.Handle(event, input, keyboardTaken, mouseTaken, 720);
    }
};

TEST_F(SdlInputBridgeTest, KeysReachTheGameUnlessAnOverlayHasThem) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    w.Frames(1);
    EXPECT_TRUE(Input::GetButton(InputActions::kThrottle));
    // While the console has the keyboard, presses go to it, but the release still lets go.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_S), true);
    // If this release were held back as well, W would stay down in the game after the player had
    // let go of it.
    Send(Key(SDL_KEYUP, SDL_SCANCODE_W), true);
    w.Frames(1);
    EXPECT_FALSE(Input::GetButton(InputActions::kThrottle));
    EXPECT_FALSE(Input::GetButton(InputActions::kBrake));
    // A held key's repeats are not new presses.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F));
    // This frame uses up the real press, so a down reported after the next one could come only
    // from the repeat.
    w.Frames(1);
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F, true));
    w.Frames(1);
    EXPECT_FALSE(Input::GetButtonDown(InputActions::kEnterExit));
    EXPECT_TRUE(Input::GetButton(InputActions::kEnterExit));
}

TEST_F(SdlInputBridgeTest, ControllerAxesAndTheMouseArriveScaled) {
    // The 16-bit range is lopsided, yet both ends must read as exactly full: -32768 gives -1 and
    // 32767 gives 1.
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    motion.motion.xrel = 5;
    motion.motion.yrel = 10;
    Send(motion);
    w.Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kSteer), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kThrottle), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kLookY), -1.0f) << "moving the mouse down looks down";
    // SDL counts y from the top, so row 20 of 720 becomes 720 - 1 - 20 = 699.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 699)) << "from the bottom left";
    // The same motion with the mouse taken; its xrel of 5 must not show up in the look axis.
    Send(motion, false, true);
    w.Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis(InputActions::kLookX), 0.0f)
        << "an overlay under the mouse keeps the movement";
}

}  // namespace
}  // namespace cd
