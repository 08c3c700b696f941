#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPose.h"

namespace cd {

// One clip bound to a pose: the target of each channel, found once, and the key each channel was
// last sampled at, so that a frame's sample starts its key search there.
class ClipSampler {
  public:
    // Binds every channel; channels whose node is missing are skipped when sampling.
    void Bind(std::shared_ptr<const AnimationClip> clip, AnimationPose& pose);
    // Adds the clip at `time` seconds (clamped to the clip) with `weight` into the pose.
    void Sample(float time, float weight, AnimationPose& pose);

    const AnimationClip* clip() const { return clip_.get(); }
    // The clip's length; a clip that names none lasts until its last key.
    float length() const { return length_; }
    // Channels that found no node when bound.
    int unboundChannels() const { return unbound_; }

  private:
    size_t KeyAt(size_t channel, float time);

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<int> targets_;
    std::vector<uint32_t> keys_;
    float length_ = 0.0f;
    int unbound_ = 0;
};

}  // namespace cd
