#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(BoxCollider) {
    type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

namespace {
// Bullet keeps a box's margin inside its faces; a flat box (a floor of zero height) still needs
// some thickness for it.
constexpr float kMinHalfExtent = 0.0005f;
constexpr float kMargin = 0.04f;
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale, std::string&) {
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(bullet::ToBullet(half));
    box->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    const glm::vec3 extent = glm::abs(size * scale);
    return extent.x * extent.y * extent.z;
}

void BoxCollider::KeepShapeFields() {
    builtCenter_ = center;
    builtSize_ = size;
}

}  // namespace cd
