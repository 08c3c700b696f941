/*
 * Each fixed step picks a wanted ground velocity, from a recent Move call or else from the stick
 * relative to the camera, and works it into the rigidbody's velocity. Drive does that work: it
 * finds the ground, removes motion into walls, limits acceleration, and then falls, jumps or
 * follows the slope. The animator is fed afterwards, so it sees this step's results, and turning
 * comes last. Awake must have run first, because the ground, wall and step probes depend on the
 * capsule size that it stores through Shape.
 */
#include "platform/kits/walker/ThirdPersonController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/kits/vehicles/Heading.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(ThirdPersonController) {
    EnumNames<LocomotionType>::Register({{"FreeWithStrafe", LocomotionType::FreeWithStrafe},
                                         {"OnlyStrafe", LocomotionType::OnlyStrafe},
                                         {"OnlyFree", LocomotionType::OnlyFree}});
    type.Field("cameraTransform", &ThirdPersonController::cameraTransform)
        .Field("animator", &ThirdPersonController::animator)
        .Field("locomotionType", &ThirdPersonController::locomotionType)
        .Field("walkSpeed", &ThirdPersonController::walkSpeed)
        .Field("sprintSpeed", &ThirdPersonController::sprintSpeed)
        .Field("acceleration", &ThirdPersonController::acceleration)
        .Field("airControl", &ThirdPersonController::airControl)
        .Field("turnSpeed", &ThirdPersonController::turnSpeed)
        .Field("jumpHeight", &ThirdPersonController::jumpHeight)
        .Field("groundCheckDistance", &ThirdPersonController::groundCheckDistance)
        .Field("maxSlopeAngle", &ThirdPersonController::maxSlopeAngle)
        .Field("stepHeight", &ThirdPersonController::stepHeight)
        .Field("groundLayers", &ThirdPersonController::groundLayers)
        .Field("moveX", &ThirdPersonController::moveX)
        .Field("moveY", &ThirdPersonController::moveY)
        .Field("sprint", &ThirdPersonController::sprint)
        .Field("jump", &ThirdPersonController::jump)
        .Field("strafeInput", &ThirdPersonController::strafeInput)
        .Field("isDead", &ThirdPersonController::isDead)
        .Field("customAction", &ThirdPersonController::customAction)
        .Field("lockInStrafe", &ThirdPersonController::lockInStrafe)
        .Field("currentSpeed", &ThirdPersonController::currentSpeed)
        .Field("inputMagnitude", &ThirdPersonController::inputMagnitude)
        .Field("isGrounded", &ThirdPersonController::isGrounded)
        .Field("isSprinting", &ThirdPersonController::isSprinting)
        .Field("isJumping", &ThirdPersonController::isJumping)
        .Field("isStrafing", &ThirdPersonController::isStrafing)
        .Op("Move", &ThirdPersonController::Move)
        .Op("Face", &ThirdPersonController::Face)
        .Op("StopMoving", &ThirdPersonController::StopMoving);
}

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kCodeMoveLifetime = 0.2f;  // seconds a Move or Face holds without a new call
constexpr float kJumpBuffer = 0.15f;       // a press this long before landing still jumps
constexpr float kSnapRate = 10.0f;         // 1/s: how fast it closes a gap to the ground under it
constexpr float kProbeSkin = 0.05f;        // how far past the capsule the wall probes look
// Stick lengths below this count as no input, so a stick resting slightly off centre does not
// creep.
constexpr float kDeadZone = 0.05f;

// The type has to match as well as the name; a parameter called "speed" that is not a Float is
// treated as absent.
bool HasParameter(const AnimatorController& controller, std::string_view name,
                  AnimatorControllerParameterType type) {
    const int index = controller.FindParameter(name);
    return index >= 0 && controller.parameters[static_cast<size_t>(index)].type == type;
}

// Hashed once here instead of every step. The names must stay equal to those FeedAnimator checks
// for.
const int kSpeedParameter = Animator::StringToHash("speed");
const int kGroundedParameter = Animator::StringToHash("grounded");
const int kJumpingParameter = Animator::StringToHash("jumping");

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// Moves by at most `most` and lands exactly on the goal once within reach: from 0 toward 4 with a
// limit of 0.4 gives 0.4. The tiny-length test also prevents a division by zero.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float most) {
    const glm::vec3 delta = to - from;
    const float length = glm::length(delta);
    if (length <= most || length < 1e-6f) return to;
    return from + delta * (most / length);
}

}  // namespace

