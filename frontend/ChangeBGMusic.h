#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/MonoBehaviour.h"

// Layout data for a scene's background music: the music and level it wants and the ones it
// replaced. It does nothing by itself.
class ChangeBGMusic : public cd::MonoBehaviour {
  public:
    float volume = 0.0f;
    std::shared_ptr<cd::AudioClip> bgMusic;
    float LastVolume = 0.0f;
    std::shared_ptr<cd::AudioClip> LastClip;
};
