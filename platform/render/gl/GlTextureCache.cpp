/*
 * Maps texture ids to GL textures that are uploaded on demand. Get stamps the entry with the
 * frame, loads missing pixels and calls Upload when the version has changed; Sweep later drops
 * entries whose stamp is too old. Frame numbers must not run backwards, because ages are unsigned
 * differences. An upload binds to whichever texture unit is active, so callers choose the unit
 * before calling Get.
 */
#include "platform/render/gl/GlTextureCache.h"

#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/runtime/Log.h"

namespace cd {

GlTextureCache::GlTextureCache() {
    // Multiplying by white changes nothing, so shaders need no separate case for untextured
    // surfaces.
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [id, entry] : entries_)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(Texture* texture, uint64_t frame) {
    bool seeThrough = false;
    return Get(texture, frame, seeThrough);
}

GLuint GlTextureCache::Get(Texture* texture, uint64_t frame, bool& seeThrough) {
    seeThrough = false;
    if (!texture) return white_;
    Entry& entry = entries_[texture->id()];
    entry.lastUsed = frame;
    // A failed load is not tried again on each draw, yet pixels given to the texture later are
    // still picked up.
    if (entry.failed && !texture->hasPixels()) return white_;
    if (!texture->hasPixels()) {
        std::string error;
        if (!texture->Load(Texture::DefaultFolders(), error)) {
            Log::Warning("render: " + error + "; it draws white");
            entry.failed = true;
            return white_;
        }
    }
    // A new entry has no GL name, so it is uploaded even if the texture's version equals the
    // entry's initial 0.
    if (!entry.texture || entry.version != texture->version()) Upload(*texture, entry);
    seeThrough = entry.seeThrough;
    return entry.texture;
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) {
    if (!entry.texture) glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // The default filter expects mipmaps; without them the texture would be incomplete and
        // sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    entry.version = texture.version();
    entry.seeThrough = false;
    const std::vector<uint8_t>& rgba = texture.pixels();
    // Alpha is scanned once per upload and the answer kept, so Get does not have to walk the
    // pixels on each draw.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] < 255) {
            entry.seeThrough = true;
            break;
        }
}

void GlTextureCache::Sweep(uint64_t frame, uint64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With frames at 600, an entry last used in frame 100 survives frame 700 and goes in frame
        // 701.
        if (frame - it->second.lastUsed > frames) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cd
