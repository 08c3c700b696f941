/*
 * Plays named clips on an object's hierarchy and blends them by weight into one pose. Play,
 * CrossFade and Stop only edit the entries' state; the transforms change when Advance runs, which
 * fades weights, moves times, samples the enabled entries and applies the pose. The clips are
 * bound on first use, whether that is OnEnable or a lookup by name. The component is registered
 * with the AnimationSystem only while it is enabled.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/AnimationClipCodec.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// The variable exists only for its initializer, which registers the names during static
// initialization.
[[maybe_unused]] const bool enumNames = [] {
    EnumNames<WrapMode>::Register({{"Default", WrapMode::Default},
                                   {"Once", WrapMode::Once},
                                   {"Loop", WrapMode::Loop},
                                   {"PingPong", WrapMode::PingPong},
                                   {"ClampForever", WrapMode::ClampForever}});
    return true;
}();

}  // namespace

// The casts choose one overload each, since the address of an overloaded method is ambiguous
// without them; Stop is the form that stops every clip.
CD_REFLECT(Animation) {
    type.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Op("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play))
        .Op("CrossFade", static_cast<void (Animation::*)(std::string_view, float)>(&Animation::CrossFade))
        .Op("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Op("IsPlaying", &Animation::IsPlaying);
}

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::OnEnable() {
    World::Current().Service<AnimationSystem>().Add(*this, AnimationSystem::Order::Player);
    // Automatic play belongs to the first binding. Enabling again carries on from the kept state,
    // and a Play or lookup made before the first enable also prevents it.
    if (!bound_) {
        EnsureBound();
        if (playAutomatically && clip) Play();
    }
}

void Animation::OnDisable() {
    // Looks the system up without requiring it, so disabling still works when the world has none.
    if (auto* system = World::Current().FindService<AnimationSystem>()) system->Remove(*this);
}

void Animation::EnsureBound() {
    if (bound_) return;
    // Set before the clips are added, because AddClip calls back into this method and would
    // otherwise recurse without end. The pose is reset first since each sampler binds to it.
    bound_ = true;
    pose_.Reset(transform());
    if (clip) AddClip(clip, clip->name);
    for (const auto& c : clips)
        if (c) AddClip(c, c->name);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added, std::string_view name) {
    EnsureBound();
    // The first clip under a name wins, so a default clip that is also in the list gets a single
    // entry.
    if (!added || Find(name)) return;
    Entry& entry = entries_.emplace_back();
    entry.state.name = std::string(name);
    entry.state.clip = added;
    entry.sampler.Bind(added, pose_);
}

Animation::Entry* Animation::Find(std::string_view name) {
    EnsureBound();
    for (Entry& entry : entries_)
        if (entry.state.name == name) return &entry;
    return nullptr;
}

// Gives null for an unknown name, where operator[] throws.
AnimationState* Animation::GetState(std::string_view name) {
    Entry* entry = Find(name);
    return entry ? &entry->state : nullptr;
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* state = GetState(name)) return *state;
    throw MissingReferenceError("AnimationState", std::string(name), false);
}

bool Animation::Play() {
    return clip && Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    Entry* played = Find(name);
    if (!played) return false;
    for (Entry& entry : entries_) {
        if (&entry == played) continue;
        entry.state.enabled = false;
        entry.state.weight = 0.0f;
        entry.fadeRate = 0.0f;
    }
    // Playing a clip that is already running lets it continue from its current time; only a
    // stopped one starts at 0.
    if (!played->state.enabled) played->state.time = 0.0f;
    played->state.enabled = true;
    played->state.weight = 1.0f;
    played->fadeTarget = 1.0f;
    played->fadeRate = 0.0f;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    Entry* target = Find(name);
    if (!target) return;
    // Written as a negation so that NaN, as well as zero and negative lengths, switches at once
    // instead of reaching the division.
    if (!(fadeLength > 0.0f)) {
        Play(name);
        return;
    }
    for (Entry& entry : entries_) {
        if (!entry.state.enabled) continue;
        entry.fadeTarget = &entry == target ? 1.0f : 0.0f;
        // The rate is weight per second: a 0.5 s fade gives 2, so a 0.1 s frame moves a weight by
        // 0.2. A clip that starts at weight 0.5 therefore reaches 0 in half the fade length.
        entry.fadeRate = 1.0f / fadeLength;
    }
    // A target already playing keeps its time and weight and fades up from there.
    if (!target->state.enabled) {
        target->state.enabled = true;
        target->state.time = 0.0f;
        target->state.weight = 0.0f;
    }
    target->fadeTarget = 1.0f;
    target->fadeRate = 1.0f / fadeLength;
}

// The weights stay as they are, which is harmless because both Play and CrossFade set the weight
// when they start a stopped clip.
void Animation::Stop() {
    for (Entry& entry : entries_) {
        entry.state.enabled = false;
        entry.state.time = 0.0f;
        entry.fadeRate = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (Entry* entry = Find(name)) {
        entry->state.enabled = false;
        entry->state.time = 0.0f;
        entry->fadeRate = 0.0f;
    }
}

void Animation::Rewind(std::string_view name) {
    // Only the time changes: a playing clip goes on from the start and a stopped one stays
    // stopped.
    if (Entry* entry = Find(name)) entry->state.time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) {
    const Entry* entry = Find(name);
    return entry && entry->state.enabled;
}

bool Animation::isPlaying() {
    EnsureBound();
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state.enabled; });
}

// The state's own mode comes first, then the component's, and the clip's loop flag decides only
// when both are Default.
WrapMode Animation::ModeOf(const Entry& entry) const {
    WrapMode mode = entry.state.wrapMode == WrapMode::Default ? wrapMode : entry.state.wrapMode;
    if (mode == WrapMode::Default) mode = entry.state.clip->loop ? WrapMode::Loop : WrapMode::Once;
    return mode;
}

void Animation::Fade(Entry& entry, float dt) {
    if (entry.fadeRate <= 0.0f) return;
    AnimationState& s = entry.state;
    const float step = entry.fadeRate * dt;
    // The min and max stop the weight exactly on the target, which is what lets the comparison
    // below detect the end of the fade.
    s.weight = s.weight < entry.fadeTarget ? std::min(entry.fadeTarget, s.weight + step)
                                           : std::max(entry.fadeTarget, s.weight - step);
    if (s.weight != entry.fadeTarget) return;
    entry.fadeRate = 0.0f;
    // A clip faded out fully is stopped and rewound, so its next start is from the beginning.
    if (s.weight <= 0.0f) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

// Returns false once a clip in Once mode has run out, at its length when playing forward or at 0
// in reverse. In other modes the time grows without limit and SampleTime folds it back.
bool Animation::MoveOn(Entry& entry, float dt) {
    AnimationState& s = entry.state;
    s.time += dt * s.speed;
    if (ModeOf(entry) != WrapMode::Once) return true;
    return s.speed >= 0.0f ? s.time < entry.sampler.length() : s.time > 0.0f;
}

float Animation::SampleTime(const Entry& entry) const {
    const float length = entry.sampler.length();
    const float t = entry.state.time;
    // An empty clip would otherwise divide by zero below.
    if (!(length > 0.0f)) return 0.0f;
    switch (ModeOf(entry)) {
        case WrapMode::Loop:
            // With length 2, time 5 samples 1, and time -0.5 samples 1.5 because floor rounds
            // down, so reverse play loops as well.
            return t - std::floor(t / length) * length;
        case WrapMode::PingPong: {
            const float period = 2.0f * length;
            const float p = t - std::floor(t / period) * period;
            // With length 2 the period is 4: time 5 gives 1 on the way out, and time 7 gives p =
            // 3, which folds back to 1.
            return p <= length ? p : period - p;
        }
        default:
            // Once and ClampForever hold the nearest end; ClampForever stays enabled and keeps
            // applying its last frame.
            return std::clamp(t, 0.0f, length);
    }
}

void Animation::Advance(float deltaTime, float) {
    bool any = false;
    for (Entry& entry : entries_) {
        if (!entry.state.enabled) continue;
        Fade(entry, deltaTime);
        // Fade may just have stopped this entry, so it is tested again.
        if (!entry.state.enabled) continue;
        any = true;
        if (!MoveOn(entry, deltaTime)) {
            // A clip played once ends on its last frame, sampled this once more.
            entry.state.time = entry.state.speed >= 0.0f ? entry.sampler.length() : 0.0f;
            entry.ending = true;
        }
    }
    // With nothing playing the pose is not applied, which leaves the transforms free for other
    // code to move.
    if (!any) return;
    pose_.Begin();
    for (Entry& entry : entries_)
        if (entry.state.enabled) entry.sampler.Sample(SampleTime(entry), entry.state.weight, pose_);
    pose_.Apply();
    // Finished clips are stopped only after the pose is applied; stopping them in the first loop
    // would lose their final frame.
    for (Entry& entry : entries_) {
        if (!entry.ending) continue;
        entry.ending = false;
        entry.state.enabled = false;
        entry.state.time = 0.0f;
        entry.fadeRate = 0.0f;
    }
}

}  // namespace cd
