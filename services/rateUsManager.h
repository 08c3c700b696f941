#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"

// The rate-us popup for buttons and animations, kept across scenes; on a device that has rated
// already it stays idle and opens nothing.
class rateUsManager : public cd::MonoBehaviour {
  public:
    static inline cd::Ref<rateUsManager> instance;

    cd::Ref<cd::GameObject> rateUsObject{"rateUsObject"};

    void Awake() override;
    // Opens the popup (time scale 0.3, sound off); its rating panel puts them back.
    void activeRateUs();
};
