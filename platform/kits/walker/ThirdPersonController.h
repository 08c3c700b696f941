#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/kits/walker/LocomotionType.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Animator;
struct AnimatorController;
class CapsuleCollider;
class Rigidbody;
class Transform;

// The walking character: a capsule on a dynamic Rigidbody, moved by the stick (`moveX` right,
// `moveY` forward) relative to the heading of `cameraTransform` (world axes when it is not set),
// at `walkSpeed`, or `sprintSpeed` while `sprint` is held. It turns toward where it goes, or, while
// strafing, keeps facing the camera's way. `jump` is a press: it jumps when grounded (a press just
// before landing still counts). On walkable ground it follows the surface and does not slide when
// standing; it steps up kerbs up to `stepHeight`; it slides along walls rather than clinging to them.
//
// Code (the AI) drives it with Move and Face instead of the stick. When its body is kinematic, or
// it has none, something else moves it (a nav mesh agent): it then only turns and reports.
// While `isDead` or in a `customAction` it ignores every input and stands (falling if in the air).
// The locomotion state fields are written by the controller for an animator to read. Each physics
// step it also sets them on `animator` (when unset, the first Animator on or below its object) as
// the parameters its controller has of these names: "speed" (float, currentSpeed), "grounded" and
// "jumping" (bools).
class ThirdPersonController : public MonoBehaviour {
  public:
    Ref<Transform> cameraTransform{"cameraTransform"};
    Ref<Animator> animator{"animator"};
    LocomotionType locomotionType = LocomotionType::FreeWithStrafe;
    float walkSpeed = 2.0f;  // m/s at full stick
    float sprintSpeed = 5.5f;
    float acceleration = 14.0f;        // m/s² toward the wanted speed on the ground
    float airControl = 0.3f;           // share of that in the air
    float turnSpeed = 540.0f;          // degrees per second
    float jumpHeight = 1.1f;           // metres
    float groundCheckDistance = 0.2f;  // below the feet, still standing
    float maxSlopeAngle = 45.0f;       // steeper ground is a wall
    float stepHeight = 0.3f;
    LayerMask groundLayers = Physics::kDefaultRaycastLayers;  // what it stands on and bumps into

    // Input, written by the input layer and the on-screen controls.
    float moveX = 0.0f;
    float moveY = 0.0f;
    bool sprint = false;
    bool jump = false;         // a press; the controller clears it
    bool strafeInput = false;  // held, e.g. while aiming

    // Flags that other components raise.
    bool isDead = false;
    bool customAction = false;  // a scripted action plays: no input, no move
    bool lockInStrafe = false;  // strafing because the camera is locked on a target

    // Locomotion state.
    float currentSpeed = 0.0f;    // horizontal, m/s
    float inputMagnitude = 0.0f;  // 0..1 of the wanted walk
    bool isGrounded = false;
    bool isSprinting = false;
    bool isJumping = false;
    bool isStrafing = false;

    // Code's way to walk it: a world velocity (m/s, its height ignored) that replaces the stick
    // until the next Move, for at most a fifth of a second so that a caller that stops calling
    // does not leave it walking.
    void Move(const glm::vec3& velocity);
    // Turns it toward a world direction while code drives it, whether it moves or not.
    void Face(const glm::vec3& direction);
    void StopMoving();

    // The heading (radians, Heading's convention) that stick input is taken relative to.
    float InputHeading() const;
    // Whether it now moves itself by physics (a dynamic body) rather than being moved.
    bool MovesItself() const;

    void Awake() override;
    void FixedUpdate() override;

  private:
    struct Ground {
        bool found = false;  // within groundCheckDistance below the feet, walkable
        float gap = 0.0f;    // from the feet down to it
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
    };

    void Shape();
    glm::vec3 Feet() const;
    glm::vec3 WantedVelocity(float& magnitude) const;
    Ground FindGround(const glm::vec3& feet) const;
    void KeepOffWalls(const glm::vec3& feet, glm::vec3& horizontal) const;
    bool StepUp(Rigidbody& body, const glm::vec3& feet, const glm::vec3& direction) const;
    void Turn(const glm::vec3& direction, float dt);
    void Drive(Rigidbody& body, const glm::vec3& wanted, bool wantsJump, float dt);
    bool CodeDrives() const;
    void FeedAnimator();

    Ref<Rigidbody> body_;
    float radius_ = 0.3f;
    float height_ = 1.8f;
    glm::vec3 center_{0.0f, 0.9f, 0.0f};
    glm::vec3 codeVelocity_{0.0f};
    glm::vec3 faceDirection_{0.0f};
    float codeTime_ = -1.0f;
    float faceTime_ = -1.0f;
    float jumpPressedTime_ = -1.0f;
    bool codeMoves_ = false;
    bool faces_ = false;
    // Which of the fed parameters the animator's controller has, looked up when it changes.
    std::shared_ptr<const AnimatorController> fedController_;
    bool feedsSpeed_ = false;
    bool feedsGrounded_ = false;
    bool feedsJumping_ = false;
};

}  // namespace cd
