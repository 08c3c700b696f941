#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Something attached to a GameObject. The life-cycle hooks are declared here so that the
// runtime's own components and the game's behaviours share one calling path; game classes derive
// from MonoBehaviour and override what they need.
class Component : public Object {
  public:
    // Throws MissingReferenceError once the component is destroyed.
    GameObject& gameObject() const;
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;

    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Behaviours can be switched off; other components are always on.
    virtual bool IsEnabledSelf() const { return true; }

    // Life-cycle hooks, called by the runtime.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}

  private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;  // the owning object; valid while this component is not destroyed
    uint8_t hooks_ = 0;
    bool awoken_ = false;
    bool on_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    int32_t slots_[3] = {-1, -1, -1};  // positions in the world's update lists
    int32_t bucketSlot_ = -1;          // position in the world's index by type
};

}  // namespace cd
