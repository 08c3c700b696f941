/*
 * Runs a timeline against the objects it names. Play or Evaluate builds bindings from the tracks
 * to their targets, and built_ keeps the asset they were made from, which may differ from
 * playableAsset until the next of those calls. Each Advance moves the playhead, applies animation
 * and activation at the new time, and then calls the signals that the step passed. Signals come
 * last because they can run any registered operation, including Stop or Play on this same
 * director, so the code after them checks built_ again. Tearing down settles the activation
 * targets and drops the bindings.
 */
#include "platform/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/TimelineAssetCodec.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Runs during static initialization, so the names are registered without any call. A new
// enumerator needs its own entry here.
[[maybe_unused]] const bool enumNames = [] {
    EnumNames<DirectorWrapMode>::Register({{"Hold", DirectorWrapMode::Hold},
                                           {"Loop", DirectorWrapMode::Loop},
                                           {"None", DirectorWrapMode::None}});
    EnumNames<DirectorUpdateMode>::Register({{"GameTime", DirectorUpdateMode::GameTime},
                                             {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime}});
    return true;
}();

std::string Seconds(double t) {
    return codec::PrintDouble(t) + " s";
}

}  // namespace

// Signals look up operations by name through reflection, so the names given to Op are also what a
// timeline can call on a director.
CD_REFLECT(PlayableDirector) {
    type.Field("playableAsset", &PlayableDirector::playableAsset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .Field("timeUpdateMode", &PlayableDirector::timeUpdateMode)
        .Field("initialTime", &PlayableDirector::initialTime)
        .Op("Play", &PlayableDirector::Play)
        .Op("Pause", &PlayableDirector::Pause)
        .Op("Resume", &PlayableDirector::Resume)
        .Op("Stop", &PlayableDirector::Stop)
        .Op("Evaluate", &PlayableDirector::Evaluate);
}

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::Start() {
    // A Play called before Start is left to run on, without a second `played` event.
    if (playOnAwake && state_ != PlayState::Playing) Play();
}

void PlayableDirector::OnEnable() {
    World::Current().Service<AnimationSystem>().Add(*this, AnimationSystem::Order::Timeline);
}

// Only the registration goes: state_, time_ and the bindings stay, so a director that was playing
// goes on from the same time once enabled again. The service may already be gone, hence the null
// check.
void PlayableDirector::OnDisable() {
    if (auto* system = World::Current().FindService<AnimationSystem>()) system->Remove(*this);
}

void PlayableDirector::OnDestroy() {
    // Its targets may be going too: nothing is reverted.
    activations_.clear();
    // The bindings hold raw pointers into the tracks of built_, so they are dropped before the
    // asset is released.
    animations_.clear();
    built_.reset();
}

// --- playing ---

void PlayableDirector::Play() {
    if (!playableAsset) {
        Log::Warning("PlayableDirector on '" + gameObject().Path() + "' has no timeline to play");
        return;
    }
    // Playing already is a no-op without an event. A paused timeline passes both checks and goes
    // on from time_.
    if (state_ == PlayState::Playing && built_ == playableAsset) return;
    if (built_ != playableAsset) {
        TearDown();
        // With initialTime 1, a SetTime(3) while stopped makes this Play start at 3. The mark is
        // used up here, so a later start goes back to 1.
        if (!timeSetByHand_) time_ = initialTime;
        timeSetByHand_ = false;
        atStart_ = true;
        Build();
    }
    // The state changes before the event, so handlers already see Playing. Nothing has been
    // applied by this call yet; the first pose comes with the next Advance or Evaluate.
    state_ = PlayState::Playing;
    played.Invoke(*this);
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    paused.Invoke(*this);
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused && built_) Play();
}

void PlayableDirector::Stop() {
    // Remembered because TearDown clears built_. Stopping a director that has nothing built still
    // resets the time but raises no event.
    const bool wasBuilt = built_ != nullptr;
    TearDown();
    state_ = PlayState::Paused;
    time_ = initialTime;
    timeSetByHand_ = false;
    if (wasBuilt) stopped.Invoke(*this);
}

