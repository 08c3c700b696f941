#pragma once

namespace cd {

// How a walking character moves: turning toward where it goes, always facing the camera's way
// (strafing), or free only, never strafing.
enum class LocomotionType : int {
    FreeWithStrafe = 0,
    OnlyStrafe = 1,
    OnlyFree = 2,
};

}  // namespace cd
