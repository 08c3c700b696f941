/*
 * One test on a named parameter; `If` and `IfNot` do not use `threshold`.
 */
#pragma once

#include <string>

#include "platform/anim/AnimatorConditionMode.h"

namespace cd {

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

}  // namespace cd
