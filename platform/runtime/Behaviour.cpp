/*
 * Keeps a component's on/off flag and has the current world refresh the component when it changes.
 */
#include "platform/runtime/Behaviour.h"

#include "platform/runtime/World.h"

namespace cd {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (IsDestroyed()) return;
    World::Current().RefreshComponentState(*this);
}

}  // namespace cd
