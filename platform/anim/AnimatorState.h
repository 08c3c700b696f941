#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ChildMotion.h"

namespace cd {

// A state plays one clip (`motion`) or, when `blendTree` has children, a 1D blend of them by the
// float parameter `blendParameter` (idle, walk, run by speed). The children of a blend keep one
// normalized time, so their steps stay in phase. A state loops when its clip loops (for a blend,
// its first child's).
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;
    std::string blendParameter;
    std::vector<ChildMotion> blendTree;
    float speed = 1.0f;
};

}  // namespace cd
