#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cd {

// One key, button or axis of a keyboard, mouse or gamepad, by the name the bindings file uses:
//   keys by their key-cap name ("W", "Left Shift", "Space", "Up", "`", "F1"), where they sit on a
//     US layout (so W-A-S-D stays under the left hand on any layout);
//   "Mouse Left", "Mouse Right", "Mouse Middle", "Mouse X", "Mouse Y", "Mouse Wheel";
//   "Pad " and a gamepad button or axis: "Pad A", "Pad B", "Pad X", "Pad Y", "Pad Back",
//     "Pad Start", "Pad LeftStick", "Pad RightStick", "Pad LeftShoulder", "Pad RightShoulder",
//     "Pad DpUp", "Pad DpDown", "Pad DpLeft", "Pad DpRight", "Pad LeftX", "Pad LeftY",
//     "Pad RightX", "Pad RightY", "Pad LeftTrigger", "Pad RightTrigger".
// Names are matched without regard to case.
struct InputSource {
    enum class Kind { Key, MouseButton, MouseAxis, PadButton, PadAxis };
    static constexpr int kMouseX = 0, kMouseY = 1, kMouseWheel = 2;
    static constexpr int kMouseLeft = 1, kMouseMiddle = 2, kMouseRight = 3;

    Kind kind = Kind::Key;
    int code = 0;  // scancode, mouse button 1..5, mouse axis, pad button or pad axis

    // Whether it reads in steps (pressed or not) rather than along a range.
    bool digital() const { return kind == Kind::Key || kind == Kind::MouseButton || kind == Kind::PadButton; }

    static std::optional<InputSource> Parse(std::string_view name);
    std::string Name() const;
    bool operator==(const InputSource&) const = default;
};

}  // namespace cd
