#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

// The app-wide sound player every screen uses for music and interface sounds. It lives on the
// boot scene's object tagged "SoundManager", beside the music audio source; `resource` (its first
// child) carries the second source, for interface sounds and short effects. Screens mute all sound
// by switching both sources off. Made once, it is kept across scene loads; a second one, from a
// scene entered again, removes itself.
class SoundManagerVN : public cd::MonoBehaviour {
  public:
    static constexpr const char* kTag = "SoundManager";
    static inline cd::Ref<SoundManagerVN> Instance;

    cd::Ref<cd::AudioSource> resource{"resource"};
    std::shared_ptr<cd::AudioClip> BgSound;  // gameplay music
    std::shared_ptr<cd::AudioClip> menuSound;
    std::shared_ptr<cd::AudioClip> click;
    std::shared_ptr<cd::AudioClip> LevelComplete;
    std::shared_ptr<cd::AudioClip> levelFail;
    std::shared_ptr<cd::AudioClip> timer;  // countdown tick, looped
    bool isDeletePrefs = false;            // wipe every setting at each start (a development aid)

    void Awake() override;

    // The music source: the clip from the start.
    void PlayAudio(std::shared_ptr<cd::AudioClip> clip);
    void StopAudio(std::shared_ptr<cd::AudioClip> clip);
    // The `resource` source: the clip from the start, cutting off the sound before it.
    void PlayOneShotSounds(std::shared_ptr<cd::AudioClip> clip);
    // The same, and the music stops.
    void PlayOneShotSoundsFail(std::shared_ptr<cd::AudioClip> clip);
    // The countdown tick on `resource`, looping at half volume; the music stops.
    void PlayTimmerSound();
    void OffPlayTimmerSound();

  private:
    cd::AudioSource& Music() const;
};
