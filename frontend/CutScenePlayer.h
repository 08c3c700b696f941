#pragma once

#include "platform/runtime/MonoBehaviour.h"

// The garage's cut-scene player: what the purchase celebration plays on, and how long it runs.
// The runtime has no timeline player yet, so the scene's camera moves are the designer's own
// objects under the cut scene; this holds its length and whether it runs.
class CutScenePlayer : public cd::MonoBehaviour {
  public:
    float duration = 0.0f;  // seconds
    bool isPlaying = false;

    void Play();
    void Stop();
};
