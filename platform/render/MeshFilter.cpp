/*
 * Chooses the mesh to draw and builds custom ones lazily. A mesh set in code wins, then a built-in
 * primitive, then one made from the lists. That last result is cached, so later edits to the lists
 * show only after RebuildMesh.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/PrimitiveMeshes.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

[[maybe_unused]] const bool primitiveNames = [] {
    // "Box" is a second name for Cube, so either spelling selects the same primitive.
    EnumNames<PrimitiveType>::Register({{"Cube", PrimitiveType::Cube},
                                        {"Sphere", PrimitiveType::Sphere},
                                        {"Capsule", PrimitiveType::Capsule},
                                        {"Cylinder", PrimitiveType::Cylinder},
                                        {"Plane", PrimitiveType::Plane},
                                        {"Quad", PrimitiveType::Quad},
                                        {"Custom", PrimitiveType::Custom},
                                        {"Box", PrimitiveType::Cube}});
    return true;
}();

}  // namespace

CD_REFLECT(MeshFilter) {
    type.Field("primitive", &MeshFilter::primitive)
        .Field("vertices", &MeshFilter::vertices)
        .Field("normals", &MeshFilter::normals)
        .Field("uv", &MeshFilter::uv)
        .Field("triangles", &MeshFilter::triangles)
        .Op("RebuildMesh", &MeshFilter::RebuildMesh);
}

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    if (assigned_) return assigned_;
    if (primitive != PrimitiveType::Custom) return PrimitiveMeshes::Get(primitive);
    if (!builtValid_) {
        // Set before the outcome is known, so a failed build is cached as well: later calls return
        // null without validating or logging again.
        builtValid_ = true;
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = vertices;
        mesh->normals = normals;
        mesh->uv = uv;
        mesh->triangles = triangles;
        if (std::string error = mesh->Validate(); !error.empty()) {
            if (!failed_) {
                const std::string where = IsDestroyed() ? std::string("a mesh filter") : gameObject().Path();
                Log::Error("MeshFilter on " + where + ": " + error + "; it draws nothing");
            }
            failed_ = true;
            built_ = nullptr;
            return nullptr;
        }
        if (mesh->normals.empty()) mesh->RecalculateNormals();
        // A new Mesh has zero-size bounds, so they must be computed before it is shared as const.
        mesh->MarkChanged();
        built_ = std::move(mesh);
    }
    return built_;
}

// The cached custom mesh is left alone, so passing null later returns to it without a rebuild.
void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
    assigned_ = std::move(mesh);
}

// Only drops the cache; the next sharedMesh call builds, and may log a failure once more.
void MeshFilter::RebuildMesh() {
    builtValid_ = false;
    failed_ = false;
    built_ = nullptr;
}

}  // namespace cd
