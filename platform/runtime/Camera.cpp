/*
 * Decides what a camera sees and builds the matrices it draws with. Cameras add themselves to one
 * shared list when enabled and leave it when disabled; the static queries read that list. Draws
 * tests a box against the layer mask, then the layer's cull distance, then the six planes from
 * ViewFrustum. Those planes are computed anew on each ViewFrustum call, so a caller testing many
 * boxes makes one frustum and passes it in, and makes another once the camera moves or its lens
 * settings change.
 */
#include "platform/runtime/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

// The bool only gives static initialisation something to initialise; the registration is the
// lambda's side effect.
[[maybe_unused]] const bool clearFlagNames = [] {
    EnumNames<CameraClearFlags>::Register({{"Skybox", CameraClearFlags::Skybox},
                                           {"SolidColor", CameraClearFlags::SolidColor},
                                           {"Depth", CameraClearFlags::Depth},
                                           {"Nothing", CameraClearFlags::Nothing}});
    return true;
}();

}  // namespace

CD_REFLECT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect)
        .Field("depth", &Camera::depth)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("layerCullDistances", &Camera::layerCullDistances)
        .Field("layerCullSpherical", &Camera::layerCullSpherical);
}

namespace {

// Raw pointers that own nothing: OnDisable has to remove a camera before it dies. The
// function-local static is built on first use, whatever the order of static initialisation.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

struct Plane {
    glm::vec3 normal;  // points into the view
    float offset;
};

// Unit length makes dot(normal, p) + offset a distance in metres. Normal (0, 0, 2) through (0, 0,
// 5) gives n = (0, 0, 1) and offset -5, so a point at z = 7 scores 2 and lies inside.
Plane Through(const glm::vec3& normal, const glm::vec3& point) {
    const glm::vec3 n = glm::normalize(normal);
    return {n, -glm::dot(n, point)};
}

}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = Enabled();
    // Erasing keeps the others in order, which allCameras, main and ties in InDepthOrder depend
    // on.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// This is the live list, so a camera switched on or off during a loop over it invalidates the
// iterators; allCameras returns a copy.
const std::vector<Camera*>& Camera::enabledCameras() {
    return Enabled();
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> cameras;
    for (Camera* camera : Enabled()) cameras.emplace_back(*camera);
    return cameras;
}

void Camera::InDepthOrder(std::vector<Camera*>& out) {
    out.clear();
    // An insertion sort: stable, in place, and there are only ever a few cameras.
    for (Camera* camera : Enabled()) {
        out.push_back(camera);
        // The strict comparison keeps equal depths in the order they came on.
        for (size_t i = out.size() - 1; i > 0 && out[i - 1]->depth > out[i]->depth; --i)
            std::swap(out[i - 1], out[i]);
    }
}

Ref<Camera> Camera::main() {
    for (Camera* camera : Enabled())
        if (camera->CompareTag("MainCamera")) return Ref<Camera>(*camera);
    return Ref<Camera>();
}

Camera::Frustum Camera::ViewFrustum() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    const glm::vec3 forward = t.forward(), right = t.right(), up = t.up();
    Plane planes[6];
    planes[0] = Through(forward, eye + forward * nearClipPlane);
    planes[1] = Through(-forward, eye + forward * farClipPlane);
    if (orthographic) {
        const float halfHeight = std::max(orthographicSize, 0.0f);
        const float halfWidth = halfHeight * aspect;
        planes[2] = Through(right, eye - right * halfWidth);
        planes[3] = Through(-right, eye + right * halfWidth);
        planes[4] = Through(up, eye - up * halfHeight);
        planes[5] = Through(-up, eye + up * halfHeight);
    } else {
        // The clamp keeps the half angle under 90 degrees, where the tangent has no finite value,
        // and matches the one in projectionMatrix.
        const float tanY = std::tan(glm::radians(std::clamp(fieldOfView, 0.001f, 179.0f)) * 0.5f);
        const float tanX = tanY * aspect;
        // The side planes all pass through the eye. At 90 degrees and aspect 1 both tangents are
        // 1, so a point 2 ahead and 1 to the right gives 2 - 1 > 0 against this plane and is
        // inside, while 3 to the right gives -1 and is outside.
        planes[2] = Through(forward * tanX - right, eye);
        planes[3] = Through(forward * tanX + right, eye);
        planes[4] = Through(forward * tanY - up, eye);
        planes[5] = Through(forward * tanY + up, eye);
    }
    Frustum frustum;
    for (int i = 0; i < 6; ++i) frustum.planes[i] = glm::vec4(planes[i].normal, planes[i].offset);
    return frustum;
}

