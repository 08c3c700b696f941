#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/AnimationPose.h"
#include "platform/anim/ClipSampler.h"
#include "platform/anim/DirectorUpdateMode.h"
#include "platform/anim/DirectorWrapMode.h"
#include "platform/anim/PlayState.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;

// Plays a timeline: animation tracks drive their target nodes, activation tracks switch their
// targets on and off, signal tracks call operations by name. Each frame it runs before the
// animators. Tracks find their targets when playing starts; a target missing then is reported
// and its track left out.
//
// A signal is called in the frame the playhead passes its time (also one at the very start, on
// Play from a stop, at the time it starts from); moving the time by hand calls none. Playing
// from a stop starts at `initialTime`, or at the time set by hand since. Stop reverts the activation
// tracks as they ask, moves the time back to `initialTime` and raises `stopped`; animated nodes
// keep their last pose.
class PlayableDirector : public Behaviour, public AnimationPlayer {
  public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    double initialTime = 0.0;

    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    Event<PlayableDirector&> stopped;

    PlayableDirector();
    ~PlayableDirector() override;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Applies the tracks at the present time now, calling no signals.
    void Evaluate();

    double time() const { return time_; }
    // Moves the playhead; signals between the old and new time are not called.
    void SetTime(double time);
    double duration() const { return playableAsset ? playableAsset->Duration() : 0.0; }
    PlayState state() const { return state_; }

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct AnimationBinding {
        const TimelineTrack* track;
        AnimationPose pose;
        std::vector<ClipSampler> samplers;  // one per clip
    };
    struct ActivationBinding {
        const TimelineTrack* track;
        Ref<GameObject> target;
        bool wasActive;
    };

    void Build();
    void TearDown();
    GameObject* FindTarget(const std::string& path) const;
    void Apply(double at);
    void ApplyAnimation(AnimationBinding& binding, double at);
    void FireSignals(double from, double to, bool inclusive);
    void Fire(const TimelineSignal& signal);

    std::shared_ptr<TimelineAsset> built_;
    std::vector<AnimationBinding> animations_;
    std::vector<ActivationBinding> activations_;
    double time_ = 0.0;
    PlayState state_ = PlayState::Paused;
    bool atStart_ = false;        // the next step also calls signals at the present time
    bool timeSetByHand_ = false;  // set while stopped: the next Play starts there
};

}  // namespace cd