void ThirdPersonController::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (!animator) animator = GetComponentInChildren<Animator>();
    // Physics must never tip the capsule over; the controller turns it about the vertical itself.
    if (Rigidbody* body = body_.get())
        body->constraints = body->constraints | RigidbodyConstraints::FreezeRotation;
    Shape();
}

// Stores the capsule's size in world units, measured as an upright capsule: the wider of the X and
// Z scales sets the radius and Y sets the height. A radius of 0.3 under an X scale of 2 becomes
// 0.6, and the height is then at least 1.2, because a capsule cannot be shorter than its two end
// spheres. Without a capsule the earlier values stay.
void ThirdPersonController::Shape() {
    const CapsuleCollider* capsule = GetComponent<CapsuleCollider>().get();
    if (!capsule) return;
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    radius_ = std::max(0.01f, capsule->radius * std::max(scale.x, scale.z));
    height_ = std::max(capsule->height * scale.y, 2.0f * radius_);
    center_ = capsule->center * scale;
}

// The capsule's lowest point, found by rotating its centre offset with the character and going
// half the height straight down. With a centre 0.9 up and a height of 1.8 it is the transform's
// own position.
glm::vec3 ThirdPersonController::Feet() const {
    return transform().position() + transform().rotation() * center_ - kUp * (height_ * 0.5f);
}

// The vertical part is dropped, since falling and jumping belong to Drive. The command lapses
// unless it is repeated within kCodeMoveLifetime. A zero velocity is still a command: it holds the
// character still and overrides the stick until it lapses.
void ThirdPersonController::Move(const glm::vec3& velocity) {
    codeVelocity_ = Flat(velocity);
    codeTime_ = Time::time();
    codeMoves_ = true;
}

// A direction with no horizontal part cancels the facing instead of storing something that has no
// heading.
void ThirdPersonController::Face(const glm::vec3& direction) {
    faceDirection_ = Flat(direction);
    faceTime_ = Time::time();
    faces_ = glm::dot(faceDirection_, faceDirection_) > 1e-8f;
}

// Clears the requests but not the body's velocity; the next steps want zero and slow it down at
// the normal acceleration.
void ThirdPersonController::StopMoving() {
    codeMoves_ = false;
    faces_ = false;
    moveX = moveY = 0.0f;
    sprint = false;
}

bool ThirdPersonController::CodeDrives() const {
    return codeMoves_ && Time::time() - codeTime_ <= kCodeMoveLifetime;
}

// False when the body is missing, disabled or kinematic. FixedUpdate then leaves the position
// alone, and Turn writes to the transform instead of the body.
bool ThirdPersonController::MovesItself() const {
    const Rigidbody* body = body_.get();
    return body && body->isActiveAndEnabled() && !body->isKinematic;
}

float ThirdPersonController::InputHeading() const {
    const Transform* view = cameraTransform.get();
    // Without a camera the stick works in world axes, with up on the stick meaning +Z.
    if (!view) return 0.0f;
    glm::vec3 forward = Flat(view->forward());
    // Looking straight down, the top of the view points where forward is.
    if (glm::dot(forward, forward) < 1e-6f) forward = Flat(view->up());
    return Heading::Of(forward);
}

// Returns a velocity in the ground plane and sets `magnitude` to how strong the request is, from 0
// to 1.
glm::vec3 ThirdPersonController::WantedVelocity(float& magnitude) const {
    if (CodeDrives()) {
        // Measured against walking speed: a Move at 2 with walkSpeed 4 reports 0.5, and anything
        // faster than a walk reports 1. The velocity itself is not limited.
        magnitude = walkSpeed > 0.0f ? std::min(1.0f, glm::length(codeVelocity_) / walkSpeed) : 0.0f;
        return codeVelocity_;
    }
    glm::vec2 stick(std::isfinite(moveX) ? moveX : 0.0f, std::isfinite(moveY) ? moveY : 0.0f);
    const float length = glm::length(stick);
    if (length < kDeadZone) {
        magnitude = 0.0f;
        return glm::vec3(0.0f);
    }
    // Only lengths above 1 are scaled back, so a full diagonal (1, 1) is no faster than straight
    // ahead, while a half push still gives half speed.
    if (length > 1.0f) stick /= length;
    magnitude = std::min(1.0f, length);
    const float heading = InputHeading();
    // A heading of 0 gives forward +Z and right +X; a quarter turn to the right gives forward +X
    // and right -Z.
    const glm::vec3 forward(std::sin(heading), 0.0f, std::cos(heading));
    const glm::vec3 right(std::cos(heading), 0.0f, -std::sin(heading));
    return (right * stick.x + forward * stick.y) * (sprint ? sprintSpeed : walkSpeed);
}

