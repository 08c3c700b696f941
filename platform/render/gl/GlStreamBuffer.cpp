/*
 * Collects triangles in a CPU list and streams them through one vertex buffer. The caller clears
 * the list, adds vertices in threes or as quads, and calls Draw with its shader program and
 * blending already set, since Draw touches neither. Draw also leaves the list filled, so without a
 * Clear the same vertices are drawn again.
 */
#include "platform/render/gl/GlStreamBuffer.h"

#include <cstddef>

namespace cd {

GlStreamBuffer::GlStreamBuffer() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment. The locations match kColorVertex:
    // 0 position, 1 colour, 2 UV.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlStreamBuffer::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

bool GlStreamBuffer::Draw() {
    if (vertices_.empty()) return false;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // A fresh store each time it must grow; otherwise the old one is orphaned and refilled.
    if (bytes > capacity_) capacity_ = bytes * 2;
    // Passing null gives the buffer new storage, so the GPU can finish reading the previous data.
    // A need of 1000 bytes sets the capacity to 2000, which then serves until a list exceeds it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    return true;
}

}  // namespace cd
