/*
 * Turns the JSON of a scene file into an AnimatorController and prints a short summary of one.
 * Read() goes down through one reader per nested object, each of which checks the object's shape
 * and keys before it fills a fresh struct. States and parameters are still plain names at that
 * point; Check() matches them up once everything is read, and its message becomes a FieldError.
 * The enum names that the `type` and `mode` fields use are registered when the program initializes
 * its statics.
 */
#include "platform/anim/AnimatorControllerCodec.h"

#include "platform/anim/AnimationClipCodec.h"
#include "platform/anim/JsonFields.h"
#include "platform/runtime/EnumNames.h"

namespace cd {

namespace {

// The variable exists only so that its initializer runs the registrations once; nothing reads its
// value.
[[maybe_unused]] const bool enumNames = [] {
    using T = AnimatorControllerParameterType;
    EnumNames<T>::Register(
        {{"Float", T::Float}, {"Int", T::Int}, {"Bool", T::Bool}, {"Trigger", T::Trigger}});
    using M = AnimatorConditionMode;
    // "True", "Trigger" and "False" read as If and IfNot, as a designer would say them.
    EnumNames<M>::Register({{"If", M::If},
                            {"IfNot", M::IfNot},
                            {"Greater", M::Greater},
                            {"Less", M::Less},
                            {"Equals", M::Equals},
                            {"NotEqual", M::NotEqual},
                            {"True", M::If},
                            {"Trigger", M::If},
                            {"False", M::IfNot}});
    return true;
}();

using jsonfields::Expect;
using jsonfields::List;
using jsonfields::OnlyKeys;
using jsonfields::Optional;

// `type` has to be read before `default`, because it decides which field receives the value: type
// Int with default 3 sets `defaultInt` to 3 and leaves `defaultFloat` at 0. A trigger has no
// default field to fill.
AnimatorControllerParameter ReadParameter(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a parameter object");
    OnlyKeys(j, {"name", "type", "default"}, "a parameter");
    AnimatorControllerParameter p;
    Optional(j, "name", p.name, r);
    Optional(j, "type", p.type, r);
    if (j.contains("default")) {
        using T = AnimatorControllerParameterType;
        if (p.type == T::Float) Optional(j, "default", p.defaultFloat, r);
        if (p.type == T::Int) Optional(j, "default", p.defaultInt, r);
        if (p.type == T::Bool) Optional(j, "default", p.defaultBool, r);
    }
    return p;
}

// Thresholds may come in any order: neither this reader nor Check() sorts or compares them.
ChildMotion ReadChild(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a blend child object");
    OnlyKeys(j, {"motion", "threshold"}, "a blend child");
    ChildMotion child;
    Optional(j, "motion", child.motion, r);
    Optional(j, "threshold", child.threshold, r);
    return child;
}

// `motion` and `blendTree` may both be given; a blend with children then takes precedence, and
// only in that case does Check() look at `blendParameter`.
AnimatorState ReadState(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a state object");
    OnlyKeys(j, {"name", "motion", "blendParameter", "blendTree", "speed"}, "a state");
    AnimatorState state;
    Optional(j, "name", state.name, r);
    Optional(j, "motion", state.motion, r);
    Optional(j, "blendParameter", state.blendParameter, r);
    Optional(j, "speed", state.speed, r);
    List(j, "blendTree", state.blendTree, [&](const nlohmann::json& c) { return ReadChild(c, r); });
    return state;
}

// Whether the mode suits the parameter cannot be told here, since the parameter's type is not at
// hand; Check() decides it.
AnimatorCondition ReadCondition(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a condition object");
    OnlyKeys(j, {"mode", "parameter", "threshold"}, "a condition");
    AnimatorCondition c;
    Optional(j, "mode", c.mode, r);
    Optional(j, "parameter", c.parameter, r);
    Optional(j, "threshold", c.threshold, r);
    return c;
}

AnimatorStateTransition ReadTransition(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a transition object");
    // A new transition field needs its key in this list as well as a read below, or files that use
    // it are refused.
    OnlyKeys(j,
             {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
              "canTransitionToSelf"},
             "a transition");
    AnimatorStateTransition t;
    Optional(j, "from", t.from, r);
    Optional(j, "to", t.to, r);
    Optional(j, "hasExitTime", t.hasExitTime, r);
    Optional(j, "exitTime", t.exitTime, r);
    Optional(j, "duration", t.duration, r);
    Optional(j, "fixedDuration", t.fixedDuration, r);
    Optional(j, "offset", t.offset, r);
    Optional(j, "canTransitionToSelf", t.canTransitionToSelf, r);
    List(j, "conditions", t.conditions, [&](const nlohmann::json& c) { return ReadCondition(c, r); });
    return t;
}

}  // namespace

void Codec<std::shared_ptr<AnimatorController>>::Read(const nlohmann::json& j,
                                                      std::shared_ptr<AnimatorController>& out,
                                                      RefResolver& r) {
    // An explicit null is a valid value and clears the reference instead of raising an error.
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    Expect(j, "an animator controller object");
    OnlyKeys(j, {"name", "parameters", "states", "transitions", "defaultState"}, "an animator controller");
    // Built apart from `out`, so a throw from a nested reader or from the check below leaves the
    // caller's old controller in place.
    auto controller = std::make_shared<AnimatorController>();
    Optional(j, "name", controller->name, r);
    Optional(j, "defaultState", controller->defaultState, r);
    List(j, "parameters", controller->parameters,
         [&](const nlohmann::json& p) { return ReadParameter(p, r); });
    List(j, "states", controller->states, [&](const nlohmann::json& s) { return ReadState(s, r); });
    List(j, "transitions", controller->transitions,
         [&](const nlohmann::json& t) { return ReadTransition(t, r); });
    // Must follow all three lists: a transition may name any state and a blend any parameter,
    // wherever they stand in the file.
    if (std::string problem = controller->Check(); !problem.empty()) throw FieldError(problem);
    out = std::move(controller);
}

// An unnamed controller with two states prints as "controller (2 states)", a null one as "none".
std::string Codec<std::shared_ptr<AnimatorController>>::Print(
    const std::shared_ptr<AnimatorController>& controller) {
    if (!controller) return "none";
    return (controller->name.empty() ? std::string("controller") : controller->name) + " (" +
           std::to_string(controller->states.size()) + " states)";
}

}  // namespace cd
