#pragma once

// The game manager starts simple and switches to touch once it is created.
enum class ControlMode : int {
    simple = 1,
    touch = 2,
};
