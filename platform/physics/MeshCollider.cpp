/*
 * Builds Bullet's triangle mesh shape from the reflected vertex and index lists. MakeShape checks
 * the lists, bakes the scale into a copy and hands Bullet pointers into that copy, which the
 * collider keeps as long as the shape needs it. SetMesh replaces the lists and marks the shape as
 * out of date.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/physics/BulletMath.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(MeshCollider) {
    type.Base<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // ShapeChanged compares this with the version last built, so the next step sees the difference
    // and rebuilds. Writing to the two lists directly does not raise it.
    ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale, std::string& error) {
    // No mesh yet is no error: there is simply nothing to collide with.
    if (indices.empty() && vertices.empty()) return nullptr;
    // Zero indices would pass the remainder test, so a mesh with vertices but no indices is caught
    // by the first half.
    if (indices.empty() || indices.size() % 3 != 0) {
        error = "needs indices three to a triangle, got " + std::to_string(indices.size());
        return nullptr;
    }
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || indices[i] >= count) {
            error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
                    std::to_string(count) + " vertices";
            return nullptr;
        }
    }
    // The old shape may still point at the old arrays until it is replaced, so build new ones.
    std::vector<float> scaled;
    scaled.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices)
        for (int axis = 0; axis < 3; ++axis) scaled.push_back(v[axis] * scale[axis]);
    std::vector<int> triangles = indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = count;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaled.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto mesh = std::make_unique<btTriangleIndexVertexArray>();
    mesh->addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // Moving a vector hands over its buffer, so the pointers stored in `part` still lead to the
    // same numbers.
    meshVertices_ = std::move(scaled);
    meshIndices_ = std::move(triangles);
    mesh_ = std::move(mesh);
    return shape;
}

}  // namespace cd
