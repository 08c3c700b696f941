#pragma once

#include <string>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CharacterHealth;
class ShooterMeleeInput;
class ThirdPersonCamera;
class ThirdPersonController;
class Transform;

// The walking character's lock-on, made to be extended. Its input (`tpInput`) calls UpdateLockOn
// after every input update; a subclass overrides that to decide when to lock. The base gives it
// what it needs: the camera and the character controller (through the input), LockOn and
// ReleaseLock, which set and clear the camera's lock target, and `strafeWhileLockedOn`.
//
// On its own it locks on a press of the input's `lockOnInput` and off on the next; when its target
// dies, leaves `range` or is gone it moves to the nearest other one, and lets go when there is
// none. A target is a living character (a CharacterHealth) within `range`, with one of
// `targetTags` when any are given, other than the character itself; the nearest is taken.
class LockOnBase : public MonoBehaviour {
  public:
    Ref<ShooterMeleeInput> tpInput{"tpInput"};  // found on its object when not set
    float range = 12.0f;
    std::vector<std::string> targetTags;
    bool strafeWhileLockedOn = true;
    float searchInterval = 0.25f;  // seconds between searches while nothing is in range

    // Whether the last update wanted the lock.
    bool isLockingOn = false;

    ThirdPersonCamera* camera() const;
    ThirdPersonController* controller() const;
    // The camera's lock target, null when it has none.
    Transform* lockTarget() const;

    // Keeps the camera's lock on its current target while that is still a valid one, else puts it
    // on the nearest valid target (none in range: no lock target). True when locked on something.
    bool LockOn();
    // Clears the camera's lock target.
    void ReleaseLock();
    // The nearest valid target now, null when there is none.
    Transform* FindTarget() const;
    bool IsValidTarget(const Transform& candidate) const;

    // Called by the input after each of its updates.
    virtual void UpdateLockOn();

    void Start() override;

  protected:
    // The lock as a wanted state: with `locking` the camera locks on (not newly while the
    // character is in a custom action, when a lost target ends it), without it lets go. Unless the
    // character only strafes, its lock-in-strafe flag follows: strafing while locked on is
    // enabled, it is locking, and the camera has a target.
    void FollowLock(bool locking);

  private:
    bool toggled_ = false;
    float lastSearch_ = -1e9f;
};

}  // namespace cd
