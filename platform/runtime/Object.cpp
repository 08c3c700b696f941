/*
 * Numbers objects and passes destroy and keep-on-load requests to the current World, which carries
 * them out.
 */
#include "platform/runtime/Object.h"

#include <atomic>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

void Object::Destroy(Object& target, float delay) {
    if (target.IsDestroyed()) return;
    // The World receives a shared pointer, so the target must already be owned by one; otherwise
    // shared_from_this throws.
    World::Current().ScheduleDestroy(target.shared_from_this(), delay);
}

void Object::Destroy(const std::shared_ptr<Object>& target, float delay) {
    if (target) Destroy(*target, delay);
}

void Object::DontDestroyOnLoad(Object& target) {
    GameObject* go = dynamic_cast<GameObject*>(&target);
    if (!go) {
        // A component stands for its whole game object; other kinds of target are ignored.
        if (auto* component = dynamic_cast<Component*>(&target)) go = &component->gameObject();
    }
    if (go) World::Current().MarkDontDestroyOnLoad(*go);
}

}  // namespace cd
