/*
 * Walks an object along a nav mesh path. Each Update first syncs with the world's mesh, which may
 * place the agent again and replan, then moves it along the corners and turns it towards its
 * motion. The wish for a destination (wantsPath_) is kept apart from having a path (hasPath_), so
 * a destination survives a missing mesh, a failed plan or a disable and is tried again when the
 * mesh is next looked at. Plan, Move and Advance share nextCorner_, the index of the corner being
 * walked to.
 */
#include "platform/nav/NavMeshAgent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshService.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(NavMeshAgent) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Op("SetDestination", &NavMeshAgent::SetDestination)
        .Op("ResetPath", &NavMeshAgent::ResetPath)
        .Op("Warp", &NavMeshAgent::Warp)
        .Op("destination", &NavMeshAgent::destination)
        .Op("remainingDistance", &NavMeshAgent::remainingDistance)
        .Op("velocity", &NavMeshAgent::velocity)
        .Op("desiredVelocity", &NavMeshAgent::desiredVelocity)
        .Op("hasPath", &NavMeshAgent::hasPath)
        .Op("pathPending", &NavMeshAgent::pathPending)
        .Op("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
}

namespace {
// Closer than this to where it stops, the agent has arrived.
constexpr float kArrival = 1e-4f;
}  // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    // Stored before the checks, so a call that returns false here still takes effect once Sync
    // finds a place on a mesh.
    destination_ = target;
    wantsPath_ = true;
    if (!isActiveAndEnabled() || !Sync()) return false;
    return Plan();
}

void NavMeshAgent::ResetPath() {
    wantsPath_ = false;
    hasPath_ = false;
    path_.ClearCorners();
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    // Takes in the current mesh version first; otherwise the next Update could see a change and
    // place and plan all over again.
    Sync();
    if (!Place(position)) return false;
    Halt();
    onMesh_ = true;
    // The result is ignored: Warp reports whether the agent was placed, not whether a path was
    // found.
    if (wantsPath_) Plan();
    return true;
}

void NavMeshAgent::OnEnable() {
    // OnDisable cleared onMesh_, and Sync returns that flag while the version is unchanged, so the
    // version must be forgotten for the agent to find its place again.
    meshVersion_ = kNoMeshSeen;
}

void NavMeshAgent::OnDisable() {
    Halt();
    hasPath_ = false;
    onMesh_ = false;
}

void NavMeshAgent::Update() {
    if (!Sync()) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    const float dt = Time::deltaTime();
    // Move divides by dt, so a paused frame must stop here; velocity_ then keeps its last value.
    if (!(dt > 0.0f)) return;
    Move(dt);
    if (updateRotation) Turn(dt);
}

// Finds the agent's place again whenever the world's mesh changed since it last looked.
bool NavMeshAgent::Sync() {
    const NavMeshService* service = World::Current().FindService<NavMeshService>();
    const uint64_t version = service ? service->version() : 0;
    if (version == meshVersion_) return onMesh_;
    meshVersion_ = version;
    // The old corners belong to the previous mesh.
    hasPath_ = false;
    onMesh_ = Place(transform().position());
    // Reach is 0 without a mesh, so a missing mesh gives no warning. A successful Place rearms the
    // warning, which otherwise comes once.
    if (!onMesh_ && Reach() > 0.0f && !warnedOffMesh_) {
        Log::Warning(fmt::format("NavMeshAgent on '{}' is not close enough to the nav mesh to stand on it",
                                 gameObject().Path()));
        warnedOffMesh_ = true;
    }
    if (onMesh_ && wantsPath_) Plan();
    return onMesh_;
}

// How far from the mesh the agent may be to be put on it: its height, as baked.
float NavMeshAgent::Reach() const {
    auto mesh = NavMesh::data();
    return mesh && !mesh->empty() ? mesh->settings().agentHeight : 0.0f;
}

// Snaps the agent to the nearest mesh point within Reach; on failure the transform stays as it
// was.
bool NavMeshAgent::Place(const glm::vec3& near) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(near, hit, Reach(), areaMask)) return false;
    warnedOffMesh_ = false;
    transform().SetPosition(hit.position);
    return true;
}

bool NavMeshAgent::Plan() {
    // A failed plan leaves wantsPath_ set, so a later mesh change tries again.
    hasPath_ = NavMesh::CalculatePath(transform().position(), destination_, areaMask, path_);
    nextCorner_ = 1;  // the first corner is where the agent stands
    return hasPath_;
}