void PlayableDirector::SetTime(double time) {
    // There is no upper limit here: a time past the end is dealt with by the wrap mode on the next
    // Advance.
    time_ = std::max(0.0, time);
    atStart_ = false;
    // Set before playing, it is where playing starts.
    timeSetByHand_ = !built_;
}

void PlayableDirector::Evaluate() {
    if (!playableAsset) return;
    if (built_ != playableAsset) {
        TearDown();
        Build();
    }
    Apply(time_);
}

void PlayableDirector::Advance(float deltaTime, float unscaledDeltaTime) {
    if (state_ != PlayState::Playing || !built_) return;
    const double step = timeUpdateMode == DirectorUpdateMode::GameTime ? deltaTime : unscaledDeltaTime;
    const double from = time_, end = built_->Duration();
    const bool inclusive = atStart_;
    // Cleared before the signals run, as time_ is set before them, so that a signal that restarts
    // the director or moves its time is not overwritten afterwards.
    atStart_ = false;
    double to = from + step;
    // A timeline with no length has no end to reach: its time simply runs on, and the division by
    // `end` below is never made with zero.
    if (to < end || !(end > 0.0)) {
        time_ = to;
        Apply(time_);
        FireSignals(from, to, inclusive);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // Later frames step from the end to the end again. The pose is applied each time, but
            // no signal is due, since none can be both after and not after the end.
            time_ = end;
            Apply(end);
            FireSignals(from, end, inclusive);
            break;
        case DirectorWrapMode::Loop:
            // With an end of 2 s, a step of 0.3 from 1.9 gives 2.2, which wraps to 0.2. Signals
            // are then called for what is left, after 1.9 up to 2, and for the new round from 0 to
            // 0.2, this time with 0 itself included.
            to -= end * std::floor(to / end);
            time_ = to;
            Apply(to);
            FireSignals(from, end, inclusive);
            FireSignals(0.0, to, true);
            break;
        case DirectorWrapMode::None:
            time_ = end;
            Apply(end);
            FireSignals(from, end, inclusive);
            // A signal may have stopped or replaced the timeline already.
            if (built_ && state_ == PlayState::Playing) Stop();
            break;
    }
}

// --- binding the tracks ---

GameObject* PlayableDirector::FindTarget(const std::string& path) const {
    // A leading slash searches the whole world; other paths are relative to this director's own
    // node.
    if (!path.empty() && path.front() == '/') return World::Current().FindByPath(path);
    Transform* node = transform().Find(path);
    return node ? &node->gameObject() : nullptr;
}

void PlayableDirector::Build() {
    // Holding the asset keeps the track pointers in the bindings valid, as long as its track list
    // isn't resized while built.
    built_ = playableAsset;
    for (const TimelineTrack& track : built_->tracks) {
        // Signals find their target afresh at each call, so they need no binding.
        if (track.type == TimelineTrackType::Signal) continue;
        GameObject* target = FindTarget(track.target);
        if (!target) {
            Log::Warning("PlayableDirector on '" + gameObject().Path() + "': track '" + track.name +
                         "' finds no object at '" + track.target + "'; it is left out");
            continue;
        }
        if (track.type == TimelineTrackType::Activation) {
            // The active state is noted now, before the first Apply switches it, so that Revert
            // can put it back.
            activations_.push_back({&track, Ref<GameObject>(*target), target->activeSelf()});
            continue;
        }
        // One sampler is added for each clip in the same order, since ApplyAnimation uses one
        // index for both lists.
        AnimationBinding& binding = animations_.emplace_back();
        binding.track = &track;
        binding.pose.Reset(target->transform());
        for (const TimelineClip& clip : track.clips)
            binding.samplers.emplace_back().Bind(clip.clip, binding.pose);
    }
}

void PlayableDirector::TearDown() {
    for (ActivationBinding& binding : activations_) {
        // A target destroyed since the build is skipped.
        if (!binding.target) continue;
        switch (binding.track->postPlayback) {
            case ActivationPostPlayback::Revert:
                binding.target->SetActive(binding.wasActive);
                break;
            case ActivationPostPlayback::Active:
                binding.target->SetActive(true);
                break;
            case ActivationPostPlayback::Inactive:
                binding.target->SetActive(false);
                break;
            case ActivationPostPlayback::LeaveAsIs:
                break;
        }
    }
    activations_.clear();
    animations_.clear();
    built_.reset();
}

