#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/ComponentHooks.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace cd {

class Scene;

// An object in a scene: a name, a tag, a layer, an active flag, a Transform and components.
class GameObject : public Object {
  public:
    // Creates an object in the world's active scene. Use Create rather than the constructor.
    static GameObject& Create(std::string name = "GameObject");

    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    int sceneHandle() const { return sceneHandle_; }
    // "/Root/Child/Leaf": the names from the scene root down to this object.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), HooksOf<T>());
        return ref;
    }
    // Attaches a component made elsewhere (scene files, clones). `hooks` as HooksOf<T>.
    Component& Attach(std::shared_ptr<Component> component, uint8_t hooks);

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& component : components_)
            if (auto* cast = dynamic_cast<T*>(component.get()); cast && !component->IsDestroyed())
                return Ref<T>(*cast);
        return Ref<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& component : components_)
            if (auto* cast = dynamic_cast<T*>(component.get()); cast && !component->IsDestroyed())
                found.emplace_back(*cast);
        return found;
    }
    // Looks at this object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return Ref<T>();
        if (auto found = GetComponent<T>()) return found;
        for (Transform* child : transform_->children())
            if (auto found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return Ref<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (Transform* walk = transform_; walk; walk = walk->parent())
            if (auto found = walk->gameObject().GetComponent<T>()) return found;
        return Ref<T>();
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name, or by path from a scene root when the name contains '/'.
    static Ref<GameObject> Find(std::string_view nameOrPath);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Transform;
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        auto own = GetComponents<T>();
        found.insert(found.end(), own.begin(), own.end());
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }
    void OnParentChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the world activates the object
    int sceneHandle_ = -1;
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject().template GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().template GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return gameObject().template GetComponentInParent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return gameObject().template GetComponents<T>();
}

}  // namespace cd
