#pragma once

namespace cd {

// Which way a slider's value grows.
enum class SliderDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

}  // namespace cd
