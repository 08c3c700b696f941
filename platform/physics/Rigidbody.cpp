/*
 * Wraps one Bullet body in a component whose settings are plain fields. ApplySettings compares
 * those fields with the applied copies and pushes what differs, so a write to a field reaches
 * Bullet later, at the next such call. Enabling and disabling move the body in and out of the
 * physics world. Bullet's frame sits at the centre of mass, and the pose getters undo that offset
 * to give the object's own pose. Forces and torques act just on bodies that are in a world and not
 * kinematic, and they wake them.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// The bool exists so that its initialiser runs the registrations along with the file's other
// statics.
[[maybe_unused]] const bool enumNames = [] {
    using C = RigidbodyConstraints;
    EnumNames<C>::Register({{"None", C::None},
                            {"FreezePositionX", C::FreezePositionX},
                            {"FreezePositionY", C::FreezePositionY},
                            {"FreezePositionZ", C::FreezePositionZ},
                            {"FreezeRotationX", C::FreezeRotationX},
                            {"FreezeRotationY", C::FreezeRotationY},
                            {"FreezeRotationZ", C::FreezeRotationZ},
                            {"FreezePosition", C::FreezePosition},
                            {"FreezeRotation", C::FreezeRotation},
                            {"FreezeAll", C::FreezeAll}});
    EnumNames<ForceMode>::Register({{"Force", ForceMode::Force},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange},
                                    {"Acceleration", ForceMode::Acceleration}});
    return true;
}();

// The engine keeps a dynamic body's mass above this.
constexpr float kMinMass = 1e-7f;

}  // namespace

// The fields are bound as bare members with no setter, so a change to mass, gravity, kinematic
// state or constraints is found later by comparison in ApplySettings.
CD_REFLECT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Op("WakeUp", &Rigidbody::WakeUp)
        .Op("Sleep", &Rigidbody::Sleep)
        .Op("IsSleeping", &Rigidbody::IsSleeping);
}

// The empty shape fills the slot until a real one is set; Bullet does not own shapes, so `empty_`
// keeps it alive. With no motion state, poses are read straight from the body's world transform.
Rigidbody::Rigidbody() : empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, empty_.get(), btVector3(1, 1, 1));
    // Drag is applied by the world with the engine's formula, not Bullet's.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    // Sleeps at about the engine's threshold rather than Bullet's much higher default.
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    body_ = std::make_unique<btRigidBody>(info);
    // Without this flag, adding the body to the dynamics world would overwrite the gravity that
    // ApplyMass sets, and `useGravity` would be lost.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet holds this raw pointer, so the component must stay at one address.
    body_->setUserPointer(this);
    body_->setUserIndex(2);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    World::Current().Service<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // A body switched off while its object stays active is being destroyed.
    leaving_ = gameObject().activeInHierarchy();
    // `world_` is null for a body that is in no world, which then has nothing to leave.
    if (world_) world_->RemoveBody(*this);
}

// Goes by the applied kinematic state, not the field, so flipping `isKinematic` changes nothing
// here until it is applied.
bool Rigidbody::Simulated() const {
    return world_ != nullptr && !appliedKinematic_;
}

// Gives 0 for a frozen axis and 1 for a free one: freezing X and Z gives (0, 1, 0).
glm::vec3 Rigidbody::LinearFactor() const {
    using C = RigidbodyConstraints;
    return {HasAny(constraints, C::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(constraints, C::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(constraints, C::FreezePositionZ) ? 0.0f : 1.0f};
}

// Bullet applies these factors along the world axes, not the body's own.
glm::vec3 Rigidbody::AngularFactor() const {
    using C = RigidbodyConstraints;
    return {HasAny(constraints, C::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(constraints, C::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(constraints, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Returns true, with nothing pushed, when the kinematic state differs; that change is left to the
// caller. Otherwise brings mass, gravity and constraints up to date and returns false.
bool Rigidbody::ApplySettings() {
    if (isKinematic != appliedKinematic_) return true;
    if (mass != appliedMass_ || useGravity != appliedGravity_) ApplyMass();
    if (constraints != appliedConstraints_) ApplyConstraints();
    return false;
}

void Rigidbody::ApplyMass() {
    // The raw value is kept, not the clamped one; otherwise a mass of 0 would look changed on
    // every comparison.
    appliedMass_ = mass;
    appliedGravity_ = useGravity;
    // Bullet takes mass 0 as immovable. That suits a kinematic body, while the lower limit keeps a
    // dynamic one movable.
    const float m = appliedKinematic_ ? 0.0f : std::max(mass, kMinMass);
    // Inertia grows in proportion to mass, so the value for mass 1 is scaled instead of being
    // worked out from the shape again.
    body_->setMassProps(m, bullet::ToBullet(unitInertia_ * m));
    // setMassProps changes just the local inertia; the world tensor that AddTorque reads must be
    // refreshed too.
    body_->updateInertiaTensor();
    // Bullet keeps gravity as a force, so it is set after the mass.
    const glm::vec3 g = useGravity && world_ ? world_->gravity() : glm::vec3(0.0f);
    body_->setGravity(bullet::ToBullet(g));
}

void Rigidbody::ApplyConstraints() {
    appliedConstraints_ = constraints;
    const glm::vec3 linear = LinearFactor(), angular = AngularFactor();
    body_->setLinearFactor(bullet::ToBullet(linear));
    body_->setAngularFactor(bullet::ToBullet(angular));
    // Bullet's factors scale later forces and impulses, not speed the body already has. With X
    // frozen, (3, 2, 0) becomes (0, 2, 0); otherwise it would keep drifting along X.
    body_->setLinearVelocity(body_->getLinearVelocity() * bullet::ToBullet(linear));
    body_->setAngularVelocity(body_->getAngularVelocity() * bullet::ToBullet(angular));
}

glm::vec3 Rigidbody::ContactVelocity() const {
    // A kinematic body's velocity comes from its move during the step.
    return appliedKinematic_ ? bullet::ToGlm(body_->getLinearVelocity()) : stepVelocity_;
}

glm::vec3 Rigidbody::velocity() const {
    return bullet::ToGlm(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // setLinearVelocity ignores the linear factor, so frozen axes are masked here, from the field
    // itself, even if the constraints are not applied yet.
    body_->setLinearVelocity(bullet::ToBullet(v * LinearFactor()));
    // Bullet does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    if (world_) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return bullet::ToGlm(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    body_->setAngularVelocity(bullet::ToBullet(v * AngularFactor()));
    if (world_) body_->activate(true);
}

// Until the body is in Bullet (switched on since the last step) its pose is the Transform's.
glm::vec3 Rigidbody::position() const {
    if (!inBullet_) return transform().position();
    const btTransform& frame = body_->getWorldTransform();
    // Bullet's frame is the object's pose followed by the offset, so the offset is taken off in
    // reverse. With no turn, an origin of (1, 3, 0) and an offset of (0, 0.5, 0) give (1, 2.5, 0).
    const glm::quat turn = bullet::ToGlm(frame.getRotation()) * glm::inverse(offsetRotation_);
    return bullet::ToGlm(frame.getOrigin()) - turn * offsetPosition_;
}

glm::quat Rigidbody::rotation() const {
    if (!inBullet_) return transform().rotation();
    return glm::normalize(bullet::ToGlm(body_->getWorldTransform().getRotation()) *
                          glm::inverse(offsetRotation_));
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!inBullet_) return transform().TransformPoint(offsetPosition_);
    return bullet::ToGlm(body_->getWorldTransform().getOrigin());
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Simulated()) return;
    // Lets a mass set just before the call count: mass 2 and an impulse of 6 add a speed of 3.
    ApplySettings();
    const btVector3 f = bullet::ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: 3 at mass 4 becomes a force of
            // 12, which the step turns back into 3.
            body_->applyCentralForce(f / body_->getInvMass());
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so mass plays no part and the factor must be
            // applied by hand; the force and impulse calls apply it themselves.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // rotation() has the offset removed, so the force follows the object's axes and not those of
    // Bullet's frame.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Simulated()) return;
    ApplySettings();
    const btVector3 t = bullet::ToBullet(torque);
    const btMatrix3x3& inverseInertia = body_->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the world inertia, which turns an angular
            // acceleration into the torque that causes it.
            body_->applyTorque(inverseInertia.inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

// Records the target without moving the body, so position() is unchanged by the call and a second
// call replaces the first.
void Rigidbody::MovePosition(const glm::vec3& target) {
    movePosition_ = target;
}
void Rigidbody::MoveRotation(const glm::quat& target) {
    moveRotation_ = glm::normalize(target);
}

bool Rigidbody::IsSleeping() const {
    // A kinematic body, or one in no world, counts as awake.
    return world_ && !appliedKinematic_ && !body_->isActive();
}

void Rigidbody::Sleep() {
    if (!Simulated()) return;
    // Speed is cleared first so that the body starts from rest when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Simulated()) body_->activate(true);
}

}  // namespace cd
