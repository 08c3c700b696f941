/*
 * Reaches the owning object's data from a component; the transform, name and tag calls go through
 * gameObject(), so they share its check and its exception.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Reflection.h"

namespace cd {

GameObject& Component::gameObject() const {
    // Also covers a component not yet attached, whose pointer is still null.
    if (IsDestroyed() || !gameObject_) throw MissingReferenceError(Reflection::NameOf(*this), "", true);
    return *gameObject_;
}

Transform& Component::transform() const {
    return gameObject().transform();
}
const std::string& Component::name() const {
    return gameObject().name();
}
const std::string& Component::tag() const {
    return gameObject().tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject().CompareTag(tag);
}

// Does not go through gameObject(), so it does not throw after destruction.
bool Component::isActiveAndEnabled() const {
    return on_;
}

}  // namespace cd
