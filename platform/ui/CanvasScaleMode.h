#pragma once

namespace cd {

// How a canvas scaler turns screen pixels into canvas units.
enum class CanvasScaleMode : int {
    ConstantPixelSize = 0,    // one fixed factor
    ScaleWithScreenSize = 1,  // as the screen compares with the reference resolution
};

}  // namespace cd
