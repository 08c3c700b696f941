#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/WrapMode.h"

namespace cd {

// One clip of a legacy Animation and how it plays. Game code may change time, speed, weight and
// wrapMode at any time.
class AnimationState {
  public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0.0f;  // seconds since it started, not wrapped
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
};

}  // namespace cd
