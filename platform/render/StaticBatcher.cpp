/*
 * Merges the non-transparent meshes below an object into one mesh per group, leaving fewer
 * renderers to draw. Combine walks the enabled renderers once, sorts each by a key into a Batch,
 * has Append add its geometry in this object's space, and switches the renderer off. A second pass
 * then gives each batch a child object of its own. The passes must stay apart: batch renderers
 * appear only after the walk, so they are never merged themselves.
 */
#include "platform/render/StaticBatcher.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(StaticBatcher) {
    type.Field("cellSize", &StaticBatcher::cellSize)
        .Op("batchCount", &StaticBatcher::batchCount)
        .Op("mergedCount", &StaticBatcher::mergedCount)
        .Op("Combine", &StaticBatcher::Combine);
}

namespace {

using BatchKey = std::tuple<Material*, int, bool, bool, long, long>;

struct Batch {
    std::shared_ptr<Material> material;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

// Appends `part` drawn with `toBatch` (its matrix into the batch's space) to `into`.
void Append(Mesh& into, const Mesh& part, const glm::mat4& toBatch) {
    // Indices in `part` count from zero, so each is raised by the vertices already in `into`; read
    // this before the loop adds more.
    const int base = static_cast<int>(into.vertices.size());
    // The inverse transpose keeps normals at right angles to a stretched surface: scaling x by 2
    // takes (1, 1, 0) to (0.5, 1, 0), which is then brought back to unit length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toBatch)));
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(glm::vec3(toBatch * glm::vec4(part.vertices[i], 1.0f)));
        // Missing normals and coordinates get a filler, so every vertex adds exactly one entry to
        // each of the three lists.
        const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        const float length = glm::length(n);
        into.normals.push_back(length > 1e-6f ? n / length : glm::vec3(0, 1, 0));
        into.uv.push_back(i < part.uv.size() ? part.uv[i] : glm::vec2(0.0f));
    }
    // A mirroring scale turns the triangles inside out: put their corners back in order.
    const bool mirrored = glm::determinant(glm::mat3(toBatch)) < 0.0f;
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        into.triangles.push_back(base + part.triangles[t]);
        into.triangles.push_back(base + part.triangles[t + (mirrored ? 2 : 1)]);
        into.triangles.push_back(base + part.triangles[t + (mirrored ? 1 : 2)]);
    }
}

}  // namespace

void StaticBatcher::Start() {
    Combine();
}

void StaticBatcher::Combine() {
    if (combined_) return;
    // Set before the work starts, so Start does nothing when Combine was already called by hand.
    combined_ = true;
    const float cell = cellSize > 0.0f ? cellSize : 64.0f;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    std::map<BatchKey, Batch> batches;
    for (const Ref<MeshRenderer>& ref : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        MeshRenderer* renderer = ref.get();
        if (!renderer || !renderer->enabled()) continue;
        const Mesh* mesh = renderer->mesh();
        const std::shared_ptr<Material>& material = renderer->sharedMaterial;
        if (!mesh || mesh->triangles.empty() || !material || material->transparent()) continue;
        const glm::mat4& world = renderer->transform().localToWorldMatrix();
        const glm::vec3 centre = glm::vec3(world * glm::vec4(mesh->boundsCenter(), 1.0f));
        // The floor keeps squares equal across zero: with 64 metre cells a centre at x = -10 falls
        // in square -1 and one at 10 in square 0, where truncation would put both in 0. A part
        // goes whole into the square of its centre, so it may reach over the edge.
        const BatchKey key{material.get(),
                           renderer->gameObject().layer(),
                           renderer->castShadows,
                           renderer->receiveShadows,
                           std::lround(std::floor(centre.x / cell)),
                           std::lround(std::floor(centre.z / cell))};
        Batch& batch = batches[key];
        // No material yet means operator[] has just made this batch; later parts share the key and
        // so the same settings.
        if (!batch.material) {
            batch.material = material;
            batch.layer = renderer->gameObject().layer();
            batch.castShadows = renderer->castShadows;
            batch.receiveShadows = renderer->receiveShadows;
        }
        Append(*batch.mesh, *mesh, toLocal * world);
        renderer->SetEnabled(false);
        ++merged_;
    }
    for (auto& [key, batch] : batches) {
        batch.mesh->MarkChanged();
        GameObject& object = GameObject::Create("Batch " + batch.material->name);
        object.transform().SetParent(&transform(), false);
        object.SetLayer(batch.layer);
        object.AddComponent<MeshFilter>().SetMesh(batch.mesh);
        MeshRenderer& drawn = object.AddComponent<MeshRenderer>();
        drawn.SetSharedMaterial(batch.material);
        drawn.castShadows = batch.castShadows;
        drawn.receiveShadows = batch.receiveShadows;
        batches_.emplace_back(object);
    }
}

}  // namespace cd
