#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/AnimatorUpdateMode.h"
#include "platform/anim/ClipSampler.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

// Runs a controller on the nodes below its object: parameters set by game code, transitions
// between states, crossfades, 1D blends. Each frame, after Update and the timed routines, it moves
// its states on, takes at most one transition, writes the pose and then, with `ikPass`, calls
// OnAnimatorIK(0) on the other behaviours of its object so that they can adjust the pose before
// LateUpdate.
//
// The nodes are found by the clips' child-name paths when the animator first runs (or on
// Rebind): what they hold then is their rest pose, which fills in wherever the playing clips do
// not move a node. While a crossfade runs, the state it leaves is the current one and the state it
// enters the next; a transition from any state (or a crossfade from code) may interrupt it: the
// pose reached so far then fades out, and the state that was entering becomes the current one.
// A crossfade to the state already playing does nothing.
class Animator : public Behaviour, public AnimationPlayer {
  public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool ikPass = false;
    // Switched off and on, an animator starts again from its default state and parameter values,
    // unless this is set.
    bool keepAnimatorStateOnDisable = false;

    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    bool GetBool(std::string_view name);
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(int id);
    int GetInteger(int id);
    bool GetBool(int id);

    // Starts the state at `normalizedTime`; without a time, a state already playing goes on and
    // another starts at 0. Ends any crossfade. `layer` is accepted for the engine's signature.
    void Play(std::string_view stateName) { Play(stateName, -1, kNoTime); }
    void Play(std::string_view stateName, int layer, float normalizedTime = kNoTime);
    // Crossfades to the state over that share of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    // Crossfades to the state over `fixedTransitionDuration` seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float normalizedTimeOffset = kNoTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0);
    // The state a crossfade enters; empty when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0);
    bool IsInTransition(int layer = 0) const;
    // How far the running crossfade is, 0 to 1 (0 when none runs): the entering state's weight.
    float transitionProgress() const;
    // The blend weight each child of a state's blend had in the last step (empty for a clip state).
    const std::vector<float>& BlendWeights(std::string_view stateName);

    // Finds the nodes again and takes their present values as the rest pose.
    void Rebind();
    // Moves the animation on by `deltaTime` seconds of its own time and writes the pose.
    void Advance(float deltaTime, float unscaledDeltaTime) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Parameter {
        int hash;
        AnimatorControllerParameterType type;
        float number;  // float and int values
        bool flag;     // bool and trigger values
    };
    struct Condition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        const AnimatorStateTransition* definition;
        std::vector<Condition> conditions;
    };
    struct State {
        int hash;
        float speed;
        bool loop;
        int blendParameter;             // -1 for a clip state
        std::vector<float> thresholds;  // sorted, one per sampler of a blend
        std::vector<float> weights;     // of the last step
        std::vector<ClipSampler> samplers;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;  // normalized
        float previousTime = 0.0f;
    };

    bool EnsureBound();
    void Bind();
    void ResetState();
    // Null, with a warning naming the parameter (or its hash), when there is none of that type.
    Parameter* FindParameter(int hash, AnimatorControllerParameterType type, const char* operation,
                             std::string_view name = {});
    int FindStateOrWarn(std::string_view name, const char* operation) const;
    void Weigh(State& state);
    float LengthOf(State& state);
    void MoveOn(Playing& playing, float step);
    void TakeTransition();
    bool Holds(const Transition& transition) const;
    void Begin(const Transition& transition);
    void BeginCrossFade(int state, float seconds, float offset);
    void FinishCrossFade();
    void SampleState(const Playing& playing, float weight);
    void CallIK();
    AnimatorStateInfo Info(const Playing& playing);

    std::shared_ptr<AnimatorController> bound_;
    bool bindFailed_ = false;
    AnimationPose pose_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    Playing current_;
    Playing next_;
    float fadeTime_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool fromFrozen_ = false;  // the running crossfade leaves an interrupted one's pose
};

}  // namespace cd
