#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorControllerParameter.h"
#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorStateTransition.h"

namespace cd {

// What an Animator runs: parameters, states, transitions. Set in a scene file or built in code;
// many animators may share one. Transitions from any state are tried before those of the current
// state, each group in list order.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::string defaultState;  // empty: the first state

    // -1 when there is none of that name.
    int FindState(std::string_view state) const;
    int FindParameter(std::string_view parameter) const;
    // The first mistake found (a transition naming an unknown state or parameter, a condition that
    // does not fit its parameter's type, a transition that could never be taken), empty when none.
    std::string Check() const;
};

}  // namespace cd
