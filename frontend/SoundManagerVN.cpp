/*
 * Keeps one sound player alive across scenes and plays through two sources, music on its own
 * object and effects on `resource`. A play call replaces the source's clip and starts it, so each
 * source carries one sound at a time. The countdown borrows the effects source, which
 * OffPlayTimmerSound must hand back.
 */
#include "frontend/SoundManagerVN.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

void SoundManagerVN::Awake() {
    // A duplicate leaves before it can take over Instance or reach the wipe below, so
    // isDeletePrefs does not act again on each return to the scene.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = *this;
    DontDestroyOnLoad(gameObject());
    if (isDeletePrefs) cd::World::Current().Service<cd::PrefsStore>().DeleteAll();
}

cd::AudioSource& SoundManagerVN::Music() const {
    cd::Ref<cd::AudioSource> music = GetComponent<cd::AudioSource>();
    music.SetField("music audio source");
    return *music;
}

void SoundManagerVN::PlayAudio(std::shared_ptr<cd::AudioClip> clip) {
    cd::AudioSource& music = Music();
    music.clip = std::move(clip);
    music.Play();
}

// The clip given becomes the music source's clip even though it is not played.
void SoundManagerVN::StopAudio(std::shared_ptr<cd::AudioClip> clip) {
    cd::AudioSource& music = Music();
    music.clip = std::move(clip);
    music.Stop();
}

void SoundManagerVN::PlayOneShotSounds(std::shared_ptr<cd::AudioClip> clip) {
    resource->clip = std::move(clip);
    resource->Play();
}

void SoundManagerVN::PlayOneShotSoundsFail(std::shared_ptr<cd::AudioClip> clip) {
    PlayOneShotSounds(std::move(clip));
    Music().Stop();
}

// Half volume and looping stay set on `resource` until OffPlayTimmerSound resets them, so call
// that before playing other effects.
void SoundManagerVN::PlayTimmerSound() {
    resource->clip = timer;
    resource->Play();
    resource->volume = 0.5f;
    resource->loop = true;
    Music().Stop();
}

// Does not restart the music that PlayTimmerSound stopped; that takes PlayAudio.
void SoundManagerVN::OffPlayTimmerSound() {
    resource->loop = false;
    resource->volume = 1.0f;
    resource->Stop();
}

CD_REFLECT(SoundManagerVN) {
    type.Field("resource", &SoundManagerVN::resource)
        .Field("BgSound", &SoundManagerVN::BgSound)
        .Field("menuSound", &SoundManagerVN::menuSound)
        .Field("click", &SoundManagerVN::click)
        .Field("LevelComplete", &SoundManagerVN::LevelComplete)
        .Field("levelFail", &SoundManagerVN::levelFail)
        .Field("timer", &SoundManagerVN::timer)
        .Field("isDeletePrefs", &SoundManagerVN::isDeletePrefs)
        .Op("PlayAudio", &SoundManagerVN::PlayAudio)
        .Op("StopAudio", &SoundManagerVN::StopAudio)
        .Op("PlayOneShotSounds", &SoundManagerVN::PlayOneShotSounds)
        .Op("PlayOneShotSoundsFail", &SoundManagerVN::PlayOneShotSoundsFail)
        .Op("PlayTimmerSound", &SoundManagerVN::PlayTimmerSound)
        .Op("OffPlayTimmerSound", &SoundManagerVN::OffPlayTimmerSound)
        .StaticField("Instance", &SoundManagerVN::Instance);
}
