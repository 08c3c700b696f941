#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace cd {

// Triangles for drawing: positions, normals and texture coordinates per vertex, and `triangles`,
// three vertex indices to a triangle. As in the engine, a triangle faces the side from which its
// corners run clockwise (in these left-handed axes, along cross(b - a, c - a)). Meshes are shared
// (primitives by every filter that uses them); the GPU copy follows `version`.
class Mesh {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;  // one per vertex, or empty: RecalculateNormals makes them
    std::vector<glm::vec2> uv;       // one per vertex, or empty: all (0, 0)
    std::vector<int> triangles;

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // Unique for the life of the process; GPU caches key on it.
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    glm::vec3 boundsCenter() const { return boundsCenter_; }
    glm::vec3 boundsSize() const { return boundsSize_; }

    // What is wrong with the lists (index out of range, a count not a multiple of three, normals
    // or uv of the wrong length), or an empty text.
    std::string Validate() const;
    // Smooth normals from the triangles around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Call after changing the lists: recomputes the bounds and tells the GPU copy to follow.
    void MarkChanged();

    // Adds a triangle, turning it round if needed so that it faces along `facing`.
    void AddTriangle(int a, int b, int c, const glm::vec3& facing);

  private:
    uint64_t id_;
    uint32_t version_ = 1;
    glm::vec3 boundsCenter_{0.0f};
    glm::vec3 boundsSize_{0.0f};
};

}  // namespace cd
