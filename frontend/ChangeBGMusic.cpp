/*
 * Only registers the four fields by name; no code here plays, swaps or restores the music.
 */
#include "frontend/ChangeBGMusic.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/runtime/TypeBuilder.h"

CD_REFLECT(ChangeBGMusic) {
    type.Field("volume", &ChangeBGMusic::volume)
        .Field("bgMusic", &ChangeBGMusic::bgMusic)
        .Field("LastVolume", &ChangeBGMusic::LastVolume)
        .Field("LastClip", &ChangeBGMusic::LastClip);
}
