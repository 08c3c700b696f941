/*
 * Plays a clip when its own launcher fires. OnEnable looks on the same object for a launcher and
 * audio source that were not set, then subscribes to the event all launchers share; Fired picks
 * out the right one, and OnDisable unsubscribes.
 */
#include "platform/kits/weapons/WeaponLauncherSound.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(WeaponLauncherSound) {
    type.Field("launcher", &WeaponLauncherSound::launcher)
        .Field("source", &WeaponLauncherSound::source)
        .Field("shot", &WeaponLauncherSound::shot)
        .Field("volumeScale", &WeaponLauncherSound::volumeScale);
}

void WeaponLauncherSound::OnEnable() {
    if (!launcher) launcher = GetComponent<WeaponLauncher>();
    if (!source) source = GetComponent<AudioSource>();
    // An id of 0 stands for no subscription, so the handler is registered once at a time.
    if (subscription_ == 0)
        subscription_ = WeaponLauncher::fired().Subscribe([this](WeaponLauncher& from) { Fired(from); });
}

void WeaponLauncherSound::OnDisable() {
    if (subscription_ != 0) WeaponLauncher::fired().Unsubscribe(subscription_);
    subscription_ = 0;
}

void WeaponLauncherSound::Fired(WeaponLauncher& from) {
    // Tried again here for a launcher added after OnEnable; if there is still none, the comparison
    // below rejects the shot.
    if (!launcher) launcher = GetComponent<WeaponLauncher>();
    // Every launcher raises the same event: only ours is heard here.
    if (launcher.get() != &from || !shot) return;
    AudioSource* s = source.get();
    if (!s || !s->isActiveAndEnabled()) return;
    s->PlayOneShot(shot, volumeScale);
}

}  // namespace cd
