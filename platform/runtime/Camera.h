#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/CameraClearFlags.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Ref.h"

namespace cd {

// A camera looking along its object's forward (+Z) axis, perspective or orthographic. Headless it
// draws nothing, but it still decides what is in view, so visibility works without a GPU.
//
// Enabled cameras draw from the lowest `depth` to the highest, each into its `rect` of the screen
// (0..1 across and up), so a minimap camera with a higher depth and a small rect draws over the
// main view. A renderer is drawn by a camera when its layer is in `cullingMask`, its bounds are in
// the view and it is no farther than its layer's cull distance.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspect = 16.0f / 9.0f;  // width over height; the player sets it from the camera's rect
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
    LayerMask cullingMask{-1};
    // Per layer: how far away things on it are still drawn. 0 (or no entry) means the far clip
    // plane; a distance beyond the far plane changes nothing.
    std::vector<float> layerCullDistances;
    // Cull by straight-line distance instead of distance along the view axis.
    bool layerCullSpherical = false;

    // The six planes of the view (normals pointing in, as x, y, z and offset), for testing many
    // boxes against one view.
    struct Frustum {
        glm::vec4 planes[6];
        bool Intersects(const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
                        const glm::vec3& halfZ) const;
    };
    Frustum ViewFrustum() const;

    // Whether a box, given by its centre and three half-edge vectors in world space, is at least
    // partly inside the view. Boxes near a corner of the view may count as inside.
    bool SeesBox(const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
                 const glm::vec3& halfZ) const;
    // The distance up to which things on `layer` are drawn.
    float CullDistance(int layer) const;
    // Whether something on `layer` with these world bounds is drawn: layer in the mask, within the
    // layer's cull distance (measured to the nearest point of the box's bounding sphere) and in view.
    bool Draws(int layer, const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
               const glm::vec3& halfZ) const;
    // The same against a frustum made by ViewFrustum() for this camera's current pose.
    bool Draws(const Frustum& frustum, int layer, const glm::vec3& center, const glm::vec3& halfX,
               const glm::vec3& halfY, const glm::vec3& halfZ) const;

    // World to view space, the view looking down -Z as OpenGL expects (the engine's +Z forward is
    // mirrored here, so screen left and right stay as the camera sees them).
    glm::mat4 worldToCameraMatrix() const;
    // View to clip space for the current aspect, near and far planes; `farPlane` overrides the far
    // clip when positive (quality settings shorten the draw distance).
    glm::mat4 projectionMatrix(float farPlane = 0.0f) const;

    // The cameras that are enabled on active objects, in the order they came on.
    static std::vector<Ref<Camera>> allCameras();
    static const std::vector<Camera*>& enabledCameras();
    // The enabled cameras from the lowest depth to the highest; equal depths keep the order they
    // came on. Fills `out` (cleared first) without allocating once it has grown to the count.
    static void InDepthOrder(std::vector<Camera*>& out);
    // The first enabled camera tagged "MainCamera", else empty.
    static Ref<Camera> main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cd
