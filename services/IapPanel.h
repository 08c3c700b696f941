#pragma once

#include "platform/runtime/MonoBehaviour.h"

// For buttons that offer a reward for watching a video: each button passes its reward type.
class IapPanel : public cd::MonoBehaviour {
  public:
    // Stores the type in Data_VN::AdType and asks the ad facade for a rewarded video that pays
    // through GiverewaredNow. Without a facade in the scene the type stays stored, nothing more.
    void ShowRewardedAd(int AdType);
    // The reward callback.
    void GiverewaredNow();
    void HideMedBanner();

    // Left on screens from ad testing; they do nothing.
    void ShowInterstitialTest() {}
    void ShowRewardedTest() {}
    void ShowDebugger() {}

  private:
    // What GiverewaredNow does; it needs nothing of the panel, so a video that ends after the
    // panel is gone still pays.
    static void PayReward();
};
