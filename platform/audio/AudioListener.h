#pragma once

#include "platform/runtime/Behaviour.h"

namespace cd {

// The ears of the scene. Its static settings hold for all sound: `volume` is the master volume
// (0..1, the game sets it from its sound setting) and `pause` holds every source where it is.
class AudioListener : public Behaviour {
  public:
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

}  // namespace cd
