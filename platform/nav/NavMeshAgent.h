#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

// Walks its object along nav mesh paths on game time: speeds up at `acceleration` to `speed`,
// slows down to arrive when `autoBraking`, stops `stoppingDistance` short of the destination and
// turns towards where it goes at `angularSpeed` (degrees a second) unless `updateRotation` is off.
//
// The agent stands on the mesh: it is put on it when it first finds one (and after every new
// bake), and its height follows the mesh as it walks. Paths are found at once, so `pathPending`
// only says that a destination waits for the agent to get onto a mesh (none baked yet, say); the
// path is found as soon as it does. Reaching the destination ends the path (`hasPath` false,
// `remainingDistance` 0); stopping short of it keeps the path.
class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;
    bool isStopped = false;
    int areaMask = NavMesh::AllAreas;

    // False when no path can be found now; a destination given while the agent is not on a mesh
    // is kept and walked to once it is.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` at once, without walking, and finds
    // the path to its destination again. False (and no move) when there is no mesh near there.
    bool Warp(const glm::vec3& position);

    float remainingDistance() const;
    glm::vec3 velocity() const { return velocity_; }
    // Where the agent wants to go now and how fast, before acceleration: towards its next
    // corner at `speed` (less when braking to arrive); zero without a path or while stopped.
    glm::vec3 desiredVelocity() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return wantsPath_ && !onMesh_; }
    bool isOnNavMesh() const { return onMesh_; }
    const NavMeshPath& path() const { return path_; }
    NavMeshPathStatus pathStatus() const { return path_.status; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static constexpr uint64_t kNoMeshSeen = std::numeric_limits<uint64_t>::max();

    bool Sync();
    bool Place(const glm::vec3& near);
    bool Plan();
    void Move(float dt);
    void Turn(float dt);
    glm::vec3 Advance(glm::vec3 from, float step);
    float Remaining(const glm::vec3& from) const;
    float Reach() const;
    void Halt();

    NavMeshPath path_;
    size_t nextCorner_ = 0;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    float currentSpeed_ = 0.0f;
    uint64_t meshVersion_ = kNoMeshSeen;
    bool wantsPath_ = false;
    bool hasPath_ = false;
    bool onMesh_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace cd
