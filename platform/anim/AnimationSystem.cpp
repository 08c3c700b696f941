/*
 * Steps the registered players once a frame from a world hook, the timelines' list before the
 * other. Each player remembers its place in its list, so Remove needs no search. While a step
 * runs, removal only leaves a null behind, and the lists are closed up when the step ends.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/runtime/Log.h"

namespace cd {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    hook_ = world_.AddHook(FramePhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() {
    world_.RemoveHook(hook_);
    // Players may outlive the system; without a slot they count as unlisted and can be added to
    // another one.
    for (auto* list : {&timelines_, &players_})
        for (AnimationPlayer* player : *list)
            if (player) player->slot_ = -1;
}

void AnimationSystem::Add(AnimationPlayer& player, Order order) {
    if (player.slot_ >= 0) return;
    auto& list = ListOf(order);
    player.slot_ = static_cast<int32_t>(list.size());
    player.timeline_ = order == Order::Timeline;
    list.push_back(&player);
}

void AnimationSystem::Remove(AnimationPlayer& player) {
    if (player.slot_ < 0) return;
    auto& list = player.timeline_ ? timelines_ : players_;
    const size_t slot = static_cast<size_t>(player.slot_);
    player.slot_ = -1;
    if (slot >= list.size() || list[slot] != &player) return;
    // Erasing now would shift the entries under the loop in StepList and make it skip a player.
    list[slot] = nullptr;
    if (stepping_ > 0)
        holes_ = true;
    else
        Compact(list);
}

void AnimationSystem::Compact(std::vector<AnimationPlayer*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = static_cast<int32_t>(i);
}

void AnimationSystem::Step() {
    const TimeState& time = world_.time();
    const float dt = static_cast<float>(time.deltaTime);
    // Real time is capped like game time, so a long stall does not make unscaled players leap
    // ahead.
    const float unscaled = static_cast<float>(std::min(time.unscaledDeltaTime, time.maximumDeltaTime));
    ++stepping_;
    StepList(timelines_, dt, unscaled);
    // The size of this list is read only now, so a player that a timeline has just added here
    // already runs this frame.
    StepList(players_, dt, unscaled);
    if (--stepping_ == 0 && holes_) {
        holes_ = false;
        Compact(timelines_);
        Compact(players_);
    }
}

void AnimationSystem::StepList(std::vector<AnimationPlayer*>& list, float dt, float unscaledDt) {
    // Players switched on during the step start next frame.
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        // Read by index each time, because an Add during the step can reallocate the list.
        AnimationPlayer* player = list[i];
        if (!player) continue;
        // One player's exception is logged and the rest still step.
        try {
            player->Advance(dt, unscaledDt);
        } catch (const std::exception& error) {
            Log::Error(std::string("Animation step failed: ") + error.what());
        }
    }
}

size_t AnimationSystem::playerCount() const {
    return static_cast<size_t>(
        std::count_if(timelines_.begin(), timelines_.end(), [](auto* p) { return p; }) +
        std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

}  // namespace cd
