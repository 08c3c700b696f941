/*
 * Decides what a perspective camera can see and keeps the list of enabled cameras. Enabling
 * appends a camera to one shared list of raw pointers and disabling takes it out again, so the
 * list keeps the order they came on. The box test builds six planes from the transform and the
 * camera's fields on each call, so a moved camera or a changed field counts at once.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect);
}

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A point p on the inner side gives dot(normal, p) + offset of zero or more.
struct Plane {
    glm::vec3 normal;  // points into the view
    float offset;
};

Plane Through(const glm::vec3& normal, const glm::vec3& point) {
    const glm::vec3 n = glm::normalize(normal);
    return {n, -glm::dot(n, point)};
}

}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

const std::vector<Camera*>& Camera::enabledCameras() { return Enabled(); }

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> cameras;
    for (Camera* camera : Enabled()) cameras.emplace_back(*camera);
    return cameras;
}

bool Camera::SeesBox(const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY,
                     const glm::vec3& halfZ) const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    const glm::vec3 forward = t.forward(), right = t.right(), up = t.up();
    // The clamp keeps the tangent positive and finite. A field of view of 60 gives tan 30, about
    // 0.577, and at 16:9 a tanX of about 1.026.
    const float tanY = std::tan(glm::radians(std::clamp(fieldOfView, 0.001f, 179.0f)) * 0.5f);
    const float tanX = tanY * aspect;
    // The four side planes pass through the eye. For a point at depth d and r to the right, the
    // third has the sign of d * tanX - r, negative once r is past the edge.
    const Plane planes[6] = {
        Through(forward, eye + forward * nearClipPlane),
        Through(-forward, eye + forward * farClipPlane),
        Through(forward * tanX - right, eye),
        Through(forward * tanX + right, eye),
        Through(forward * tanY - up, eye),
        Through(forward * tanY + up, eye),
    };
    for (const Plane& plane : planes) {
        // The box's half extent along the normal: a centre 2 outside the plane is wholly out with
        // a reach of 1.5, but not with 2.5.
        const float reach = std::abs(glm::dot(plane.normal, halfX)) + std::abs(glm::dot(plane.normal, halfY)) +
                            std::abs(glm::dot(plane.normal, halfZ));
        if (glm::dot(plane.normal, center) + plane.offset < -reach) return false;
    }
    return true;
}

}  // namespace cd
