/*
 * Turns the inline JSON of a scene file into a TimelineAsset and prints a short text for one.
 * Codec::Read goes down the tree: it hands each track to ReadTrack, which hands clips to ReadClip
 * and signals to ReadSignal. Each level refuses unknown keys before it reads its fields, and a
 * FieldError from any depth ends the whole read.
 */
#include "platform/anim/TimelineAssetCodec.h"

#include "platform/anim/AnimationClipCodec.h"
#include "platform/anim/JsonFields.h"
#include "platform/runtime/EnumNames.h"

namespace cd {

namespace {

using jsonfields::Expect;
using jsonfields::List;
using jsonfields::OnlyKeys;
using jsonfields::Optional;

// The value is never used: initialising it at program start is what registers the enum names.
[[maybe_unused]] const bool enumNames = [] {
    using T = TimelineTrackType;
    EnumNames<T>::Register(
        {{"Animation", T::Animation}, {"Activation", T::Activation}, {"Signal", T::Signal}});
    using P = ActivationPostPlayback;
    EnumNames<P>::Register({{"Revert", P::Revert},
                            {"Active", P::Active},
                            {"Inactive", P::Inactive},
                            {"LeaveAsIs", P::LeaveAsIs}});
    return true;
}();

TimelineClip ReadClip(const nlohmann::json& j, TimelineTrackType type, RefResolver& r) {
    Expect(j, "a clip object");
    OnlyKeys(j, {"clip", "start", "duration", "clipIn", "speed"}, "a timeline clip");
    TimelineClip clip;
    Optional(j, "clip", clip.clip, r);
    Optional(j, "start", clip.start, r);
    Optional(j, "duration", clip.duration, r);
    Optional(j, "clipIn", clip.clipIn, r);
    Optional(j, "speed", clip.speed, r);
    if (type == TimelineTrackType::Animation && !clip.clip)
        throw FieldError("an animation track's clip needs a clip");
    // Duration() counts here, so a clip may leave out its duration: 6 s of animation with clipIn 2
    // at speed 2 gives (6 - 2) / 2 = 2 s. The negated test also refuses NaN.
    if (!(clip.Duration() > 0.0)) throw FieldError("a clip needs a duration");
    return clip;
}

TimelineSignal ReadSignal(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a signal object");
    OnlyKeys(j, {"time", "target", "component", "operation", "arguments"}, "a signal");
    TimelineSignal signal;
    Optional(j, "time", signal.time, r);
    Optional(j, "target", signal.target, r);
    Optional(j, "component", signal.component, r);
    Optional(j, "operation", signal.operation, r);
    Optional(j, "arguments", signal.arguments, r);
    if (signal.operation.empty()) throw FieldError("a signal needs an operation");
    return signal;
}

TimelineTrack ReadTrack(const nlohmann::json& j, RefResolver& r) {
    Expect(j, "a track object");
    OnlyKeys(j, {"name", "type", "target", "clips", "signals", "postPlayback"}, "a track");
    TimelineTrack track;
    Optional(j, "name", track.name, r);
    Optional(j, "type", track.type, r);
    Optional(j, "target", track.target, r);
    Optional(j, "postPlayback", track.postPlayback, r);
    // ReadClip needs the track's type, so "type" has to be read before the clips, wherever it
    // stands in the JSON.
    List(j, "clips", track.clips, [&](const nlohmann::json& c) { return ReadClip(c, track.type, r); });
    List(j, "signals", track.signals, [&](const nlohmann::json& s) { return ReadSignal(s, r); });
    return track;
}

}  // namespace

void Codec<std::shared_ptr<TimelineAsset>>::Read(const nlohmann::json& j, std::shared_ptr<TimelineAsset>& out,
                                                 RefResolver& r) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    Expect(j, "a timeline object");
    OnlyKeys(j, {"name", "duration", "tracks"}, "a timeline");
    // Filled as a local and handed over last, so a throw on the way leaves `out` as it was.
    auto timeline = std::make_shared<TimelineAsset>();
    Optional(j, "name", timeline->name, r);
    Optional(j, "duration", timeline->duration, r);
    List(j, "tracks", timeline->tracks, [&](const nlohmann::json& t) { return ReadTrack(t, r); });
    out = std::move(timeline);
}

std::string Codec<std::shared_ptr<TimelineAsset>>::Print(const std::shared_ptr<TimelineAsset>& timeline) {
    if (!timeline) return "none";
    // A timeline named "Intro" with three tracks prints as "Intro (3 tracks)", an unnamed one as
    // "timeline (3 tracks)".
    return (timeline->name.empty() ? std::string("timeline") : timeline->name) + " (" +
           std::to_string(timeline->tracks.size()) + " tracks)";
}

}  // namespace cd
