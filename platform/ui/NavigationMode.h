#pragma once

namespace cd {

// Whether gamepad and keyboard focus can move to a button, slider or toggle.
enum class NavigationMode : int {
    None = 0,
    Automatic = 3,  // to the nearest one in the direction pressed (the engine's number)
};

}  // namespace cd
