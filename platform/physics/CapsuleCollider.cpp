/*
 * Turns the capsule's fields into a Bullet shape and a volume. MakeShape and Volume both take
 * their sizes from Scaled, so the shape and its weight in the body's centre of mass agree after
 * clamping. KeepShapeFields stores the values that ShapeChanged later compares with.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CapsuleCollider) {
    type.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

namespace {
constexpr float kMinRadius = 0.0005f;
int Axis(int direction) {
    // A direction other than 0 or 2 counts as Y.
    return direction == 0 || direction == 2 ? direction : 1;
}
}  // namespace

void CapsuleCollider::Scaled(const glm::vec3& scale, float& scaledRadius, float& scaledHeight) const {
    const glm::vec3 s = glm::abs(scale);
    const int axis = Axis(direction);
    // The larger cross-axis scale is used so the section stays round: scale (1, 2, 3) on a Y
    // capsule widens it by 3.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    scaledRadius = std::max(std::abs(radius) * across, kMinRadius);
    // Raising the height to the diameter keeps the distance between the caps' centres from going
    // negative: radius 0.5 and height 0.6 at scale 1 give height 1 and distance 0.
    scaledHeight = std::max(std::abs(height) * s[axis], 2.0f * scaledRadius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale, std::string&) {
    float r = 0.0f, h = 0.0f;
    Scaled(scale, r, h);
    // Bullet's capsule height is the distance between the caps' centres.
    const float between = h - 2.0f * r;
    switch (Axis(direction)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, between);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, between);
        default:
            return std::make_unique<btCapsuleShape>(r, between);
    }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    float r = 0.0f, h = 0.0f;
    Scaled(scale, r, h);
    const float pi = static_cast<float>(M_PI);
    return pi * r * r * (h - 2.0f * r) + 4.0f / 3.0f * pi * r * r * r;
}

bool CapsuleCollider::ShapeChanged() const {
    return center != builtCenter_ || radius != builtRadius_ || height != builtHeight_ ||
           direction != builtDirection_;
}

void CapsuleCollider::KeepShapeFields() {
    builtCenter_ = center;
    builtRadius_ = radius;
    builtHeight_ = height;
    builtDirection_ = direction;
}

}  // namespace cd
