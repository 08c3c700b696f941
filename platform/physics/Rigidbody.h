#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/runtime/Component.h"

class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace cd {

class Collider;
class PhysicsWorld;

// Puts its object under the physics: gravity, forces, collisions. The colliders on the object and
// its descendants (up to the next Rigidbody) form its shape; its centre of mass and inertia follow
// from them, as the engine's do. Without a collider it still moves but touches nothing.
//
// Each fixed step the body takes its pose from the Transform when game code moved it (a teleport,
// velocity kept; a kinematic body moved this way pushes nothing), and after the step a dynamic
// body writes its pose back. The fields may be changed at any time and apply from the next step
// (forces apply them at once). Drag works as the engine's: each step, before the position moves
// on, the velocity becomes (v + a dt) / (1 + drag dt); angular drag likewise.
class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by its Transform and MovePosition/MoveRotation; pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody();
    ~Rigidbody() override;

    // World velocity of the centre of mass. Frozen axes stay at zero.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // World angular velocity, radians per second.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // The object's pose as the physics has it.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;

    // Ignored while the object is inactive, as the engine does.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Moves the object there in the next step. A kinematic body sweeps there, pushing what is in the
    // way; a dynamic one is put there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    // Mass, gravity and axis constraints as the fields now say. True when the kinematic switch
    // changed, which needs the body rebuilt.
    bool ApplySettings();
    void ApplyMass();
    void ApplyConstraints();
    glm::vec3 LinearFactor() const;
    glm::vec3 AngularFactor() const;
    bool Simulated() const;
    // The velocity it met others with in the last step.
    glm::vec3 ContactVelocity() const;

    std::unique_ptr<btEmptyShape> empty_;  // the shape of a body without solid colliders
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;  // every collider moving with it
    std::vector<Collider*> solids_;     // those in its shape, in the compound's child order
    std::vector<Collider*> riders_;     // triggers and meshes with objects of their own
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;      // position in the world's list of bodies
    bool inBullet_ = false;  // in Bullet's world
    bool dirty_ = false;     // its shape waits to be rebuilt
    bool leaving_ = false;   // being destroyed: its colliders look for another owner
    int depth_ = 0;          // bodies above it in the hierarchy: its pose is written after theirs

    // The centre of mass frame in the object's frame.
    glm::vec3 offsetPosition_{0.0f};
    glm::quat offsetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 unitInertia_{1.0f};  // for a mass of 1

    float appliedMass_ = -1.0f;
    bool appliedGravity_ = true;
    bool appliedKinematic_ = false;
    RigidbodyConstraints appliedConstraints_ = RigidbodyConstraints::None;

    glm::vec3 syncedPosition_{0.0f};  // the Transform's pose when physics last set or read it
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 stepVelocity_{0.0f};  // velocity before the current step
    bool stepAwake_ = false;        // awake when the current step began
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    bool moved_ = false;  // a kinematic body moved by MovePosition/MoveRotation this step
};

}  // namespace cd