void NavMeshAgent::Halt() {
    currentSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

// The velocity the agent is aiming for, before Move limits how fast its speed may change.
glm::vec3 NavMeshAgent::desiredVelocity() const {
    if (!hasPath_ || isStopped || nextCorner_ >= path_.corners.size()) return glm::vec3(0.0f);
    const glm::vec3 from = transform().position();
    const glm::vec3 toward = path_.corners[nextCorner_] - from;
    const float length = glm::length(toward);
    // Avoids dividing by a length near zero.
    if (length < 1e-4f) return glm::vec3(0.0f);
    float desired = std::max(0.0f, speed);
    if (autoBraking) {
        const float travel = std::max(0.0f, Remaining(from) - stoppingDistance);
        desired = std::min(desired, std::sqrt(2.0f * std::max(0.0f, acceleration) * travel));
    }
    return toward * (desired / length);
}

void NavMeshAgent::Move(float dt) {
    if (!hasPath_) {
        Halt();
        return;
    }
    const glm::vec3 from = transform().position();
    // Distance left along the path, not in a straight line, until stoppingDistance is reached.
    const float travel = std::max(0.0f, Remaining(from) - stoppingDistance);
    const float pickUp = std::max(0.0f, acceleration);
    float desired = isStopped ? 0.0f : std::max(0.0f, speed);
    // The speed from which slowing at `acceleration` stops exactly where the agent should.
    if (autoBraking) desired = std::min(desired, std::sqrt(2.0f * pickUp * travel));
    // The speed changes by at most acceleration times dt. From rest with speed 3.5, acceleration 8
    // and dt 0.1 it becomes 0.8, a step of 0.08. With 0.25 left to travel, braking caps the target
    // speed at sqrt(2 * 8 * 0.25) = 2.
    currentSpeed_ = desired > currentSpeed_ ? std::min(desired, currentSpeed_ + pickUp * dt)
                                            : std::max(desired, currentSpeed_ - pickUp * dt);
    const float step = std::min(currentSpeed_ * dt, travel);
    const bool arrives = travel - step <= kArrival;

    glm::vec3 to = Advance(from, step);
    // Snapping to the last corner removes rounding error and marks the path as used up. With a
    // positive stopping distance the agent halts short and keeps its path, so it walks on if that
    // distance is lowered.
    if (arrives && stoppingDistance <= 0.0f) {
        to = path_.corners.back();
        nextCorner_ = path_.corners.size();
    }
    // Straight lines between corners cut through bumps in the mesh; the height follows it.
    NavMeshHit ground;
    // If no mesh is found nearby, the height along the path stands.
    if (NavMesh::SamplePosition(to, ground, Reach(), areaMask)) to.y = ground.position.y;
    // Taken from the actual displacement, so it includes the height correction.
    velocity_ = (to - from) / dt;
    transform().SetPosition(to);
    if (!arrives) return;
    Halt();
    if (nextCorner_ >= path_.corners.size()) {
        hasPath_ = false;
        wantsPath_ = false;
    }
}

// Walks `step` along the corners, carrying what is left past each one. With corners 1 and 3 units
// ahead on a line, a step of 1.5 passes the first and ends 0.5 beyond it. A corner at zero
// distance is skipped, so the division is never by zero.
glm::vec3 NavMeshAgent::Advance(glm::vec3 from, float step) {
    while (nextCorner_ < path_.corners.size()) {
        const glm::vec3& corner = path_.corners[nextCorner_];
        const float distance = glm::distance(from, corner);
        if (distance > step) return from + (corner - from) * (step / distance);
        from = corner;
        step -= distance;
        ++nextCorner_;
    }
    return from;
}

// Length of the path from `from` through the corners not yet reached; 0 when none are left.
float NavMeshAgent::Remaining(const glm::vec3& from) const {
    float total = 0.0f;
    glm::vec3 at = from;
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        total += glm::distance(at, path_.corners[i]);
        at = path_.corners[i];
    }
    return total;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || IsDestroyed()) return 0.0f;
    return Remaining(transform().position());
}

void NavMeshAgent::Turn(float dt) {
    // heading.y holds the world z component. Motion that is nearly vertical or nil gives no usable
    // direction, so the agent keeps its facing.
    const glm::vec2 heading(velocity_.x, velocity_.z);
    if (glm::length(heading) < 1e-3f) return;
    const glm::vec3 forward = transform().forward();
    const float current = glm::degrees(std::atan2(forward.x, forward.z));
    const float wanted = glm::degrees(std::atan2(heading.x, heading.y));
    const float most = std::max(0.0f, angularSpeed) * dt;
    // The remainder picks the shorter way round: from 350 to 10 degrees the difference of -340
    // becomes 20. At an angularSpeed of 120 and dt 0.1 the turn is then limited to 12.
    const float turn = std::clamp(std::remainder(wanted - current, 360.0f), -most, most);
    // Only the yaw is kept; pitch and roll are set to zero.
    transform().SetRotation(Transform::Euler(glm::vec3(0.0f, current + turn, 0.0f)));
}

}  // namespace cd
