/*
 * Registers the listener's static volume and pause settings for reflection.
 */
#include "platform/audio/AudioListener.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(AudioListener) {
    type.StaticField("volume", &AudioListener::volume).StaticField("pause", &AudioListener::pause);
}

}  // namespace cd
