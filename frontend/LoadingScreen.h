#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Slider.h"

// A short timed loading overlay: each time it is shown its slider fills in about 3.7 s of game
// time. It swaps the small banner for the big one while it fills, shows an interstitial at 70 %,
// and hides itself when full.
class LoadingScreen : public cd::MonoBehaviour {
  public:
    static constexpr float kFillPerSecond = 0.27f;
    static constexpr float kInterstitialAt = 0.7f;

    cd::Ref<cd::Slider> loadingSlider{"loadingSlider"};
    bool oneTime = false;  // this showing's interstitial was asked for
    bool Single = false;   // this showing's end was handled

    void OnEnable() override;
    void Update() override;
};