void ThirdPersonController::FixedUpdate() {
    const float dt = Time::deltaTime();
    // Leaves before the jump flag is read, so a press made while time stands still is kept for the
    // next real step.
    if (!(dt > 0.0f)) return;
    // The flag becomes a time stamp, which lets a press made just before landing still count. It
    // is cleared even when the character cannot jump, and the press then simply expires.
    if (jump) {
        jump = false;
        jumpPressedTime_ = Time::time();
    }
    // When dead or in a custom action the body is still driven, toward zero velocity, so it brakes
    // and falls normally; only input, jumping and turning are cut off.
    const bool stopped = isDead || customAction;
    float magnitude = 0.0f;
    const glm::vec3 wanted = stopped ? glm::vec3(0.0f) : WantedVelocity(magnitude);
    inputMagnitude = magnitude;
    isStrafing = !stopped && locomotionType != LocomotionType::OnlyFree &&
                 (locomotionType == LocomotionType::OnlyStrafe || lockInStrafe || strafeInput);
    isSprinting = !stopped && !CodeDrives() && sprint && magnitude > 0.1f;
    const bool wantsJump =
        !stopped && jumpPressedTime_ >= 0.0f && Time::time() - jumpPressedTime_ <= kJumpBuffer;

    if (MovesItself()) {
        Drive(*body_, wanted, wantsJump, dt);
    } else {
        // Something else moves it; it stands where that puts it.
        isGrounded = true;
        isJumping = false;
        currentSpeed = glm::length(wanted);
    }
    FeedAnimator();
    if (stopped) return;

    // An explicit Face wins over strafing, which faces along the camera's view, and that wins over
    // turning toward the movement. This lets code aim the character one way while it walks
    // another.
    const bool faces = faces_ && Time::time() - faceTime_ <= kCodeMoveLifetime;
    if (faces) {
        Turn(faceDirection_, dt);
    } else if (isStrafing) {
        const float heading = InputHeading();
        Turn(glm::vec3(std::sin(heading), 0.0f, std::cos(heading)), dt);
    } else if (glm::length(wanted) > 0.1f) {
        Turn(wanted, dt);
    }
}

void ThirdPersonController::FeedAnimator() {
    Animator* target = animator.get();
    if (!target || !target->controller) return;
    // The parameter checks are repeated only when the controller changes, and the stored flags
    // serve until then.
    if (fedController_ != target->controller) {
        // Setting a parameter the controller lacks would warn every step.
        fedController_ = target->controller;
        feedsSpeed_ = HasParameter(*fedController_, "speed", AnimatorControllerParameterType::Float);
        feedsGrounded_ = HasParameter(*fedController_, "grounded", AnimatorControllerParameterType::Bool);
        feedsJumping_ = HasParameter(*fedController_, "jumping", AnimatorControllerParameterType::Bool);
    }
    if (feedsSpeed_) target->SetFloat(kSpeedParameter, currentSpeed);
    if (feedsGrounded_) target->SetBool(kGroundedParameter, isGrounded);
    if (feedsJumping_) target->SetBool(kJumpingParameter, isJumping);
}

