/*
 * Keeps one set of GL buffers per mesh and hands out the entry needed to draw it. Get uploads on a
 * miss or a version change and stamps the entry with the frame; Sweep later compares those stamps
 * to decide what to free. All calls need the GL context current, the destructor included.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <vector>

#include "platform/render/Mesh.h"

namespace cd {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, entry] : entries_) Free(entry);
}

// Resetting the entry zeroes the names, so a second Free does nothing and Get would upload afresh.
void GlMeshCache::Free(Entry& entry) {
    if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
    if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
    entry = Entry{};
}

// The reference stays valid while other meshes are added, but not after Sweep erases this entry.
const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh, uint64_t frame) {
    Entry& entry = entries_[mesh.id()];
    if (!entry.vao || entry.version != mesh.version()) Upload(mesh, entry);
    entry.lastUsed = frame;
    return entry;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    if (!entry.vao) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    // Interleaved: position, normal, uv.
    std::vector<float> vertices;
    vertices.reserve(mesh.vertices.size() * 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3 p = mesh.vertices[i];
        // Missing normals point up and missing uvs are zero, so each vertex still fills its eight
        // floats.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    std::vector<GLuint> indices(mesh.triangles.begin(), mesh.triangles.end());
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The VAO records this binding, so it must be bound first and stay bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(indices.size());
    entry.version = mesh.version();
}

void GlMeshCache::Sweep(uint64_t frame, uint64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Strictly greater: with frames = 600, an entry last used at 100 survives frame 700 and
        // goes at 701.
        if (frame - it->second.lastUsed > frames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cd
