#pragma once

namespace cd {

// A trigger is a bool that a transition using it sets back to false when it is taken.
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

}  // namespace cd
