/*
 * Checks and measures triangle lists, and keeps the id and version that tell meshes and their
 * revisions apart. The lists are public and edited directly, so the bounds go stale until
 * MarkChanged recomputes them and raises the version. Validate only reports a problem, and normals
 * are derived only when RecalculateNormals is called.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace cd {

namespace {

uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy takes a fresh id and its version starts at 1 again, so caches treat it as a separate
// mesh. Bounds are copied as they stand, not recomputed.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      triangles(other.triangles),
      id_(NextMeshId()),
      boundsCenter_(other.boundsCenter_),
      boundsSize_(other.boundsSize_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    triangles = other.triangles;
    // Assignment keeps this mesh's id, so the raised version is the sign that its contents were
    // replaced.
    MarkChanged();
    return *this;
}

std::string Mesh::Validate() const {
    if (triangles.size() % 3 != 0)
        return "triangles has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    for (size_t i = 0; i < triangles.size(); ++i) {
        const int index = triangles[i];
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            return "triangle index " + std::to_string(index) + " (item " + std::to_string(i) +
                   ") is outside the " + std::to_string(vertices.size()) + " vertices";
    }
    if (!normals.empty() && normals.size() != vertices.size())
        return "normals has " + std::to_string(normals.size()) + " entries for " +
               std::to_string(vertices.size()) + " vertices";
    if (!uv.empty() && uv.size() != vertices.size())
        return "uv has " + std::to_string(uv.size()) + " entries for " + std::to_string(vertices.size()) +
               " vertices";
    return {};
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                   c = static_cast<size_t>(triangles[i + 2]);
        // A negative index became huge in the cast to size_t, so this one test skips it too.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised: larger triangles weigh more.
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (auto& n : normals) {
        const float length = glm::length(n);
        // A vertex with no triangles, or only zero-area ones, has a sum near zero; it points up
        // instead of dividing by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCenter_ = boundsSize_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const auto& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    boundsCenter_ = (low + high) * 0.5f;
    boundsSize_ = high - low;
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

// The three indices must already exist in vertices. With a (0,0,0), b (0,1,0), c (1,0,0) the cross
// product is (0,0,-1); for a facing of (0,0,1) the dot product is -1, so b and c swap.
void Mesh::AddTriangle(int a, int b, int c, const glm::vec3& facing) {
    const glm::vec3 face = glm::cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                                      vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
    if (glm::dot(face, facing) < 0.0f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
}

}  // namespace cd
