#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Color.h"

namespace cd {

class Material;
class Texture;

// What the lit shader needs from one material for one draw, read without allocating; the
// texture pointers belong to the material. Car paint is drawn only where its properties are set,
// so an ordinary material leaves both effects off:
// - "_PearlescentColor": tints the body towards that colour where the surface turns away from
//   the eye, as strongly as the colour's alpha.
// - "_Decal": a texture over the mesh's own texture coordinates, tiled "_DecalUVScale" times
//   (unset or 0: once; the texture's own scale and offset apply on top). Its alpha, or its
//   brightness when no texel is see-through, lays "_DecalColor" (white when unset, its alpha as
//   strength) over the body.
struct MaterialDrawParams {
    glm::vec4 color{1.0f};  // "_Color"
    Color emission = Color::black();
    bool unlit = false;
    Texture* mainTexture = nullptr;
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // scale x, y, offset x, y

    bool pearlescent = false;
    glm::vec4 pearlescentColor{0.0f};

    Texture* decal = nullptr;  // null: no decal
    Color decalColor = Color::white();
    glm::vec4 decalUvTransform{1.0f, 1.0f, 0.0f, 0.0f};

    // The parameters of `material`; null draws plain white.
    static MaterialDrawParams Of(const Material* material);
};

}  // namespace cd
