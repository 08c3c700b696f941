#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/gl/GlApi.h"

namespace cd {

class Texture;

// GPU copies of textures by texture id. A texture without pixels is loaded (built-in pattern or
// PNG file) the first time it is drawn; one that cannot be found draws white, with one warning.
class GlTextureCache {
  public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to bind for `texture` (white for none).
    GLuint Get(Texture* texture, uint64_t frame);
    // The same; `seeThrough` tells whether any texel of it is less than fully opaque.
    GLuint Get(Texture* texture, uint64_t frame, bool& seeThrough);
    GLuint white() const { return white_; }
    void Sweep(uint64_t frame, uint64_t frames);

  private:
    struct Entry {
        GLuint texture = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
        bool failed = false;
        bool seeThrough = false;
    };
    void Upload(const Texture& texture, Entry& entry);

    GLuint white_ = 0;
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace cd
