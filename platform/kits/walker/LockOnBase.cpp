/*
 * Chooses which character the camera is locked on and keeps that choice valid from update to
 * update. UpdateLockOn turns presses into a toggled state, FollowLock applies that state to the
 * camera and the walker, LockOn keeps or replaces the target, and FindTarget takes the nearest
 * candidate that IsValidTarget accepts. The target itself is stored only in the camera, which is
 * reached through the input, so the methods check for a missing input, camera or controller before
 * they act.
 */
#include "platform/kits/walker/LockOnBase.h"

#include <algorithm>

#include "platform/kits/walker/CharacterHealth.h"
#include "platform/kits/walker/ShooterMeleeInput.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(LockOnBase) {
    type.Field("tpInput", &LockOnBase::tpInput)
        .Field("range", &LockOnBase::range)
        .Field("targetTags", &LockOnBase::targetTags)
        .Field("strafeWhileLockedOn", &LockOnBase::strafeWhileLockedOn)
        .Field("searchInterval", &LockOnBase::searchInterval)
        .Field("isLockingOn", &LockOnBase::isLockingOn)
        .Op("LockOn", &LockOnBase::LockOn)
        .Op("ReleaseLock", &LockOnBase::ReleaseLock)
        .Op("UpdateLockOn", &LockOnBase::UpdateLockOn);
}

void LockOnBase::Start() {
    if (!tpInput) tpInput = GetComponent<ShooterMeleeInput>();
    // The input calls this lock-on; one that found none on its own object is told of it here.
    if (ShooterMeleeInput* input = tpInput.get(); input && !input->lockOn)
        input->lockOn = Ref<LockOnBase>(*this);
}

ThirdPersonCamera* LockOnBase::camera() const {
    const ShooterMeleeInput* input = tpInput.get();
    return input ? input->tpCamera.get() : nullptr;
}

ThirdPersonController* LockOnBase::controller() const {
    const ShooterMeleeInput* input = tpInput.get();
    return input ? input->cc.get() : nullptr;
}

Transform* LockOnBase::lockTarget() const {
    const ThirdPersonCamera* view = camera();
    return view ? view->lockTarget.get() : nullptr;
}

bool LockOnBase::IsValidTarget(const Transform& candidate) const {
    const ThirdPersonController* walker = controller();
    if (!walker || !candidate.gameObject().activeInHierarchy()) return false;
    const Transform& self = walker->transform();
    // Tested both ways, since the candidate may sit above or below the walker in the hierarchy and
    // still be the same character.
    if (candidate.IsChildOf(self) || self.IsChildOf(candidate)) return false;
    // The search goes up the hierarchy, so a transform below a character's root counts as that
    // character.
    const CharacterHealth* health = candidate.gameObject().GetComponentInParent<CharacterHealth>().get();
    if (!health || health->isDead) return false;
    if (!targetTags.empty() &&
        std::none_of(targetTags.begin(), targetTags.end(),
                     [&](const std::string& tag) { return candidate.gameObject().CompareTag(tag); }))
        return false;
    return glm::distance(candidate.position(), self.position()) <= range;
}

Transform* LockOnBase::FindTarget() const {
    const ThirdPersonController* walker = controller();
    if (!walker) return nullptr;
    const glm::vec3 at = walker->transform().position();
    Transform* nearest = nullptr;
    // Read only once a candidate has been accepted, so the starting 0 does not shut out the first
    // one. At equal distances the earlier candidate stays.
    float best = 0.0f;
    for (const Ref<CharacterHealth>& candidate : World::Current().FindObjectsOfType<CharacterHealth>()) {
        const CharacterHealth* health = candidate.get();
        if (!health || !IsValidTarget(health->transform())) continue;
        const float distance = glm::distance(health->transform().position(), at);
        if (nearest && distance >= best) continue;
        nearest = &health->transform();
        best = distance;
    }
    return nearest;
}

bool LockOnBase::LockOn() {
    ThirdPersonCamera* view = camera();
    if (!view) return false;
    if (const Transform* current = view->lockTarget.get(); current && IsValidTarget(*current)) return true;
    // Dropped before the interval check, so a dead or distant target does not stay on the camera
    // while the next search has to wait.
    view->lockTarget.Reset();
    // Searching walks every character; while none is in range it is done only now and then.
    const float now = Time::time();
    if (now - lastSearch_ < searchInterval) return false;
    Transform* found = FindTarget();
    // A miss starts the wait: with an interval of 0.25, one at 10.0 s holds off the next search
    // until 10.25 s. A find sets the time far back instead, so that losing this target allows a
    // search at once.
    lastSearch_ = found ? -1e9f : now;
    if (!found) return false;
    view->lockTarget = Ref<Transform>(*found);
    return true;
}

void LockOnBase::ReleaseLock() {
    isLockingOn = false;
    if (ThirdPersonCamera* view = camera()) view->lockTarget.Reset();
}

void LockOnBase::FollowLock(bool locking) {
    ThirdPersonController* walker = controller();
    if (!camera() || !walker) return;
    isLockingOn = locking;
    if (!locking) {
        ReleaseLock();
    } else if (!walker->customAction) {
        LockOn();
    } else if (!lockTarget()) {
        // During a custom action the current target is neither checked nor replaced; the lock ends
        // only when the camera has no target left.
        ReleaseLock();
    }
    // Evaluated after the lock is settled above, so a search that found nothing also turns
    // strafing off in this same update.
    if (walker->locomotionType != LocomotionType::OnlyStrafe)
        walker->lockInStrafe = strafeWhileLockedOn && locking && lockTarget() != nullptr;
}

void LockOnBase::UpdateLockOn() {
    ShooterMeleeInput* input = tpInput.get();
    if (!input) return;
    const bool pressed = input->lockOnInput;
    // Consumed even when it cannot be used, so a press made during a custom action does not flip
    // the lock once the action is over.
    input->lockOnInput = false;
    const ThirdPersonController* walker = controller();
    if (pressed && walker && !walker->customAction) toggled_ = !toggled_;
    FollowLock(toggled_);
    // Nothing to lock on (or the target was lost with none to take its place): the lock ends.
    if (toggled_ && !lockTarget()) toggled_ = false;
}

}  // namespace cd
