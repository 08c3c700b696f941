/*
 * Plays a controller's state machine on the nodes below its object. Bind resolves the controller's
 * names to indices and binds its clips to the pose; public calls and Advance go through
 * EnsureBound, so this happens on first use. Advance moves the playing states on, takes at most
 * one transition, then samples into the pose and writes it. `current_` is the state playing or
 * fading out and `next_` the one fading in, set only during a crossfade. When a crossfade is
 * interrupted, a frozen pose takes the place of the samples of `current_`.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorControllerCodec.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Registers the names during static initialisation; the value itself is not used.
[[maybe_unused]] const bool enumNames = [] {
    EnumNames<AnimatorUpdateMode>::Register(
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    return true;
}();

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

constexpr float kShortest = 1e-4f;  // seconds: a state shorter than this counts as this long

const std::vector<float> kNoWeights;

// The time in a clip of `length` seconds at a state's normalized time.
float ClipTime(float normalized, bool loop, float length) {
    // With a 2 second clip, 2.25 gives 0.5 seconds. Rounding down also covers backward play: -0.25
    // counts as 0.75 of the loop.
    if (loop) return (normalized - std::floor(normalized)) * length;
    return std::clamp(normalized, 0.0f, 1.0f) * length;
}

// Whether the normalized time passed the exit time in this step: once for an exit time of 1 or
// more, each loop for one under 1.
bool PassedExitTime(float previous, float now, float exitTime) {
    if (now <= previous) return false;
    if (exitTime >= 1.0f) return previous < exitTime && now >= exitTime;
    // The next time the exit point comes round after `previous`. With an exit time of 0.75, a step
    // from 1.7 to 1.8 passes 1.75 and counts; a step from 1.8 to 2.1 has 2.75 ahead of it and does
    // not.
    float due = std::floor(previous) + exitTime;
    if (due <= previous) due += 1.0f;
    return now >= due;
}

}  // namespace

// The casts pick the overloads that take a name from those that take an id.
CD_REFLECT(Animator) {
    type.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("ikPass", &Animator::ikPass)
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
        .Op("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .Op("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger))
        .Op("SetBool", static_cast<void (Animator::*)(std::string_view, bool)>(&Animator::SetBool))
        .Op("SetFloat", static_cast<void (Animator::*)(std::string_view, float)>(&Animator::SetFloat))
        .Op("SetInteger", static_cast<void (Animator::*)(std::string_view, int)>(&Animator::SetInteger))
        .Op("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play));
}

Animator::Animator() = default;
Animator::~Animator() = default;

// The 32-bit FNV-1a hash. The arithmetic is unsigned so that it wraps, and the result may come out
// negative as an int. The cast to a byte keeps the hash the same whether or not char is signed.
int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(hash);
}

void Animator::OnEnable() {
    World::Current().Service<AnimationSystem>().Add(*this, AnimationSystem::Order::Player);
}

void Animator::OnDisable() {
    if (auto* system = World::Current().FindService<AnimationSystem>()) system->Remove(*this);
    // Only parameters and playing states go back to their defaults; the nodes keep the pose last
    // written. ResetState reads the controller, so it needs a successful binding.
    if (!keepAnimatorStateOnDisable && bound_ && !bindFailed_) ResetState();
}

// --- binding ---

bool Animator::EnsureBound() {
    // Pointers are compared, so assigning another controller binds it at the next use, while
    // editing the same one in place needs Rebind. A controller that failed is remembered in
    // `bound_` as well, so its error is logged once and not every frame.
    if (controller != bound_) {
        bindFailed_ = false;
        Bind();
    }
    return bound_ && !bindFailed_;
}

void Animator::Rebind() {
    bound_.reset();
    EnsureBound();
}

void Animator::Bind() {
    bound_ = controller;
    pose_.Reset(transform());
    parameters_.clear();
    states_.clear();
    transitions_.clear();
    current_ = {};
    next_ = {};
    fadeTime_ = fadeDuration_ = 0.0f;
    if (!bound_) return;
    const AnimatorController& c = *bound_;
    if (std::string problem = c.Check(); !problem.empty() || c.states.empty()) {
        Log::Error("Animator on '" + gameObject().Path() + "': " + (problem.empty() ? "no states" : problem));
        bindFailed_ = true;
        return;
    }
    // Kept in the controller's order, so an index from its FindParameter also fits `parameters_`.
    // States follow the same rule.
    for (const auto& p : c.parameters) parameters_.push_back({StringToHash(p.name), p.type, 0.0f, false});
    int unbound = 0;
    for (const AnimatorState& s : c.states) {
        // The -1 is the blend parameter and marks a state with a single clip; Weigh, LengthOf and
        // SampleState branch on it.
        State state{StringToHash(s.name), s.speed, false, -1, {}, {}, {}};
        if (s.blendTree.empty()) {
            state.samplers.emplace_back().Bind(s.motion, pose_);
            state.loop = s.motion && s.motion->loop;
        } else {
            // Weigh needs ascending thresholds, so indices are sorted and the controller itself
            // stays unchanged. Thresholds 1, 0, 0.5 give the order 1, 2, 0; equal ones keep their
            // listed order.
            std::vector<size_t> order(s.blendTree.size());
            std::iota(order.begin(), order.end(), size_t{0});
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return s.blendTree[a].threshold < s.blendTree[b].threshold;
            });
            for (size_t i : order) {
                state.samplers.emplace_back().Bind(s.blendTree[i].motion, pose_);
                state.thresholds.push_back(s.blendTree[i].threshold);
            }
            state.weights.assign(order.size(), 0.0f);
            state.blendParameter = c.FindParameter(s.blendParameter);
            // Taken from the first motion as listed, not the one with the lowest threshold, and
            // applied to all clips of the state.
            state.loop = s.blendTree.front().motion && s.blendTree.front().motion->loop;
        }
        for (const ClipSampler& sampler : state.samplers) unbound += sampler.unboundChannels();
        states_.push_back(std::move(state));
    }
    if (unbound > 0)
        Log::Warning("Animator on '" + gameObject().Path() + "': " + std::to_string(unbound) +
                     " clip channels name nodes that are not below it");
    // -1 as the source means from any state. Each entry points into the controller's own list,
    // which `bound_` keeps alive, so changing that list in place needs a Rebind before the next
    // step.
    for (const AnimatorStateTransition& t : c.transitions) {
        Transition transition{t.from.empty() ? -1 : c.FindState(t.from), c.FindState(t.to), &t, {}};
        for (const AnimatorCondition& condition : t.conditions)
            transition.conditions.push_back(
                {condition.mode, c.FindParameter(condition.parameter), condition.threshold});
        transitions_.push_back(std::move(transition));
    }
    ResetState();
}

void Animator::ResetState() {
    const AnimatorController& c = *bound_;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorControllerParameter& p = c.parameters[i];
        // Ints share the float field, which holds whole numbers exactly up to 16777216.
        parameters_[i].number = p.type == Type::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat;
        // A trigger starts unset whatever its default says.
        parameters_[i].flag = p.defaultBool && p.type == Type::Bool;
    }
    // Without a named default the first state plays; Bind has already refused a controller without
    // states.
    current_ = {c.defaultState.empty() ? 0 : c.FindState(c.defaultState), 0.0f, 0.0f};
    next_ = {};
    fadeTime_ = fadeDuration_ = 0.0f;
    fromFrozen_ = false;
}

// --- parameters ---

Animator::Parameter* Animator::FindParameter(int hash, Type type, const char* operation,
                                             std::string_view name) {
    // Binding resets the parameters, so it has to come before the first write. That is why a value
    // set before the first step is not lost.
    if (!EnsureBound()) return nullptr;
    const auto which = [&] {
        // Calls by id pass no name, so the warning shows the number instead.
        return name.empty() ? "#" + std::to_string(hash) : "'" + std::string(name) + "'";
    };
    for (Parameter& p : parameters_) {
        if (p.hash != hash) continue;
        // The bool calls also work on a trigger, but the trigger calls do not accept a bool.
        const bool fits = p.type == type || (type == Type::Bool && p.type == Type::Trigger);
        if (fits) return &p;
        Log::Warning(std::string("Animator.") + operation + " on '" + gameObject().Path() + "': parameter " +
                     which() + " has another type");
        return nullptr;
    }
    Log::Warning(std::string("Animator.") + operation + " on '" + gameObject().Path() + "': no parameter " +
                 which());
    return nullptr;
}

// The overloads by name hash it and then take the same path as those by id. When the lookup fails
// it has already warned: setters then do nothing, and getters return 0 or false.
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(StringToHash(name), Type::Float, "SetFloat", name)) p->number = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = FindParameter(StringToHash(name), Type::Int, "SetInteger", name))
        p->number = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(StringToHash(name), Type::Bool, "SetBool", name)) p->flag = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(StringToHash(name), Type::Trigger, "SetTrigger", name)) p->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(StringToHash(name), Type::Trigger, "ResetTrigger", name))
        p->flag = false;
}
float Animator::GetFloat(std::string_view name) {
    const Parameter* p = FindParameter(StringToHash(name), Type::Float, "GetFloat", name);
    return p ? p->number : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
    const Parameter* p = FindParameter(StringToHash(name), Type::Int, "GetInteger", name);
    return p ? static_cast<int>(p->number) : 0;
}
bool Animator::GetBool(std::string_view name) {
    const Parameter* p = FindParameter(StringToHash(name), Type::Bool, "GetBool", name);
    return p && p->flag;
}

// The ids are those of StringToHash; a caller that keeps one saves hashing the name on each call.
void Animator::SetFloat(int id, float value) {
    if (Parameter* p = FindParameter(id, Type::Float, "SetFloat")) p->number = value;
}
void Animator::SetInteger(int id, int value) {
    if (Parameter* p = FindParameter(id, Type::Int, "SetInteger")) p->number = static_cast<float>(value);
}
void Animator::SetBool(int id, bool value) {
    if (Parameter* p = FindParameter(id, Type::Bool, "SetBool")) p->flag = value;
}
void Animator::SetTrigger(int id) {
    if (Parameter* p = FindParameter(id, Type::Trigger, "SetTrigger")) p->flag = true;
}
void Animator::ResetTrigger(int id) {
    if (Parameter* p = FindParameter(id, Type::Trigger, "ResetTrigger")) p->flag = false;
}
float Animator::GetFloat(int id) {
    const Parameter* p = FindParameter(id, Type::Float, "GetFloat");
    return p ? p->number : 0.0f;
}
int Animator::GetInteger(int id) {
    const Parameter* p = FindParameter(id, Type::Int, "GetInteger");
    return p ? static_cast<int>(p->number) : 0;
}
bool Animator::GetBool(int id) {
    const Parameter* p = FindParameter(id, Type::Bool, "GetBool");
    return p && p->flag;
}

// --- playing states from code ---

int Animator::FindStateOrWarn(std::string_view name, const char* operation) const {
    const int state = bound_ ? bound_->FindState(name) : -1;
    if (state < 0)
        Log::Warning(std::string("Animator.") + operation + " on '" + gameObject().Path() +
                     "': no state named '" + std::string(name) + "'");
    return state;
}

void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    if (!EnsureBound()) return;
    const int state = FindStateOrWarn(stateName, "Play");
    if (state < 0) return;
    // During a crossfade both the state fading out and the one fading in count as playing.
    const bool playing = current_.state == state || (IsInTransition() && next_.state == state);
    // With an explicit time this branch is skipped, and the state is restarted at that time even
    // if it is already playing.
    if (playing && normalizedTime == kNoTime) {
        // Already playing: a crossfade towards it ends there, one away from it is called off.
        if (IsInTransition() && next_.state == state) FinishCrossFade();
        next_ = {};
        fadeTime_ = fadeDuration_ = 0.0f;
        fromFrozen_ = false;
        return;
    }
    current_ = {state, normalizedTime == kNoTime ? 0.0f : normalizedTime,
                normalizedTime == kNoTime ? 0.0f : normalizedTime};
    next_ = {};
    fadeTime_ = fadeDuration_ = 0.0f;
    fromFrozen_ = false;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!EnsureBound() || current_.state < 0) return;
    State& from = states_[static_cast<size_t>(current_.state)];
    // The duration is a fraction of the time the current state takes to play once: 0.25 of a 2
    // second state at speed 2 is 0.25 seconds. The absolute value covers backward play, and the
    // lower bound avoids dividing by a speed of 0.
    const float seconds =
        normalizedTransitionDuration * LengthOf(from) / std::max(std::abs(from.speed), kShortest);
    CrossFadeInFixedTime(stateName, seconds, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int,
                                    float normalizedTimeOffset) {
    if (!EnsureBound()) return;
    const int state = FindStateOrWarn(stateName, "CrossFade");
    if (state < 0) return;
    // A repeated request does not restart the fade. In a crossfade only the incoming state is
    // compared, so fading back to the outgoing one is allowed and counts as an interruption.
    if (IsInTransition() ? next_.state == state : current_.state == state) return;
    BeginCrossFade(state, fixedTransitionDuration,
                   normalizedTimeOffset == kNoTime ? 0.0f : normalizedTimeOffset);
}

void Animator::BeginCrossFade(int state, float seconds, float offset) {
    // No duration means a cut. Handling it here keeps `fadeDuration_` above 0 while `next_` is
    // set, which transitionProgress relies on when it divides.
    if (!(seconds > 0.0f)) {
        current_ = {state, offset, offset};
        next_ = {};
        fadeTime_ = fadeDuration_ = 0.0f;
        fromFrozen_ = false;
        return;
    }
    if (IsInTransition()) {
        // Interrupted: the pose written last frame is what fades out.
        pose_.Freeze();
        fromFrozen_ = true;
        // The interrupted state becomes the current one for state information and exit times, but
        // it is not sampled while `fromFrozen_` is set.
        current_ = next_;
    }
    next_ = {state, offset, offset};
    fadeTime_ = 0.0f;
    fadeDuration_ = seconds;
}

void Animator::FinishCrossFade() {
    // The incoming state brings its time along, so it plays on without a jump.
    current_ = next_;
    next_ = {};
    fadeTime_ = fadeDuration_ = 0.0f;
    fromFrozen_ = false;
}

// --- state information ---

bool Animator::IsInTransition(int) const {
    return next_.state >= 0;
}

float Animator::transitionProgress() const {
    // The lower bound matters when a negative `speed` takes `fadeTime_` below 0.
    return IsInTransition() ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
}

AnimatorStateInfo Animator::Info(const Playing& playing) {
    if (!bound_ || playing.state < 0) return {};
    State& state = states_[static_cast<size_t>(playing.state)];
    AnimatorStateInfo info;
    info.name = bound_->states[static_cast<size_t>(playing.state)].name;
    info.shortNameHash = state.hash;
    info.normalizedTime = playing.time;
    // For a blend tree this weighs the motions anew, so the length follows the blend parameter.
    info.length = LengthOf(state);
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) {
    EnsureBound();
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) {
    EnsureBound();
    return Info(next_);
}

const std::vector<float>& Animator::BlendWeights(std::string_view stateName) {
    const int state = bound_ ? bound_->FindState(stateName) : -1;
    // The weights are those of the latest Weigh, in threshold order, and empty for a single clip.
    // The shared empty vector gives an unknown state something to refer to.
    return state < 0 ? kNoWeights : states_[static_cast<size_t>(state)].weights;
}

// --- the step ---

void Animator::Weigh(State& state) {
    if (state.blendParameter < 0) return;
    const float value = parameters_[static_cast<size_t>(state.blendParameter)].number;
    const std::vector<float>& t = state.thresholds;
    std::fill(state.weights.begin(), state.weights.end(), 0.0f);
    if (value <= t.front()) {
        state.weights.front() = 1.0f;
        return;
    }
    if (value >= t.back()) {
        state.weights.back() = 1.0f;
        return;
    }
    // Finds the pair of thresholds around the value. With thresholds 0, 1, 3 and a value of 2.5 it
    // stops at i = 1; f is 1.5 / 2 = 0.75, so the weights are 0, 0.25 and 0.75.
    size_t i = 0;
    while (i + 2 < t.size() && value >= t[i + 1]) ++i;
    const float span = t[i + 1] - t[i];
    const float f = span > 0.0f ? (value - t[i]) / span : 1.0f;
    state.weights[i] = 1.0f - f;
    state.weights[i + 1] = f;
}

float Animator::LengthOf(State& state) {
    // The lower bound keeps MoveOn from dividing by 0 for an empty clip.
    if (state.blendParameter < 0) return std::max(state.samplers.front().length(), kShortest);
    Weigh(state);
    // The average of the clip lengths by weight: 1 and 2 seconds at 0.25 and 0.75 make 1.75
    // seconds.
    float length = 0.0f;
    for (size_t i = 0; i < state.samplers.size(); ++i)
        length += state.weights[i] * state.samplers[i].length();
    return std::max(length, kShortest);
}

void Animator::MoveOn(Playing& playing, float step) {
    State& state = states_[static_cast<size_t>(playing.state)];
    // Holds needs the span this step covered to tell whether it passed an exit time.
    playing.previousTime = playing.time;
    // Seconds become a share of the state's length: half a second in a 2 second state adds 0.25.
    // The time is not wrapped, so its whole part counts the loops, and ClipTime wraps it for
    // sampling.
    playing.time += step * state.speed / LengthOf(state);
}

bool Animator::Holds(const Transition& t) const {
    if (t.definition->hasExitTime &&
        !PassedExitTime(current_.previousTime, current_.time, t.definition->exitTime))
        return false;
    // All conditions must hold. A transition with neither conditions nor an exit time holds at
    // once.
    for (const Condition& c : t.conditions) {
        const Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case Mode::If:
                holds = p.flag;
                break;
            case Mode::IfNot:
                holds = !p.flag;
                break;
            case Mode::Greater:
                holds = p.number > c.threshold;
                break;
            case Mode::Less:
                holds = p.number < c.threshold;
                break;
            case Mode::Equals:
                // Both sides are cut to whole numbers, so a threshold of 2.7 compares as 2.
                holds = static_cast<int>(p.number) == static_cast<int>(c.threshold);
                break;
            case Mode::NotEqual:
                holds = static_cast<int>(p.number) != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::TakeTransition() {
    // In a crossfade the incoming state counts as playing. Otherwise a transition from any state
    // whose condition stays true would start again on every step of its own fade.
    const int playing = IsInTransition() ? next_.state : current_.state;
    // Transitions from any state come first and may interrupt a crossfade; the others wait until
    // it is over. In both groups the first in the controller's order that holds wins.
    for (const Transition& t : transitions_) {
        if (t.from != -1 || (t.to == playing && !t.definition->canTransitionToSelf) || !Holds(t)) continue;
        Begin(t);
        return;
    }
    if (IsInTransition()) return;
    for (const Transition& t : transitions_) {
        if (t.from != current_.state || !Holds(t)) continue;
        Begin(t);
        return;
    }
}

void Animator::Begin(const Transition& t) {
    for (const Condition& c : t.conditions) {
        Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
        // Only the triggers this transition tests are used up; others stay set until a transition
        // that names them is taken or they are reset.
        if (p.type == Type::Trigger) p.flag = false;
    }
    const AnimatorStateTransition& d = *t.definition;
    float seconds = d.duration;
    if (!d.fixedDuration) {
        // Must be read before BeginCrossFade, which may replace `current_`. The sum is the same as
        // in CrossFade.
        State& from = states_[static_cast<size_t>(current_.state)];
        seconds *= LengthOf(from) / std::max(std::abs(from.speed), kShortest);
    }
    BeginCrossFade(t.to, seconds, d.offset);
}

void Animator::SampleState(const Playing& playing, float weight) {
    if (!(weight > 0.0f)) return;
    State& state = states_[static_cast<size_t>(playing.state)];
    if (state.blendParameter < 0) {
        ClipSampler& sampler = state.samplers.front();
        sampler.Sample(ClipTime(playing.time, state.loop, sampler.length()), weight, pose_);
        return;
    }
    // Needed again even though MoveOn has weighed the states it moved: a transition taken since
    // then may have brought in this one.
    Weigh(state);
    for (size_t i = 0; i < state.samplers.size(); ++i) {
        ClipSampler& sampler = state.samplers[i];
        // All motions share one normalized time, each scaled to its own length, which keeps their
        // cycles in phase: at 0.5 a 1 second clip is read at 0.5 seconds and a 2 second clip at 1.
        sampler.Sample(ClipTime(playing.time, state.loop, sampler.length()), weight * state.weights[i],
                       pose_);
    }
}

void Animator::Advance(float deltaTime, float unscaledDeltaTime) {
    if (!EnsureBound() || current_.state < 0) return;
    // The component's `speed` scales the crossfade as well as both states.
    const float step =
        (updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime) * speed;
    MoveOn(current_, step);
    if (IsInTransition()) {
        MoveOn(next_, step);
        fadeTime_ += step;
        // Ending the fade before TakeTransition lets the state just reached take its own
        // transitions in this same step.
        if (fadeTime_ >= fadeDuration_) FinishCrossFade();
    }
    TakeTransition();

    pose_.Begin();
    // Read after TakeTransition: a fade begun in this step is still at 0, so the outgoing pose
    // shows in full this frame.
    const float entering = transitionProgress();
    if (fromFrozen_)
        pose_.AddFrozen(1.0f - entering);
    else
        SampleState(current_, 1.0f - entering);
    if (IsInTransition()) SampleState(next_, entering);
    pose_.Apply();
    // Comes after Apply so that the handlers find this frame's pose on the Transforms.
    if (ikPass) CallIK();
}

void Animator::CallIK() {
    const auto& components = gameObject().components();
    // A handler may add or remove components. Those added wait for the next frame, and the second
    // test stops the loop when the list has shrunk.
    for (size_t i = 0, count = components.size(); i < count && i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component == this || !component->isActiveAndEnabled() || !dynamic_cast<Behaviour*>(component))
            continue;
        // An exception in one handler is logged and the remaining components still get their call.
        try {
            component->OnAnimatorIK(0);
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(*component) + ".OnAnimatorIK failed: " + error.what());
        }
    }
}

}  // namespace cd
