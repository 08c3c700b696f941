/*
 * Samples an animation clip into a pose, channel by channel. Binding looks up each channel's
 * target in the pose once and keeps it, with a remembered key, in lists parallel to the clip's
 * channels. Sampling moves each remembered key to the frame's time, interpolates there and adds
 * the weighted value. The targets belong to the pose given at binding, so sampling needs that same
 * pose.
 */
#include "platform/anim/ClipSampler.h"

#include <algorithm>

namespace cd {

namespace {

bool Usable(const AnimationChannel& channel) {
    const size_t keys = channel.property == AnimationChannel::Property::Rotation ? channel.rotations.size()
                                                                                 : channel.vectors.size();
    return !channel.times.empty() && keys >= channel.times.size();
}

}  // namespace

void ClipSampler::Bind(std::shared_ptr<const AnimationClip> clip, AnimationPose& pose) {
    clip_ = std::move(clip);
    targets_.clear();
    keys_.clear();
    unbound_ = 0;
    length_ = 0.0f;
    if (!clip_) return;
    float lastKey = 0.0f;
    for (const AnimationChannel& channel : clip_->channels) {
        // A channel that fails still gets an entry, -1, so that targets_ and keys_ keep the clip's
        // channel indices.
        int target = Usable(channel) ? pose.Bind(channel.nodePath, channel.property) : -1;
        if (target < 0) ++unbound_;
        targets_.push_back(target);
        keys_.push_back(0);
        if (!channel.times.empty()) lastKey = std::max(lastKey, channel.times.back());
    }
    length_ = clip_->length > 0.0f ? clip_->length : lastKey;
}

// Gives the last key at or before the time, or key 0 when the time lies before the first. The walk
// back serves loops and jumps. The channel needs at least one key, which Usable checks at binding.
size_t ClipSampler::KeyAt(size_t channel, float time) {
    // Frames move on a little at a time: walk from the last key rather than search the whole list.
    const std::vector<float>& times = clip_->channels[channel].times;
    size_t k = std::min<size_t>(keys_[channel], times.size() - 1);
    while (k + 1 < times.size() && times[k + 1] <= time) ++k;
    while (k > 0 && times[k] > time) --k;
    keys_[channel] = static_cast<uint32_t>(k);
    return k;
}

void ClipSampler::Sample(float time, float weight, AnimationPose& pose) {
    if (!clip_ || !(weight > 0.0f)) return;
    time = std::clamp(time, 0.0f, length_);
    for (size_t c = 0; c < targets_.size(); ++c) {
        const int target = targets_[c];
        if (target < 0) continue;
        const AnimationChannel& channel = clip_->channels[c];
        const size_t k = KeyAt(c, time);
        const bool between = k + 1 < channel.times.size() && time > channel.times[k] &&
                             channel.interpolation == AnimationChannel::Interpolation::Linear;
        float f = 0.0f;
        // KeyAt leaves the next key later than the time, so the divisor is above zero even with
        // duplicate key times. Keys at 1 s and 3 s give f = 0.25 at 1.5 s.
        if (between) f = (time - channel.times[k]) / (channel.times[k + 1] - channel.times[k]);
        if (channel.property == AnimationChannel::Property::Rotation) {
            const glm::quat value = between ? glm::slerp(channel.rotations[k], channel.rotations[k + 1], f)
                                            : channel.rotations[k];
            pose.AddRotation(target, value, weight);
        } else {
            const glm::vec3 value =
                between ? glm::mix(channel.vectors[k], channel.vectors[k + 1], f) : channel.vectors[k];
            pose.AddVector(target, value, weight);
        }
    }
}

}  // namespace cd
