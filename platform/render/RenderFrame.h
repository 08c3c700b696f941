#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/BlobShadow.h"
#include "platform/render/CameraPass.h"
#include "platform/render/MeshDraw.h"
#include "platform/render/QualityPreset.h"
#include "platform/render/ShadowPass.h"
#include "platform/runtime/Color.h"

namespace cd {

class LineRenderer;
class ParticleSystem;

// Everything one frame draws, as the scene walk found it: the camera passes in depth order and
// the lists their ranges point into. Pointers into the scene are good for this frame only. The
// lists keep their capacity from frame to frame, so a steady scene builds without allocating.
struct RenderFrame {
    int width = 0;
    int height = 0;
    QualityPreset quality;
    bool hasSun = false;
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  // towards the sun
    Color sunColor = Color::black();           // colour × intensity
    Color skyColor, skyHorizonColor, groundColor;
    Color ambientLight;
    Color fogColor;
    ShadowPass shadow;

    std::vector<CameraPass> passes;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    std::vector<MeshDraw> shadowCasters;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    std::vector<BlobShadow> blobs;

    void Clear() {
        passes.clear();
        opaque.clear();
        transparent.clear();
        shadowCasters.clear();
        lines.clear();
        particles.clear();
        blobs.clear();
        shadow = ShadowPass{};
        hasSun = false;
    }
};

}  // namespace cd
