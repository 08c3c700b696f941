#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace cd {

class World;

// The world's named textures: every reference to one name shares one texture. Pixels are loaded
// by the renderer when it first draws one, so a headless run never reads image files.
class TextureLibrary {
  public:
    explicit TextureLibrary(World& world);

    // The texture of that name, made (without pixels yet) on first use.
    std::shared_ptr<Texture> Get(std::string_view name);
    std::shared_ptr<Texture> Find(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace cd