void ThirdPersonController::Drive(Rigidbody& body, const glm::vec3& wanted, bool wantsJump, float dt) {
    const glm::vec3 feet = Feet();
    const glm::vec3 velocity = body.velocity();
    Ground ground = FindGround(feet);
    // Rising from a jump it has not left the check distance yet, but it is not standing.
    if (isJumping && velocity.y > 0.0f) ground.found = false;
    isGrounded = ground.found;

    glm::vec3 want = wanted;
    // The wish is trimmed first so that acceleration is not spent pushing at a wall. The result is
    // trimmed again below, because the velocity carried over from the last step may still point
    // into it.
    KeepOffWalls(feet, want);
    // Acceleration 20 with dt 0.02 allows a change of 0.4 per step on the ground; an airControl of
    // 0.25 cuts that to 0.1 in the air.
    const float rate =
        std::max(0.0f, acceleration) * (isGrounded ? 1.0f : std::clamp(airControl, 0.0f, 1.0f));
    glm::vec3 horizontal = MoveTowards(Flat(velocity), want, rate * dt);
    KeepOffWalls(feet, horizontal);
    currentSpeed = glm::length(horizontal);
    const float gravity = std::abs(Physics::gravity().y);

    // In the air the vertical speed is passed through untouched, leaving the fall to gravity.
    // isJumping also stays as it was until ground is found again.
    if (!isGrounded) {
        body.SetVelocity(horizontal + kUp * velocity.y);
        return;
    }
    if (wantsJump && gravity > 0.0f) {
        // Uses up the press, which would otherwise remain valid for the rest of the buffer time.
        jumpPressedTime_ = -1.0f;
        isJumping = true;
        isGrounded = false;
        // The take-off speed that gravity uses up exactly at jumpHeight: with gravity 9.81 and a
        // height of 1.2, sqrt(2 * 9.81 * 1.2) is about 4.85. It replaces the old vertical speed,
        // so the jump does not depend on how the body was moving up or down.
        body.SetVelocity(horizontal + kUp * std::sqrt(2.0f * gravity * std::max(0.0f, jumpHeight)));
        return;
    }
    isJumping = false;
    // Dividing by the speed gives StepUp a unit direction; the speed test keeps that division well
    // away from zero.
    if (currentSpeed > 0.1f) StepUp(body, feet, horizontal / currentSpeed);
    // Along the ground at the same speed, up or down a slope rather than into or off it.
    glm::vec3 along = horizontal - ground.normal * glm::dot(horizontal, ground.normal);
    // Projecting onto a slope shortens the vector: speed 4 straight up a 30 degree slope leaves
    // about 3.46. Scaling restores 4.
    const float alongLength = glm::length(along);
    if (alongLength > 1e-5f) along *= currentSpeed / alongLength;
    // A small downward pull closes the gap, so the character follows ground that falls away: a gap
    // of 0.05 adds 0.5 of downward speed. When the capsule is touching or slightly sunk in,
    // nothing is added.
    if (ground.gap > 0.0f) along.y -= ground.gap * kSnapRate;
    body.SetVelocity(along);
    // Gravity is held off while it stands, so it neither slides down a slope nor sinks.
    if (body.useGravity) body.AddForce(-Physics::gravity(), ForceMode::Acceleration);
}

ThirdPersonController::Ground ThirdPersonController::FindGround(const glm::vec3& feet) const {
    Ground ground;
    // A surface is walkable when the upward part of its normal is at least this cosine, about
    // 0.707 for 45 degrees. The cap at 89 keeps it above zero, so a vertical wall cannot count as
    // ground.
    const float minNormalY = std::cos(glm::radians(std::clamp(maxSlopeAngle, 0.0f, 89.0f)));
    // Rays from inside the lower sphere of the capsule (so they do not see it): its centre and four
    // points around it, so that standing on an edge still finds the ground.
    const glm::vec3 sphere = feet + kUp * radius_;
    const float off = radius_ * 0.5f;
    const std::array<glm::vec3, 5> offsets{glm::vec3(0.0f), glm::vec3(off, 0, 0), glm::vec3(-off, 0, 0),
                                           glm::vec3(0, 0, off), glm::vec3(0, 0, -off)};
    // The rays start a radius above the feet, so the centre ray reaches groundCheckDistance below
    // them.
    const float reach = radius_ + std::max(0.0f, groundCheckDistance);
    // Serves as both the largest gap accepted and the smallest found so far, so the closest
    // walkable surface wins.
    float best = std::max(0.0f, groundCheckDistance);
    for (const glm::vec3& offset : offsets) {
        RaycastHit hit;
        if (!Physics::Raycast(sphere + offset, -kUp, reach, groundLayers, hit,
                              QueryTriggerInteraction::Ignore))
            continue;
        if (hit.normal.y < minNormalY) continue;
        // The sphere's distance from the surface it would settle on.
        const float gap = glm::dot(sphere - hit.point, hit.normal) - radius_;
        if (gap > best) continue;
        best = gap;
        ground.found = true;
        ground.gap = gap;
        ground.normal = hit.normal;
    }
    return ground;
}

