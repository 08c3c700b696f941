/*
 * Looks up a controller's states and parameters by name and validates the controller as a whole.
 * Check() relies on the two finders and the file-local helpers, stops at the first problem and
 * returns it as text, changing nothing. The finders return list indexes, which hold only while the
 * lists keep their order.
 */
#include "platform/anim/AnimatorController.h"

namespace cd {

namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

// A trigger can be tested only for being set, so IfNot takes a bool alone. Equality is for ints:
// Equals on a float parameter is refused, while Greater and Less take both number types.
bool Fits(Mode mode, Type type) {
    switch (mode) {
        case Mode::If:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::IfNot:
            return type == Type::Bool;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return type == Type::Int;
    }
    return false;
}

std::string Describe(const AnimatorStateTransition& t) {
    return "the transition from " + (t.from.empty() ? std::string("any state") : "'" + t.from + "'") +
           " to '" + t.to + "'";
}

}  // namespace

int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::Check() const {
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].name == parameters[j].name)
                return "two parameters are named '" + parameters[i].name + "'";
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& state = states[i];
        // FindState() returns the first match, so a later duplicate finds a smaller index than its
        // own: in Move, Jump, Move, index 2 finds 0.
        if (FindState(state.name) != static_cast<int>(i)) return "two states are named '" + state.name + "'";
        if (state.blendTree.empty()) continue;
        const int p = FindParameter(state.blendParameter);
        // The test for -1 must come first: cast to size_t it would index far outside the list.
        if (p < 0 || parameters[static_cast<size_t>(p)].type != Type::Float)
            return "the blend of state '" + state.name + "' needs a float parameter, not '" +
                   state.blendParameter + "'";
    }
    // An empty default passes, so a controller with no states and no transitions is valid.
    if (!defaultState.empty() && FindState(defaultState) < 0) return "no state named '" + defaultState + "'";
    for (const AnimatorStateTransition& t : transitions) {
        if (!t.from.empty() && FindState(t.from) < 0) return Describe(t) + " starts at an unknown state";
        if (FindState(t.to) < 0) return Describe(t) + " leads to an unknown state";
        if (t.conditions.empty() && !t.hasExitTime) return Describe(t) + " needs a condition or an exit time";
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            if (p < 0) return Describe(t) + " tests an unknown parameter '" + c.parameter + "'";
            if (!Fits(c.mode, parameters[static_cast<size_t>(p)].type))
                return Describe(t) + " tests parameter '" + c.parameter +
                       "' in a way its type does not allow";
        }
    }
    return {};
}

}  // namespace cd
