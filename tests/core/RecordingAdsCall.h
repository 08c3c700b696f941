#pragma once

#include <string>
#include <vector>

#include "services/VN_AdsCall.h"

// An ad facade that records what it was asked and shows a rewarded ad at once when `fill` says
// so, calling the reward callback as the real one does when the video opens.
class RecordingAdsCall : public Vantor_Mediation::VN_AdsCall {
  public:
    bool fill = true;
    std::vector<std::string> calls;

    bool checkSmallFirstBannerAD() override { return false; }
    void loadBanner1() override {}
    void showBanner1() override {}
    void hideBanner1() override {}
    bool checkSmallSecondBannedAD() override { return false; }
    void loadBanner2() override {}
    void showBanner2() override {}
    void hideBanner2() override {}
    bool checkInterstitialAD() override { return false; }
    void showInterstitialAD() override {}
    void loadInterstitialAD() override {}
    bool checkRewardAD() override { return fill; }
    void loadRewardVideoAD() override {}
    void showRewardVideo(RewardUserDelegate reward) override { Show("showRewardVideo", reward); }
    void showRewardednterstitialAD(RewardUserDelegate reward) override {
        Show("showRewardednterstitialAD", reward);
    }
    bool checkRewardIntAD() override { return fill; }
    void loadRewardInt() override {}
    void showRewardInt(RewardUserDelegate reward) override { Show("showRewardInt", reward); }
    bool checkBigBannerAD() override { return false; }
    void loadBigBannerAD() override {}
    void showBigBannerAD(cd::AdPosition) override {}
    void hideBigBanner() override { calls.push_back("hideBigBanner"); }
    void showAppOpenAD() override {}

  private:
    void Show(const char* what, const RewardUserDelegate& reward) {
        calls.push_back(what);
        if (fill && reward) reward();
    }
};
