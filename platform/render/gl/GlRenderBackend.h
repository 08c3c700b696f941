#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSceneTarget.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlStreamBuffer.h"
#include "platform/render/gl/GlTextureCache.h"

namespace cd {

// Draws a RenderFrame with OpenGL 3.3 core: the sun's shadow map first, then each camera pass
// (clear or sky, opaque meshes, blob shadows, lines, see-through meshes, particles) into the
// window, through a multisampled target when the quality level asks for it. Needs a current
// GL 3.3 context; throws std::runtime_error when its shaders cannot be built.
class GlRenderBackend : public RenderBackend {
  public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    void Render(const RenderFrame& frame, RenderStats& stats) override;

  private:
    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, shadowMatrix, uvTransform, mainTex, shadowMap, color,
            emission, unlit, sunDirection, sunColor, ambientSky, ambientGround, eye, fogColor, fog, shadow,
            decal, decalUvTransform, pearlescent, decalColor, paint;
    };
    struct SkyUniforms {
        GLint inverseViewProjection, skyColor, horizonColor, groundColor, sunDirection, sunColor;
    };
    struct ColorUniforms {
        GLint viewProjection, shape, additive, eye, fogColor, fog;
    };

    void DrawShadowMap(const RenderFrame& frame, RenderStats& stats);
    void DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawSky(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawMeshes(const RenderFrame& frame, const CameraPass& pass, const std::vector<MeshDraw>& draws,
                    CameraPass::Range range, RenderStats& stats);
    void UseColorProgram(const RenderFrame& frame, const CameraPass& pass, float shape, bool additive);
    void DrawBlobs(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawLines(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawParticles(const RenderFrame& frame, const CameraPass& pass, bool additive, RenderStats& stats);

    std::unique_ptr<GlProgram> lit_, shadow_, sky_, color_;
    LitUniforms litUniforms_{};
    SkyUniforms skyUniforms_{};
    ColorUniforms colorUniforms_{};
    GLint shadowLightModel_ = -1;
    GLuint emptyVao_ = 0;
    GlMeshCache meshes_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlShadowMap> shadowMap_;
    std::unique_ptr<GlSceneTarget> sceneTarget_;
    std::unique_ptr<GlStreamBuffer> stream_;
    std::vector<glm::vec3> points_;
    uint64_t frameNumber_ = 0;
};

}  // namespace cd
