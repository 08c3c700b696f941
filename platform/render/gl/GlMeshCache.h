#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/render/gl/GlApi.h"

namespace cd {

class Mesh;

// GPU copies of meshes, keyed by mesh id and refreshed when a mesh's version changes. Copies not
// drawn for a while are freed (a mesh that is gone is never drawn again).
class GlMeshCache {
  public:
    struct Entry {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of `mesh`, uploaded now if it is new or changed.
    const Entry& Get(const Mesh& mesh, uint64_t frame);
    // Frees the copies not used in the last `frames` frames.
    void Sweep(uint64_t frame, uint64_t frames);
    size_t size() const { return entries_.size(); }

  private:
    static void Free(Entry& entry);
    void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace cd
