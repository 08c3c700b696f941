#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class NavMeshAgent;
class Rigidbody;
class ThirdPersonController;
class Transform;

// Walks a character to `target` along the nav mesh. The NavMeshAgent on its object moves the
// body (so the body is made kinematic: the agent's path, not the physics, places it) but does not
// turn it; the ThirdPersonController on its object is given the agent's velocity, so that it
// turns toward where it goes and reports its speed. It stops at the target (the agent's
// `stoppingDistance` short of it), follows a target that moves, and stands while its character
// is dead or while it is told to Stop.
class AICharacterControl : public MonoBehaviour {
  public:
    Ref<Transform> target{"target"};
    Ref<NavMeshAgent> agent{"agent"};                   // on its object when not set
    Ref<ThirdPersonController> character{"character"};  // on its object when not set
    float repathDistance = 0.5f;                        // the target moved this far: a new path
    bool walking = true;

    // Whether it has reached the target (or has none) and stands.
    bool arrived() const { return arrived_; }

    void SetTarget(Ref<Transform> newTarget);
    void Walk();
    void Stop();

    void Start() override;
    void Update() override;

  private:
    bool Ready();

    glm::vec3 planned_{0.0f};
    bool hasPlan_ = false;
    bool arrived_ = true;
};

}  // namespace cd
