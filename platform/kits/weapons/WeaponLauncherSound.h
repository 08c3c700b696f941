#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class AudioSource;
class WeaponLauncher;

// The report of a gun: each shot of `launcher` (the one on this object when not set) plays `shot`
// once on `source` (this object's AudioSource when not set), over any shot still ringing.
class WeaponLauncherSound : public MonoBehaviour {
  public:
    Ref<WeaponLauncher> launcher{"launcher"};
    Ref<AudioSource> source{"source"};
    std::shared_ptr<AudioClip> shot;
    float volumeScale = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Fired(WeaponLauncher& from);

    Event<WeaponLauncher&>::Id subscription_ = 0;
};

}  // namespace cd
