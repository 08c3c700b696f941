#pragma once

namespace cd {

// Normal follows game time (stops at time scale 0); UnscaledTime follows real time, for menus
// and pause screens that animate while the game is stopped.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace cd
