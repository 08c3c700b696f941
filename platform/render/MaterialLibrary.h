#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace cd {

class World;

// The world's shared materials by name: every scene reference to one name gets the same material.
class MaterialLibrary {
  public:
    explicit MaterialLibrary(World& world);

    // The material of that name, made with the default properties on first use.
    std::shared_ptr<Material> Get(std::string_view name);
    std::shared_ptr<Material> Find(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace cd
