#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Camera.h"

namespace cd {

class Material;
class Mesh;
class MeshRenderer;
class Transform;

// Walks the scene into a RenderFrame: the enabled cameras from the lowest depth to the highest,
// each taking the enabled mesh renderers, lines and particle systems it draws (culling mask,
// layer cull distances, view frustum, the quality level's draw distance); the sun and its shadow
// casters, or blob shadows at low quality; the sky, ambient light and fog. A backend then draws
// it. Once its lists have grown to the scene, a frame allocates nothing.
//
// Each camera's aspect is set from its part of the screen, as the engine does. Orthographic
// cameras (maps) keep their full far clip distance and take no fog.
class SceneRenderer {
  public:
    // Builds the frame for a screen of `width` × `height` pixels.
    const RenderFrame& Build(int width, int height);
    // Builds, then draws with `backend`; stats() tells what it took.
    void Render(RenderBackend& backend, int width, int height);

    const RenderFrame& frame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

  private:
    struct Item {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        const Material* material;
        const Transform* root;
        glm::mat4 model;
        Renderer::WorldBox box;
        float radius;
        int layer;
        bool castShadows;
        bool receiveShadows;
    };
    struct BlobSource {
        const Transform* root;
        glm::vec3 low, high;
    };

    void CollectItems();
    void ChooseSun();
    const Camera* ShadowCamera() const;
    void AddPass(Camera& camera, bool shadowCamera);
    void AddShadowMap(const Camera& camera);
    void AddBlobs(CameraPass& pass, const Camera::Frustum& frustum);

    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<BlobSource> blobSources_;
    float sunShadowStrength_ = 0.0f;
    bool sunCastsShadows_ = false;
    bool sunSoft_ = false;
    RenderFrame frame_;
    RenderStats stats_;
};

}  // namespace cd
