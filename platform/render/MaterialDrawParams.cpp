#include "platform/render/MaterialDrawParams.h"

#include <cmath>

#include "platform/render/Material.h"

namespace cd {

MaterialDrawParams MaterialDrawParams::Of(const Material* material) {
    MaterialDrawParams p;
    if (!material) return p;
    const Material& m = *material;
    p.color = {m.color.r, m.color.g, m.color.b, m.color.a};
    p.emission = m.emission();
    p.unlit = m.shader == MaterialShader::Unlit;
    p.mainTexture = m.mainTexture.get();
    p.uvTransform = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                     m.mainTextureOffset.y};

    if (m.HasProperty(Material::kPearlescentColor)) {
        const Color c = m.GetColor(Material::kPearlescentColor);
        p.pearlescent = c.a > 0.0f;
        p.pearlescentColor = {c.r, c.g, c.b, c.a};
    }

    // GetTexture hands back a shared_ptr copy; only the pointer is kept, the material owns it.
    if (const auto decal = m.GetTexture(Material::kDecal)) {
        p.decal = decal.get();
        if (m.HasProperty(Material::kDecalColor)) p.decalColor = m.GetColor(Material::kDecalColor);
        float tiles = m.GetFloat(Material::kDecalUVScale);
        // Unset reads as 0, which would stretch one texel over the whole body.
        if (tiles == 0.0f || !std::isfinite(tiles)) tiles = 1.0f;
        const glm::vec2 scale = m.GetTextureScale(Material::kDecal) * tiles;
        const glm::vec2 offset = m.GetTextureOffset(Material::kDecal);
        p.decalUvTransform = {scale.x, scale.y, offset.x, offset.y};
        if (p.decalColor.a <= 0.0f) p.decal = nullptr;
    }
    return p;
}

}  // namespace cd
