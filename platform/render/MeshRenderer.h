#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Ref.h"

namespace cd {

class MeshFilter;

// Draws its object's MeshFilter with a material (field "material" in scene files). Without a
// material it draws plain white; without a filter it draws nothing. Its bounds are the mesh's.
class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: on first use a copy of the shared one (or a new one) is made
    // and used from then on, so changing it changes only this renderer, as in the engine.
    Material& material();
    // Shares `material` again (ends a copy made by material()).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The mesh drawn, or null.
    const Mesh* mesh() const;
    std::shared_ptr<const Mesh> sharedMesh() const;
    void GetLocalBounds(glm::vec3& center, glm::vec3& size) const override;

    // Mesh renderers enabled on active objects, for the renderer's walk (in no fixed order).
    static const std::vector<MeshRenderer*>& enabledRenderers();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct MeshRendererSlot;
    MeshFilter* filter() const;

    mutable Ref<MeshFilter> filter_;
    bool ownsMaterial_ = false;
    int32_t slot_ = -1;
};

}  // namespace cd
