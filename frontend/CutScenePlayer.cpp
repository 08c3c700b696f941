/*
 * Keeps a running flag that the two calls set and clear; neither of them reads the duration.
 */
#include "frontend/CutScenePlayer.h"

#include "platform/runtime/TypeBuilder.h"

void CutScenePlayer::Play() {
    isPlaying = true;
}

void CutScenePlayer::Stop() {
    isPlaying = false;
}

CD_REFLECT(CutScenePlayer) {
    type.Field("duration", &CutScenePlayer::duration)
        .Field("isPlaying", &CutScenePlayer::isPlaying)
        .Op("Play", &CutScenePlayer::Play)
        .Op("Stop", &CutScenePlayer::Stop);
}
