#pragma once

#include <memory>
#include <string_view>

namespace cd {

class GameObject;
class Prefab;

// Turns a written reference into an object: "/Root/Child" (a path from a scene root) or "#id"
// (an object's id within a scene file). Scene files and the console each have their own.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    // Throws FieldError when nothing answers to the reference.
    virtual GameObject& ResolveObject(std::string_view reference) = 0;
    virtual std::shared_ptr<Prefab> ResolvePrefab(std::string_view name) = 0;
};

}  // namespace cd
