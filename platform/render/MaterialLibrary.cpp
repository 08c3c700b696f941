/*
 * Makes a shared material the first time a name is asked for and hands out that same pointer
 * afterwards.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/runtime/World.h"

namespace cd {

MaterialLibrary::MaterialLibrary(World&) {}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    if (auto found = materials_.find(name); found != materials_.end()) return found->second;
    auto material = std::make_shared<Material>(std::string(name));
    materials_.emplace(std::string(name), material);
    return material;
}

// Unlike Get, an unknown name yields null and adds nothing to the map.
std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto found = materials_.find(name);
    return found == materials_.end() ? nullptr : found->second;
}

}  // namespace cd
