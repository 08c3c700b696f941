#pragma once

namespace cd {

// What a button, slider or toggle shows: its tint comes from the colour of this state.
enum class SelectionState : int {
    Normal = 0,
    Highlighted = 1,  // a pointer is over it
    Pressed = 2,      // a pointer is down on it and over it
    Selected = 3,     // it has the gamepad/keyboard focus
    Disabled = 4,     // not interactable (itself or through a canvas group)
};

}  // namespace cd
