#include "platform/kits/walker/AICharacterControl.h"

#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(AICharacterControl) {
    type.Field("target", &AICharacterControl::target)
        .Field("agent", &AICharacterControl::agent)
        .Field("character", &AICharacterControl::character)
        .Field("repathDistance", &AICharacterControl::repathDistance)
        .Field("walking", &AICharacterControl::walking)
        .Op("SetTarget", &AICharacterControl::SetTarget)
        .Op("Walk", &AICharacterControl::Walk)
        .Op("Stop", &AICharacterControl::Stop)
        .Op("arrived", &AICharacterControl::arrived);
}

void AICharacterControl::Start() {
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!character) character = GetComponent<ThirdPersonController>();
    if (NavMeshAgent* a = agent.get()) a->updateRotation = false;  // the character turns itself
}

bool AICharacterControl::Ready() {
    NavMeshAgent* a = agent.get();
    if (!a || !character) return false;
    // The agent places the body; physics pushing it as well would make it drift off the path.
    // Kept so even when something (a revive) hands the body back to physics.
    if (Rigidbody* body = a->GetComponent<Rigidbody>().get(); body && !body->isKinematic)
        body->isKinematic = true;
    return true;
}

void AICharacterControl::SetTarget(Ref<Transform> newTarget) {
    target = newTarget;
    hasPlan_ = false;
    arrived_ = !target;
}

void AICharacterControl::Walk() {
    walking = true;
    hasPlan_ = false;
}

void AICharacterControl::Stop() {
    walking = false;
    hasPlan_ = false;
    if (NavMeshAgent* a = agent.get()) a->ResetPath();
    if (ThirdPersonController* c = character.get()) c->Move(glm::vec3(0.0f));
}

void AICharacterControl::Update() {
    if (!Ready()) return;
    NavMeshAgent& a = *agent;
    ThirdPersonController& c = *character;
    const Transform* goal = target.get();
    if (c.isDead || !walking || !goal) {
        if (a.hasPath()) a.ResetPath();
        hasPlan_ = false;
        arrived_ = !goal || !walking || arrived_;
        c.Move(glm::vec3(0.0f));
        return;
    }
    const glm::vec3 where = goal->position();
    if (!hasPlan_ || glm::distance(where, planned_) > repathDistance) {
        // A destination given before the agent stands on a mesh is kept and walked to later.
        a.SetDestination(where);
        planned_ = where;
        hasPlan_ = true;
        arrived_ = false;
    }
    a.isStopped = false;
    if (a.hasPath() || a.pathPending()) {
        c.Move(a.velocity());
    } else {
        arrived_ = true;
        c.Move(glm::vec3(0.0f));
    }
}

}  // namespace cd
