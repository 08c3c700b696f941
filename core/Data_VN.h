#pragma once

#include <cstdint>

#include "platform/runtime/MonoBehaviour.h"

// Where the outcome of every rewarded video is paid. A screen that offers a reward stores its
// reward type in AdType, then asks the ad facade for a video; the facade's reward callback ends in
// RewardedAdWatched, which pays whatever AdType holds at that moment and reports its placement.
class Data_VN : public cd::MonoBehaviour {
  public:
    // The reward type of the latest request. Never cleared: a second reward without a new
    // request pays the same type again, and a request written before an earlier video paid out
    // wins for that video too.
    static inline int32_t AdType = 0;

    // Pays the reward of AdType: the steps of its row in order. A step whose target (a screen or
    // controller, found by its type name) is not in the scene ends the row there with an error
    // line, without the analytics event; what the steps before it did stays done. Types without
    // an effect only log.
    static void RewardedAdWatched();

    // The one instance lives for the whole run.
    void Start() override;
};
