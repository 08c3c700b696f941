#pragma once

#include <memory>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;
class Prefab;

// Puts a copy of a prefab file under this object when it wakes, so that several scenes share one
// generated hierarchy (the city) instead of each holding its own copy of it:
//
//   { "type": "PrefabInstance", "fields": { "prefab": "City.json" } }
//
// The copy is built once; waking again (after a deactivation) keeps it.
class PrefabInstance : public MonoBehaviour {
  public:
    std::shared_ptr<Prefab> prefab;

    // The copy, empty until the object has woken (or when no prefab is set).
    Ref<GameObject> instance() const { return instance_; }

    void Awake() override;

  private:
    Ref<GameObject> instance_;
};

}  // namespace cd