bool Camera::Frustum::Intersects(const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
                                 const glm::vec3& halfZ) const {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // The box's half extent along the normal. With a reach of 3, a centre 4 behind the plane
        // is wholly outside, while one 3 behind still touches and counts as inside.
        const float reach = std::abs(glm::dot(normal, halfX)) + std::abs(glm::dot(normal, halfY)) +
                            std::abs(glm::dot(normal, halfZ));
        if (glm::dot(normal, center) + plane.w < -reach) return false;
    }
    return true;
}

bool Camera::SeesBox(const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
                     const glm::vec3& halfZ) const {
    return ViewFrustum().Intersects(center, halfX, halfY, halfZ);
}

float Camera::CullDistance(int layer) const {
    if (layer >= 0 && static_cast<size_t>(layer) < layerCullDistances.size()) {
        const float distance = layerCullDistances[static_cast<size_t>(layer)];
        // With the far plane at 1000, an entry of 50 gives 50 and one of 2000 gives 1000.
        if (distance > 0.0f) return std::min(distance, farClipPlane);
    }
    return farClipPlane;
}

bool Camera::Draws(int layer, const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
                   const glm::vec3& halfZ) const {
    return Draws(ViewFrustum(), layer, center, halfX, halfY, halfZ);
}

bool Camera::Draws(const Frustum& frustum, int layer, const glm::vec3& center, const glm::vec3& halfX,
                   const glm::vec3& halfY, const glm::vec3& halfZ) const {
    if (layer < 0 || layer >= LayerMask::kLayerCount || !cullingMask.Contains(layer)) return false;
    const float cull = CullDistance(layer);
    // Without a shorter layer distance the frustum's far plane already does this test.
    if (cull < farClipPlane) {
        const Transform& t = transform();
        const glm::vec3 offset = center - t.position();
        // Half the box's diagonal: perpendicular half edges of 1, 2 and 2 give 3, so a box centred
        // 52 away still passes a cull distance of 50.
        const float radius =
            std::sqrt(glm::dot(halfX, halfX) + glm::dot(halfY, halfY) + glm::dot(halfZ, halfZ));
        const float distance = layerCullSpherical ? glm::length(offset) : glm::dot(offset, t.forward());
        if (distance - radius > cull) return false;
    }
    return frustum.Intersects(center, halfX, halfY, halfZ);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The camera's pose without its scale, inverted, then +Z forward turned into -Z forward.
    glm::mat4 pose = glm::mat4_cast(t.rotation());
    pose[3] = glm::vec4(t.position(), 1.0f);
    // The mirror is leftmost and so applies last: a point 5 ahead becomes (0, 0, 5), then (0, 0,
    // -5).
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float farPlane) const {
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    // Keeps far beyond near so the projection never divides by zero: near 0.3 with a far plane of
    // 0.2 gives 0.301.
    const float far = std::max(farPlane > 0.0f ? farPlane : farClipPlane, nearPlane + 0.001f);
    const float ratio = aspect > 0.0f ? aspect : 1.0f;
    if (orthographic) {
        const float h = std::max(orthographicSize, 0.001f);
        return glm::ortho(-h * ratio, h * ratio, -h, h, nearPlane, far);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.001f, 179.0f)), ratio, nearPlane, far);
}

}  // namespace cd
