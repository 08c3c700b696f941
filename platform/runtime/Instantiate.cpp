#include "platform/runtime/Instantiate.h"

#include <optional>
#include <vector>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

struct CopiedComponent {
    const Component* source;
    Component* copy;
    const TypeInfo* type;
};

// The original's objects, parents before children, each with its parent's place in the list.
// Listed before anything is made, so a copy placed inside the original is not copied again.
std::vector<std::pair<const GameObject*, int>> ListTree(const GameObject& root) {
    std::vector<std::pair<const GameObject*, int>> tree{{&root, -1}};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i].first->transform().children())
            tree.emplace_back(&child->gameObject(), static_cast<int>(i));
    return tree;
}

// Makes the object and its components; their fields are copied once every copy exists.
GameObject& CopyObject(const GameObject& source, Transform* parent, RefRemap& remap,
                       std::vector<CopiedComponent>& components) {
    GameObject& copy = World::Current().CreateObject(source.name());
    copy.SetTag(source.tag());
    copy.SetLayer(source.layer());
    copy.SetActive(source.activeSelf());
    Transform& transform = copy.transform();
    if (parent) transform.SetParent(parent, false);
    transform.SetLocalPosition(source.transform().localPosition());
    transform.SetLocalRotation(source.transform().localRotation());
    transform.SetLocalScale(source.transform().localScale());
    remap[&source] = &copy;
    remap[&source.transform()] = &transform;

    const auto& sourceComponents = source.components();
    for (size_t i = 1; i < sourceComponents.size(); ++i) {  // [0] is the Transform
        const Component& component = *sourceComponents[i];
        if (component.IsDestroyed()) continue;
        const TypeInfo* type = Reflection::Find(typeid(component));
        if (!type || !type->create) {
            Log::Warning("Instantiate: " + Reflection::NameOf(component) + " on '" + source.Path() +
                         "' is not a registered component type, so the copy goes without it");
            continue;
        }
        Component& made = copy.Attach(type->create(), type->hooks);
        remap[&component] = &made;
        components.push_back({&component, &made, type});
    }
    return copy;
}

// Every registered field, each level of the type through its own view of the component.
void CopyFields(const CopiedComponent& copied, const RefRemap& remap) {
    for (const TypeInfo* level = copied.type; level; level = level->Base()) {
        const void* from = level->cast(const_cast<Component*>(copied.source));
        void* to = level->cast(copied.copy);
        if (!from || !to) continue;
        for (const FieldInfo& field : level->fields) {
            field.copy(from, to);
            if (field.remap) field.remap(to, remap);
        }
    }
    if (auto* behaviour = dynamic_cast<const Behaviour*>(copied.source))
        static_cast<Behaviour*>(copied.copy)->SetEnabled(behaviour->enabled());
}

GameObject& Copy(const GameObject& original, Transform* parent, const std::optional<Pose>& pose, bool live) {
    if (original.IsDestroyed()) throw MissingReferenceError("GameObject", "original", true);
    if (parent && parent->IsDestroyed()) throw MissingReferenceError("Transform", "parent", true);
    World& world = World::Current();
    // The copy is held in a scope of its parent's scene, so it wakes only once it is whole.
    World::BuildScope scope(world, parent ? parent->gameObject().sceneHandle() : world.creationScene());
    RefRemap remap;
    std::vector<CopiedComponent> components;
    const auto tree = ListTree(original);
    std::vector<GameObject*> copies;
    copies.reserve(tree.size());
    for (const auto& [source, parentIndex] : tree)
        copies.push_back(&CopyObject(
            *source, parentIndex < 0 ? parent : &copies[static_cast<size_t>(parentIndex)]->transform(), remap,
            components));
    GameObject& root = *copies.front();
    if (pose) {
        root.transform().SetPositionAndRotation(pose->position, pose->rotation);
    } else if (!parent && live) {
        // A clone of a child, made a root, stays where the original is in the world.
        root.transform().SetPositionAndRotation(original.transform().position(),
                                                original.transform().rotation());
    }
    for (const CopiedComponent& copied : components) CopyFields(copied, remap);
    scope.Commit();
    return root;
}

}  // namespace

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    return Copy(prefab.root(), parent, std::nullopt, false);
}

GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Copy(prefab.root(), parent, Pose{position, rotation}, false);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return Copy(original, parent, std::nullopt, true);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Copy(original, parent, Pose{position, rotation}, true);
}

}  // namespace cd
