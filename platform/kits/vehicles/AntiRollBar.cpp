/*
 * Turns the difference in suspension compression between two wheels into a pair of opposite forces
 * on the body, renewed each physics step by FixedUpdate through the static Apply.
 */
#include "platform/kits/vehicles/AntiRollBar.h"

#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(AntiRollBar) {
    type.Field("WheelL", &AntiRollBar::WheelL)
        .Field("WheelR", &AntiRollBar::WheelR)
        .Field("AntiRoll", &AntiRollBar::AntiRoll);
}

// Compressions of 0.6 left and 0.4 right at a stiffness of 5000 give 1000 N up at the left and
// down at the right. With both grounded the forces cancel and only the roll torque is left.
void AntiRollBar::Apply(Rigidbody& body, const CarWheel& left, const CarWheel& right, float stiffness) {
    const float force = (left.compression() - right.compression()) * stiffness;
    if (force == 0.0f) return;
    const glm::vec3 up = body.transform().up();
    const glm::vec3 com = body.worldCenterOfMass();
    const auto push = [&](const CarWheel& wheel, float amount) {
        if (!wheel.isGrounded()) return;
        const glm::vec3 f = up * amount;
        body.AddForce(f);
        body.AddTorque(glm::cross(wheel.transform().position() - com, f));
    };
    push(left, force);
    push(right, -force);
}

void AntiRollBar::FixedUpdate() {
    if (!body_) body_ = GetComponentInParent<Rigidbody>();
    Rigidbody* body = body_.get();
    const CarWheel* left = WheelL.get();
    const CarWheel* right = WheelR.get();
    if (!body || !left || !right || body->isKinematic) return;
    Apply(*body, *left, *right, AntiRoll);
}

}  // namespace cd
