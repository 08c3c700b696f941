#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cd {

class GameObject;

// A template object hierarchy that Instantiate copies. Its objects are never activated and
// belong to no scene; the first one is the root.
class Prefab {
  public:
    Prefab(std::string name, std::vector<std::shared_ptr<GameObject>> objects)
        : name_(std::move(name)), objects_(std::move(objects)) {}

    const std::string& name() const { return name_; }
    GameObject& root() const { return *objects_.front(); }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

  private:
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> objects_;
};

}  // namespace cd