// --- applying a time ---

void PlayableDirector::Apply(double at) {
    for (AnimationBinding& binding : animations_) ApplyAnimation(binding, at);
    for (ActivationBinding& binding : activations_) {
        if (!binding.target) continue;
        // A clip covers its start but not its end: one from 1 s to 2 s has the target on at 1 and
        // off at 2. With no clip under the playhead the target is off.
        bool active = false;
        for (const TimelineClip& clip : binding.track->clips)
            active = active || (at >= clip.start && at < clip.End());
        if (binding.target->activeSelf() != active) binding.target->SetActive(active);
    }
}

void PlayableDirector::ApplyAnimation(AnimationBinding& binding, double at) {
    const std::vector<TimelineClip>& clips = binding.track->clips;
    if (clips.empty()) return;
    // The clip under the playhead; between clips the last one ended holds its last frame, and
    // before the first the first holds its first.
    size_t chosen = 0;
    // Below any start time from 0 up, so it also marks that no clip has started yet. Where clips
    // overlap, the latest start wins, and with equal starts the later one in the list.
    double chosenStart = -1.0;
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].start <= at && clips[i].start >= chosenStart) {
            chosen = i;
            chosenStart = clips[i].start;
        }
    if (chosenStart < 0.0) {
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].start < clips[chosen].start) chosen = i;
    }
    const TimelineClip& clip = clips[chosen];
    ClipSampler& sampler = binding.samplers[chosen];
    // With start 2, clipIn 0.5 and speed 2, the playhead at 3 is 1 s into the clip and samples it
    // at 2.5 s. If the clip loops and is 2 s long, that wraps to 0.5 s.
    const double into = std::clamp(at - clip.start, 0.0, clip.Duration());
    double t = clip.clipIn + into * clip.speed;
    const double length = sampler.length();
    if (clip.clip->loop && length > 0.0) t -= length * std::floor(t / length);
    binding.pose.Begin();
    sampler.Sample(static_cast<float>(t), 1.0f, binding.pose);
    binding.pose.Apply();
}

// --- signals ---

void PlayableDirector::FireSignals(double from, double to, bool inclusive) {
    // Kept alive here: a signal may stop or replace the timeline.
    const std::shared_ptr<TimelineAsset> playing = built_;
    if (!playing) return;
    // Calls go track by track and in list order, not sorted by time across tracks. A signal that
    // pauses leaves built_ alone, so the other signals due in this step are still called.
    for (const TimelineTrack& track : playing->tracks) {
        if (track.type != TimelineTrackType::Signal) continue;
        for (const TimelineSignal& signal : track.signals) {
            const bool due = (inclusive ? signal.time >= from : signal.time > from) && signal.time <= to;
            if (!due) continue;
            Fire(signal);
            if (built_ != playing) return;  // stopped by the call
        }
    }
}

void PlayableDirector::Fire(const TimelineSignal& signal) {
    const auto fail = [&](const std::string& why) {
        Log::Warning("PlayableDirector on '" + gameObject().Path() + "': signal '" + signal.operation +
                     "' at " + Seconds(signal.time) + " " + why);
    };
    GameObject* target = FindTarget(signal.target);
    if (!target) return fail("finds no object at '" + signal.target + "'");
    // Without a component name, any component of the target that has the operation will do.
    const TypeInfo* type = signal.component.empty() ? nullptr : Reflection::Find(signal.component);
    if (!signal.component.empty() && !type) return fail("names an unknown type '" + signal.component + "'");
    for (const auto& component : target->components()) {
        if (type && !(type->isA && type->isA(component.get()))) continue;
        const OperationInfo* operation = Reflection::FindOperation(*component, signal.operation);
        if (!operation) continue;
        try {
            // The first match alone gets the call. If it throws a standard exception, that is
            // logged and playback goes on, and no other component is tried.
            operation->Call(component.get(), signal.arguments);
        } catch (const std::exception& error) {
            fail(std::string("failed: ") + error.what());
        }
        return;
    }
    fail("finds no such operation on '" + target->Path() + "'");
}

}  // namespace cd
