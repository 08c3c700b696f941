#pragma once

namespace cd {

// How a canvas scaled with the screen size follows a screen whose shape is not the reference's.
enum class ScreenMatchMode : int {
    MatchWidthOrHeight = 0,  // a blend of the two, set by matchWidthOrHeight
    Expand = 1,              // the whole reference area stays on screen
    Shrink = 2,              // the reference area fills the screen, cropped
};

}  // namespace cd
