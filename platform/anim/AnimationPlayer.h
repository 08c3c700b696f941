#pragma once

#include <cstdint>

namespace cd {

class AnimationSystem;

// What the animation system steps once a frame: animators, clip players and timelines.
class AnimationPlayer {
  public:
    virtual ~AnimationPlayer() = default;
    // `deltaTime` is this frame's game time, `unscaledDeltaTime` its real time (capped alike).
    virtual void Advance(float deltaTime, float unscaledDeltaTime) = 0;

  private:
    friend class AnimationSystem;
    int32_t slot_ = -1;      // place in the system's list, -1 when not in it
    bool timeline_ = false;  // which of its lists
};

}  // namespace cd
