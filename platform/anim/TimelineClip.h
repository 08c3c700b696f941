#pragma once

#include <memory>

#include "platform/anim/AnimationClip.h"

namespace cd {

// A stretch of a track: from `start` for `duration` seconds of timeline time (0: the clip's own
// length at its speed). On an animation track it plays `clip` from `clipIn` seconds into it,
// looping if the clip loops and the stretch is longer; on an activation track only the stretch
// counts.
struct TimelineClip {
    std::shared_ptr<AnimationClip> clip;
    double start = 0.0;
    double duration = 0.0;
    double clipIn = 0.0;
    float speed = 1.0f;

    double Duration() const {
        if (duration > 0.0 || !clip || !(speed > 0.0f)) return duration;
        return (static_cast<double>(clip->length) - clipIn) / speed;
    }
    double End() const { return start + Duration(); }
};

}  // namespace cd
