#pragma once

#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/runtime/World.h"

namespace cd {

// Steps the world's animation once a frame, after Update and the timed routines and before
// LateUpdate: timelines first (they may switch objects on and drive nodes), then animators and
// clip players in the order they were switched on. Players join while enabled and active.
class AnimationSystem {
  public:
    enum class Order { Timeline, Player };

    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(AnimationPlayer& player, Order order);
    void Remove(AnimationPlayer& player);
    void Step();
    size_t playerCount() const;

  private:
    void StepList(std::vector<AnimationPlayer*>& list, float dt, float unscaledDt);
    static void Compact(std::vector<AnimationPlayer*>& list);
    std::vector<AnimationPlayer*>& ListOf(Order order) {
        return order == Order::Timeline ? timelines_ : players_;
    }

    World& world_;
    World::HookId hook_ = 0;
    std::vector<AnimationPlayer*> timelines_;
    std::vector<AnimationPlayer*> players_;
    int stepping_ = 0;
    bool holes_ = false;  // players removed while stepping leave a null until the step ends
};

}  // namespace cd
