#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/FontAtlas.h"
#include "platform/render/UIMeshBuilder.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"

namespace cd {

class UIDrawList;

// Draws the game's UI over the 3D scene with OpenGL: the draw list becomes one vertex stream
// (UIMeshBuilder), sent once, drawn in as many calls as there are changes of sprite texture.
// Sprites are the world's named textures (TextureLibrary); text comes from the DejaVu faces in one
// distance-field atlas. Without a font file, texts are left out after one log line. Needs a
// current GL 3.3 context; throws std::runtime_error when its shader cannot be built.
class GlUiRenderer {
  public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    void Draw(const UIDrawList& list, glm::ivec2 screenSize);
    int drawCalls() const { return drawCalls_; }
    FontAtlas& atlas() { return atlas_; }

  private:
    void UploadAtlas();

    std::unique_ptr<GlProgram> program_;
    GLint screen_ = -1;
    GLuint vao_ = 0, buffer_ = 0, fontTexture_ = 0;
    size_t capacity_ = 0;
    uint32_t uploadedVersion_ = 0;
    FontAtlas atlas_;
    UIMeshBuilder mesh_;
    GlTextureCache textures_;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace cd
