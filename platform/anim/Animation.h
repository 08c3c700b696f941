#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ClipSampler.h"
#include "platform/anim/WrapMode.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

// The legacy clip player: named clips on the nodes below its object, played one at a time or
// crossfaded, each with its wrap mode. With `playAutomatically` the default `clip` starts when the
// component first runs. It writes nothing while no clip plays, so a stopped player leaves its
// nodes as they are.
class Animation : public Behaviour, public AnimationPlayer {
  public:
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose state says Default

    Animation();
    ~Animation() override;

    // Plays the default clip / the named one, stopping the others. A clip already playing is not
    // rewound. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Fades the named clip in over `fadeLength` seconds and every other out.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool isPlaying();
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string_view name);
    // The state of a clip; null when there is none of that name.
    AnimationState* GetState(std::string_view name);
    // As GetState, but a missing clip throws MissingReferenceError.
    AnimationState& operator[](std::string_view name);

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Entry {
        AnimationState state;
        ClipSampler sampler;
        float fadeTarget = 0.0f;
        float fadeRate = 0.0f;  // weight per second; 0 while not fading
        bool ending = false;    // reached its end this frame
    };

    void EnsureBound();
    Entry* Find(std::string_view name);
    WrapMode ModeOf(const Entry& entry) const;
    // Moves a state on; false when it stopped at its end (Once).
    bool MoveOn(Entry& entry, float dt);
    float SampleTime(const Entry& entry) const;
    static void Fade(Entry& entry, float dt);

    bool bound_ = false;
    AnimationPose pose_;
    std::vector<Entry> entries_;
};

}  // namespace cd
