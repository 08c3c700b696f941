#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace cd {

// Vertices made on the CPU each frame (lines, particles, blob shadows): filled with Add, sent
// with Draw. The CPU list keeps its capacity, so a steady frame does not allocate.
class GlStreamBuffer {
  public:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec2 uv;
    };

    GlStreamBuffer();
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    void Clear() { vertices_.clear(); }
    void Add(const glm::vec3& position, const glm::vec4& color, const glm::vec2& uv) {
        vertices_.push_back({position, color, uv});
    }
    // Two triangles a, b, c and a, c, d.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    bool empty() const { return vertices_.empty(); }
    // Uploads the vertices and draws them as triangles; returns whether a draw call was made.
    bool Draw();

  private:
    GLuint vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace cd
