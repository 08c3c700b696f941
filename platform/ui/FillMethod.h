#pragma once

namespace cd {

// Which way a filled image grows. The numbers are the engine's.
enum class FillMethod : int {
    Horizontal = 0,  // origin 0 left, 1 right
    Vertical = 1,    // origin 0 bottom, 1 top
    Radial360 = 4,   // a sweep about the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

}  // namespace cd
