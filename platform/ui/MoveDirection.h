#pragma once

namespace cd {

// A focus move from the gamepad or keyboard: towards a side of the screen, or to the next or
// previous control in order (Tab, Shift+Tab).
enum class MoveDirection : int {
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    Next = 4,
    Previous = 5,
};

}  // namespace cd
