#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorCondition.h"

namespace cd {

// A way from one state (`from`; empty for any state) to another, taken when all its conditions
// hold. With an exit time it is taken only in the frame the source state's normalized time passes
// `exitTime` (each loop when that is under 1) and its conditions hold then. The crossfade lasts
// `duration` seconds, or that share of the source state's length without `fixedDuration`; the
// destination starts at normalized time `offset`.
struct AnimatorStateTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.25f;
    bool fixedDuration = true;
    float offset = 0.0f;
    // For a transition from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

}  // namespace cd
