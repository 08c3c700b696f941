/*
 * Keeps one shared texture per name: Get adds a missing one, Find returns null instead, and the
 * map's own reference keeps each texture alive as long as the library.
 */
#include "platform/render/TextureLibrary.h"

#include "platform/runtime/World.h"

namespace cd {

TextureLibrary::TextureLibrary(World&) {}

std::shared_ptr<Texture> TextureLibrary::Get(std::string_view name) {
    if (auto found = textures_.find(name); found != textures_.end()) return found->second;
    auto texture = std::make_shared<Texture>(std::string(name));
    textures_.emplace(std::string(name), texture);
    return texture;
}

std::shared_ptr<Texture> TextureLibrary::Find(std::string_view name) const {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
}

}  // namespace cd
