/*
 * Lays a fading offset over the object's local pose after a shot. The event shared by all
 * launchers reaches Concerns, which filters it, and Kick restarts the clock; LateUpdate then
 * writes the rest pose plus the offset. It remembers what it wrote, so on the next frame it can
 * tell its own pose from one that something else has set.
 */
#include "platform/kits/weapons/WeaponCameraEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/runtime/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(WeaponCameraEffect) {
    type.Field("launcher", &WeaponCameraEffect::launcher)
        .Field("kickBack", &WeaponCameraEffect::kickBack)
        .Field("kickPitch", &WeaponCameraEffect::kickPitch)
        .Field("shakeAmplitude", &WeaponCameraEffect::shakeAmplitude)
        .Field("shakeFrequency", &WeaponCameraEffect::shakeFrequency)
        .Field("duration", &WeaponCameraEffect::duration)
        .Op("Kick", &WeaponCameraEffect::Kick)
        .Op("kicking", &WeaponCameraEffect::kicking);
}

void WeaponCameraEffect::OnEnable() {
    subscription_ = WeaponLauncher::fired().Subscribe([this](WeaponLauncher& shooter) {
        if (Concerns(shooter)) Kick();
    });
}

// The offset is taken off at once, since LateUpdate will not run to settle a kick cut short.
void WeaponCameraEffect::OnDisable() {
    WeaponLauncher::fired().Unsubscribe(subscription_);
    subscription_ = 0;
    RestoreRest();
    kicking_ = false;
}

bool WeaponCameraEffect::Concerns(WeaponLauncher& shooter) const {
    if (launcher) return launcher.get() == &shooter;
    const Camera* camera = shooter.currentCamera.get();
    if (!camera) return false;
    return camera->transform().IsChildOf(transform()) || transform().IsChildOf(camera->transform());
}

// Only the clock restarts. The rest pose is kept, so rapid fire does not push the camera further
// back with each shot.
void WeaponCameraEffect::Kick() {
    kicking_ = true;
    elapsed_ = 0.0f;
}

float WeaponCameraEffect::strength() const {
    if (!kicking_ || duration <= 0.0f) return 0.0f;
    const float left = 1.0f - std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    return left * left;  // a sharp jolt that eases out
}

void WeaponCameraEffect::RestoreRest() {
    // Only when nothing else moved it since: then the pose it has now is someone else's.
    Transform& t = transform();
    if (offsetApplied_ && t.localPosition() == writtenPosition_ && t.localRotation() == writtenRotation_) {
        t.SetLocalPosition(restPosition_);
        t.SetLocalRotation(restRotation_);
    }
    offsetApplied_ = false;
}

void WeaponCameraEffect::LateUpdate() {
    Transform& t = transform();
    const bool ours =
        offsetApplied_ && t.localPosition() == writtenPosition_ && t.localRotation() == writtenRotation_;
    // A pose set by someone else becomes the new rest. Taking our own written pose as rest would
    // add the offset again every frame.
    if (!ours) {
        restPosition_ = t.localPosition();
        restRotation_ = t.localRotation();
    }
    if (!kicking_) {
        RestoreRest();
        return;
    }
    elapsed_ += Time::deltaTime();
    const float s = strength();
    if (elapsed_ >= duration || s <= 0.0f) {
        kicking_ = false;
        RestoreRest();
        return;
    }
    // The second sine runs at 1.37 times the rate and starts shifted, so the two axes do not move
    // in step along one slanted line.
    const float phase = glm::two_pi<float>() * shakeFrequency * elapsed_;
    const glm::vec3 offset(std::sin(phase) * shakeAmplitude * s,
                           std::sin(phase * 1.37f + 1.0f) * shakeAmplitude * s, -kickBack * s);
    // Negative about x tips the view up.
    const glm::quat tip = glm::angleAxis(glm::radians(-kickPitch * s), glm::vec3(1.0f, 0.0f, 0.0f));
    // The offset is in the camera's own axes; the rest rotation turns it into the parent's axes,
    // in which the local position is measured.
    t.SetLocalPosition(restPosition_ + restRotation_ * offset);
    t.SetLocalRotation(restRotation_ * tip);
    // Read back from the transform, because the next frame compares for exact equality with what
    // it holds.
    writtenPosition_ = t.localPosition();
    writtenRotation_ = t.localRotation();
    offsetApplied_ = true;
}

}  // namespace cd
