/*
 * Turns a UI draw list into one vertex buffer and draws it over the window's framebuffer. The
 * constructor prepares the program, vertex layout and font atlas; each Draw rebuilds the mesh,
 * refreshes the atlas texture if needed, uploads the vertices and issues the calls in mesh order,
 * so later ones cover earlier ones. Depth test, culling, scissor and stencil are left off
 * afterwards, and 3D code has to enable what it needs.
 */
#include "platform/render/gl/GlUiRenderer.h"

#include <cstddef>
#include <string>

#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/UIDrawList.h"

namespace cd {

namespace {

// Sprites not drawn for this many frames give their GPU copy back.
constexpr uint64_t kSpriteKeepFrames = 600;

}  // namespace

GlUiRenderer::GlUiRenderer()
    : program_(std::make_unique<GlProgram>("ui", GlShaderSources::kUiVertex, GlShaderSources::kUiFragment)) {
    screen_ = program_->Uniform("uScreen");
    program_->Use();
    // Samplers take texture unit numbers, not texture names. The program remembers them, so they
    // are set once and must match the units used in Draw.
    glUniform1i(program_->Uniform("uImage"), 0);
    glUniform1i(program_->Uniform("uFont"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    using Vertex = UIMeshBuilder::Vertex;
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // Locations follow kUiVertex, where colour is 2 and the text flag 3, unlike the order in
    // GlStreamBuffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, text)));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Only level 0 is ever uploaded, so the minifying filter must not ask for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    for (FontAtlas::Face face : {FontAtlas::Face::Regular, FontAtlas::Face::Bold}) {
        std::string error;
        if (!atlas_.Load(face, FontAtlas::DefaultFile(face), error))
            Log::Warning("ui: " + error +
                         (face == FontAtlas::Face::Regular ? "; labels use the bold face if there is one"
                                                           : "; bold labels use the regular face"));
    }
    if (!atlas_.usable()) Log::Warning("ui: no font could be loaded; the UI is drawn without its texts");
    // Done even when no font was loaded, because the fragment shader samples the atlas for images
    // as well.
    UploadAtlas();
}

GlUiRenderer::~GlUiRenderer() {
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlUiRenderer::UploadAtlas() {
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    uploadedVersion_ = atlas_.version();
}

void GlUiRenderer::Draw(const UIDrawList& list, glm::ivec2 screenSize) {
    drawCalls_ = 0;
    // Counts calls to Draw, including those that return early, and serves as the clock for the
    // sprite cache.
    ++frame_;
    mesh_.Build(list, atlas_.usable() ? &atlas_ : nullptr);
    if (mesh_.vertices().empty() || screenSize.x <= 0 || screenSize.y <= 0) return;
    // Checked after Build, so that an atlas change made while the mesh was built reaches the GPU
    // before the text is drawn.
    if (atlas_.version() != uploadedVersion_) UploadAtlas();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque window stays opaque: alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    program_->Use();
    glUniform2f(screen_, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = mesh_.vertices().size() * sizeof(UIMeshBuilder::Vertex);
    // A fresh store each time it must grow; otherwise the old one is orphaned and refilled.
    if (bytes > capacity_) capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh_.vertices().data());

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Unit 0 has to be active before the loop, since the cache may bind a texture while uploading
    // and would otherwise displace the font on unit 1.
    glActiveTexture(GL_TEXTURE0);
    World* world = World::CurrentOrNull();
    for (const UIMeshBuilder::Draw& draw : mesh_.draws()) {
        Texture* sprite = nullptr;
        // Without a name or a world the sprite stays null, and the cache's white texture lets the
        // vertex colour through unchanged.
        if (!draw.sprite.empty() && world) sprite = world->Service<TextureLibrary>().Get(draw.sprite).get();
        glBindTexture(GL_TEXTURE_2D, textures_.Get(sprite, frame_));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glUseProgram(0);
    // A sprite last drawn in frame 600 survives the sweep at 1200, where its age is exactly 600,
    // and goes at 1800.
    if (frame_ % kSpriteKeepFrames == 0) textures_.Sweep(frame_, kSpriteKeepFrames);
}

}  // namespace cd