// Changes `horizontal` in place, removing the part that runs into a steep surface so the character
// slides along it. Both probes look along the direction it had on entry, even if the first has
// already altered it.
void ThirdPersonController::KeepOffWalls(const glm::vec3& feet, glm::vec3& horizontal) const {
    const float speed = glm::length(horizontal);
    if (speed < 1e-4f) return;
    const glm::vec3 direction = horizontal / speed;
    const float minNormalY = std::cos(glm::radians(std::clamp(maxSlopeAngle, 0.0f, 89.0f)));
    // Above any step it could climb, and at the chest; both from the capsule's axis, inside it.
    const float top = std::max(radius_, height_ - 0.05f);
    // For a stepHeight of 0.3 and a capsule 1.8 tall the probes sit at 0.4 and 1.35. The lower one
    // has to clear a climbable step, or the step would stop the character before StepUp could lift
    // it.
    const std::array<float, 2> heights{std::min(top, std::max(0.0f, stepHeight) + 0.1f),
                                       std::min(top, height_ * 0.75f)};
    for (float h : heights) {
        RaycastHit hit;
        if (!Physics::Raycast(feet + kUp * h, direction, radius_ + kProbeSkin, groundLayers, hit,
                              QueryTriggerInteraction::Ignore))
            continue;
        if (hit.normal.y >= minNormalY) continue;
        glm::vec3 normal = Flat(hit.normal);
        // An overhead surface facing straight down has no horizontal normal, so there is no
        // sideways push to remove.
        if (glm::dot(normal, normal) < 1e-8f) continue;
        normal = glm::normalize(normal);
        // Pressing into a wall would hold it up by friction; only the part along the wall is kept.
        const float into = glm::dot(horizontal, normal);
        // A velocity of (3, 0, 1) against a normal of (-1, 0, 0) gives -3 and leaves (0, 0, 1).
        // Motion already leading away from the wall is untouched.
        if (into < 0.0f) horizontal -= normal * into;
    }
}

// Three rays decide: one at ankle level must meet a steep face, one just above step height must
// pass clear, and one downward behind the face must find a walkable top. Only the height is
// changed here; the velocity Drive sets afterwards carries the character onto the step.
bool ThirdPersonController::StepUp(Rigidbody& body, const glm::vec3& feet, const glm::vec3& direction) const {
    if (!(stepHeight > 0.0f)) return false;
    const float minNormalY = std::cos(glm::radians(std::clamp(maxSlopeAngle, 0.0f, 89.0f)));
    const float reach = radius_ + kProbeSkin;
    RaycastHit face;
    if (!Physics::Raycast(feet + kUp * 0.05f, direction, reach, groundLayers, face,
                          QueryTriggerInteraction::Ignore))
        return false;
    if (face.normal.y >= minNormalY) return false;  // a ramp it walks up anyway
    const float over = stepHeight + 0.05f;
    if (Physics::Raycast(feet + kUp * std::min(over, height_ - 0.05f), direction, reach + 0.1f, groundLayers,
                         QueryTriggerInteraction::Ignore))
        return false;  // taller than a step: a wall
    RaycastHit top;
    // Five centimetres beyond the face and just above the tallest step, so the downward ray lands
    // on the top rather than on the edge. Its length reaches back down to foot level.
    const glm::vec3 above = Flat(face.point + direction * 0.05f) + kUp * (feet.y + over);
    if (!Physics::Raycast(above, -kUp, over, groundLayers, top, QueryTriggerInteraction::Ignore))
        return false;
    if (top.normal.y < minNormalY) return false;
    const float rise = top.point.y - feet.y;
    // Differences up to a centimetre are ignored.
    if (rise <= 0.01f || rise > stepHeight) return false;
    // Lifted a centimetre more than needed so the capsule clears the edge: a top 0.2 above the
    // feet raises the body by 0.21.
    body.MovePosition(body.position() + kUp * (rise + 0.01f));
    return true;
}

void ThirdPersonController::Turn(const glm::vec3& direction, float dt) {
    const glm::vec3 flat = Flat(direction);
    if (glm::dot(flat, flat) < 1e-8f) return;
    const float current = Heading::Of(transform().forward());
    // The largest turn for this step: 720 degrees a second with dt 0.02 allows 14.4 degrees, so a
    // half turn takes 13 steps.
    const float most = glm::radians(std::max(0.0f, turnSpeed)) * dt;
    const float turn = std::clamp(Heading::Between(current, Heading::Of(flat)), -most, most);
    if (std::abs(turn) < 1e-6f) return;
    // Built from the heading alone, so any lean the transform had is removed as it turns.
    const glm::quat rotation = glm::angleAxis(current + turn, kUp);
    if (MovesItself())
        body_->MoveRotation(rotation);
    else
        transform().SetRotation(rotation);
}

}  // namespace cd
