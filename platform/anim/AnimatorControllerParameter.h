#pragma once

#include <string>

#include "platform/anim/AnimatorControllerParameterType.h"

namespace cd {

// A named value of a controller that game code sets and transitions test.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

}  // namespace cd
