#include "platform/mobile/AdsSdk.h"

#include <utility>

#include "platform/runtime/World.h"

namespace cd {

namespace {

// Posted actions run at this frame's async point if it is still to come; an action that finds
// itself in the frame it was posted in goes round once more.
void PostAfterFrame(World& world, int64_t frame, std::function<void()> action) {
    world.Post([&world, frame, action = std::move(action)]() mutable {
        if (world.time().frameCount <= frame)
            PostAfterFrame(world, frame, std::move(action));
        else
            action();
    });
}

}  // namespace

void AdsSdk::RunInNextFrame(std::function<void()> action) {
    World& world = World::Current();
    PostAfterFrame(world, world.time().frameCount, std::move(action));
}

}  // namespace cd
