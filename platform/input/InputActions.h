#pragma once

namespace cd {

// The names of the game's input actions, as the bindings file and Input::GetAxis/GetButton use them.
//
// Driving: throttle, brake and handbrake read 0..1; steer -1 (left) .. 1 (right); nitro is a button.
// Walking: moveX -1 (left) .. 1 (right), moveY -1 (back) .. 1 (forward); lookX and lookY turn the
// view (mouse movement or the right stick; up is positive); sprint and jump are buttons.
// Buttons for both: enterExit (get in or out of a vehicle), phoneMenu, pause, map, console.
struct InputActions {
    static constexpr const char* kThrottle = "throttle";
    static constexpr const char* kBrake = "brake";
    static constexpr const char* kSteer = "steer";
    static constexpr const char* kHandbrake = "handbrake";
    static constexpr const char* kNitro = "nitro";
    static constexpr const char* kMoveX = "moveX";
    static constexpr const char* kMoveY = "moveY";
    static constexpr const char* kSprint = "sprint";
    static constexpr const char* kJump = "jump";
    static constexpr const char* kLookX = "lookX";
    static constexpr const char* kLookY = "lookY";
    static constexpr const char* kEnterExit = "enterExit";
    static constexpr const char* kPhoneMenu = "phoneMenu";
    static constexpr const char* kPause = "pause";
    static constexpr const char* kMap = "map";
    static constexpr const char* kConsole = "console";
};

}  // namespace cd
