#pragma once

#include <memory>

#include "platform/anim/AnimationClip.h"

namespace cd {

// One clip of a 1D blend: it has full weight when the blend parameter is at its threshold.
struct ChildMotion {
    std::shared_ptr<AnimationClip> motion;
    float threshold = 0.0f;
};

}  // namespace cd
