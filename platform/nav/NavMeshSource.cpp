/*
 * Exposes the component's fields by name and packs them, with the object's placement, into the
 * plain record the bake works on.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(NavMeshSource) {
    type.Field("shape", &NavMeshSource::shape)
        .Field("center", &NavMeshSource::center)
        .Field("size", &NavMeshSource::size)
        .Field("vertices", &NavMeshSource::vertices)
        .Field("indices", &NavMeshSource::indices)
        .Field("area", &NavMeshSource::area);
}

NavMeshBuildSource NavMeshSource::ToBuildSource() const {
    NavMeshBuildSource source;
    source.shape = shape;
    source.transform = transform().localToWorldMatrix();
    source.center = center;
    source.size = size;
    source.vertices = vertices;
    source.indices = indices;
    source.area = area;
    // The rasterizer puts this path into its error text, which tells the user which object to
    // correct.
    source.name = gameObject().Path();
    return source;
}

}  // namespace cd
