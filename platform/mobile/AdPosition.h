#pragma once

namespace cd {

// Where a banner sits on the screen; designers set these on the ad manager, by name or number.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

}  // namespace cd
