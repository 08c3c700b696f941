/*
 * Connects a renderer to its material, to the mesh of the filter on its object, and to the list of
 * enabled renderers. The mesh is asked of the filter on each call, so a change there shows without
 * notice to the renderer. OnEnable and OnDisable keep the list current.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/EnabledRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

struct MeshRendererSlot {
    static int32_t& Of(MeshRenderer& renderer) { return renderer.slot_; }
};

namespace {

EnabledRegistry<MeshRenderer>& Registry() {
    static EnabledRegistry<MeshRenderer> registry(&MeshRendererSlot::Of);
    return registry;
}

}  // namespace

CD_REFLECT(MeshRenderer) {
    type.Base<Renderer>().Field("material", &MeshRenderer::sharedMaterial);
}

Material& MeshRenderer::material() {
    // Copies on the first call only; later calls return the same copy until SetSharedMaterial
    // clears the flag. "CarPaint" becomes "CarPaint (Instance)", while an unnamed material stays
    // unnamed.
    if (!ownsMaterial_ || !sharedMaterial) {
        auto own =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        if (!own->name.empty()) own->name += " (Instance)";
        sharedMaterial = std::move(own);
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial = std::move(material);
    ownsMaterial_ = false;
}

MeshFilter* MeshRenderer::filter() const {
    // While the cached reference gives null the lookup is repeated, so a filter added later is
    // still found.
    if (MeshFilter* found = filter_.get()) return found;
    if (IsDestroyed()) return nullptr;
    filter_ = gameObject().GetComponent<MeshFilter>();
    return filter_.get();
}

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
    MeshFilter* meshFilter = filter();
    return meshFilter ? meshFilter->sharedMesh() : nullptr;
}

// The pointer is borrowed for immediate use; hold sharedMesh() instead to keep the mesh across a
// SetMesh or RebuildMesh.
const Mesh* MeshRenderer::mesh() const {
    MeshFilter* meshFilter = filter();
    if (!meshFilter) return nullptr;
    // Primitive meshes live for the whole run and a built custom one as long as its filter.
    return meshFilter->sharedMesh().get();
}

void MeshRenderer::GetLocalBounds(glm::vec3& center, glm::vec3& size) const {
    if (const Mesh* shape = mesh()) {
        center = shape->boundsCenter();
        size = shape->boundsSize();
        return;
    }
    Renderer::GetLocalBounds(center, size);
}

// This is the live list, so enabling or disabling a renderer while looping over it changes it
// underfoot.
const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return Registry().items();
}

void MeshRenderer::OnEnable() {
    Registry().Add(*this);
}
void MeshRenderer::OnDisable() {
    Registry().Remove(*this);
}

}  // namespace cd
