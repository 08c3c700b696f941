/*
 * Covers creating, changing and finding objects, with the current World holding the object list. A
 * change is recorded on the object first and only then passed to the World, which therefore sees
 * the new state. Name and tag searches walk the World's list in order, skipping destroyed and
 * inactive objects.
 */
#include "platform/runtime/GameObject.h"

#include <stdexcept>

#include "platform/runtime/World.h"

namespace cd {

GameObject& GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    // An empty tag goes back to the default, so tag_ is not left empty.
    tag_ = tag.empty() ? "Untagged" : std::move(tag);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    // Setting the value it already has returns here, without a walk by the World.
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    World::Current().PropagateActive(*this);
}

std::string GameObject::Path() const {
    std::string path;
    // Builds from the leaf upwards by prepending: "/Leaf", then "/Child/Leaf", then
    // "/Root/Child/Leaf".
    for (const Transform* walk = transform_; walk; walk = walk->parent()) path = "/" + walk->name() + path;
    return path;
}

Component& GameObject::Attach(std::shared_ptr<Component> component, uint8_t hooks) {
    if (IsDestroyed()) throw MissingReferenceError("GameObject", name_, true);
    if (!component) throw std::invalid_argument("Attach of an empty component");
    // The owner and hooks must be set before OnComponentAttached, which gets a component that is
    // already in components_.
    component->gameObject_ = this;
    component->hooks_ = hooks;
    // Taken before the move below empties the shared pointer.
    Component& attached = *component;
    components_.push_back(std::move(component));
    World::Current().OnComponentAttached(*this, attached);
    return attached;
}

void GameObject::OnParentChanged() {
    if (Transform* parent = transform_->parent()) {
        // Objects follow their parent's scene.
        const int scene = parent->gameObject().sceneHandle_;
        // Visits the whole subtree with its own stack, so a deep hierarchy does not deepen the
        // call stack. An object left without a parent skips this and keeps its scene handle.
        std::vector<Transform*> stack{transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().sceneHandle_ = scene;
            for (Transform* child : t->children()) stack.push_back(child);
        }
    }
    World::Current().PropagateActive(*this);
}

Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    World& world = World::Current();
    if (nameOrPath.find('/') != std::string_view::npos) {
        // Text with a '/' is tried only as a path; an inactive match gives an empty Ref, with no
        // second try by name.
        GameObject* found = world.FindByPath(nameOrPath);
        return found && found->activeInHierarchy() ? Ref<GameObject>(*found) : Ref<GameObject>();
    }
    for (auto& object : world.objects())
        if (!object->IsDestroyed() && object->activeInHierarchy() && object->name() == nameOrPath)
            return Ref<GameObject>(*object);
    return Ref<GameObject>();
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    for (auto& object : World::Current().objects())
        if (!object->IsDestroyed() && object->activeInHierarchy() && object->CompareTag(tag))
            return Ref<GameObject>(*object);
    return Ref<GameObject>();
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> found;
    for (auto& object : World::Current().objects())
        if (!object->IsDestroyed() && object->activeInHierarchy() && object->CompareTag(tag))
            found.emplace_back(*object);
    return found;
}

}  // namespace cd
