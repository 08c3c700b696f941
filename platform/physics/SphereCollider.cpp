/*
 * Builds a Bullet sphere from the radius and the object's scale, and computes the volume from that
 * same scaled radius, so the two agree.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(SphereCollider) {
    type.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

namespace {
constexpr float kMinRadius = 0.0005f;
// Signs are dropped, so radius 0.5 at scale (1, -3, 2) gives 1.5; a zero radius or scale still
// gives 0.0005.
float ScaledRadius(float radius, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    return std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), kMinRadius);
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale, std::string&) {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float r = ScaledRadius(radius, scale);
    return 4.0f / 3.0f * static_cast<float>(M_PI) * r * r * r;
}

void SphereCollider::KeepShapeFields() {
    builtCenter_ = center;
    builtRadius_ = radius;
}

}  // namespace cd
