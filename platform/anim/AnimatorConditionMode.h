#pragma once

namespace cd {

// If: a bool is true or a trigger is set. IfNot: a bool is false. The rest compare a float or an
// int with the condition's threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

}  // namespace cd
