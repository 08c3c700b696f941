/*
 * Stands in for the ad services by appending each call's name to one shared list, so a test can
 * compare the exact order of requests. The check methods go through Note, which records the call
 * and answers false, so callers take the path where no ad is ready. The load, show and hide
 * methods only record and display nothing.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/mobile/AdPosition.h"
#include "services/VN_AdsCall.h"

namespace frontend_test {

// An ad facade that writes down, in order, every call the front end makes on it.
class AdsCallRecorder : public Vantor_Mediation::VN_AdsCall {
  public:
    std::vector<std::string> calls;

    // Hands over the list and leaves an empty one behind, so the next Take returns only the calls
    // made since this one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    bool checkSmallFirstBannerAD() override { return Note("checkSmallFirstBannerAD", false); }
    void loadBanner1() override { calls.push_back("loadBanner1"); }
    void showBanner1() override { calls.push_back("showBanner1"); }
    void hideBanner1() override { calls.push_back("hideBanner1"); }
    bool checkSmallSecondBannedAD() override { return Note("checkSmallSecondBannedAD", false); }
    void loadBanner2() override { calls.push_back("loadBanner2"); }
    void showBanner2() override { calls.push_back("showBanner2"); }
    void hideBanner2() override { calls.push_back("hideBanner2"); }
    bool checkInterstitialAD() override { return Note("checkInterstitialAD", false); }
    void showInterstitialAD() override { calls.push_back("showInterstitialAD"); }
    void loadInterstitialAD() override { calls.push_back("loadInterstitialAD"); }
    bool checkRewardAD() override { return Note("checkRewardAD", false); }
    void loadRewardVideoAD() override { calls.push_back("loadRewardVideoAD"); }
    // The reward delegate is dropped uncalled here and in the other two rewarded shows, so no
    // reward is granted through this facade.
    void showRewardVideo(RewardUserDelegate) override { calls.push_back("showRewardVideo"); }
    void showRewardednterstitialAD(RewardUserDelegate) override {
        calls.push_back("showRewardednterstitialAD");
    }
    bool checkRewardIntAD() override { return Note("checkRewardIntAD", false); }
    void loadRewardInt() override { calls.push_back("loadRewardInt"); }
    void showRewardInt(RewardUserDelegate) override { calls.push_back("showRewardInt"); }
    bool checkBigBannerAD() override { return Note("checkBigBannerAD", false); }
    void loadBigBannerAD() override { calls.push_back("loadBigBannerAD"); }
    // Only BottomLeft is told apart; every other position is recorded with the same "other" text.
    void showBigBannerAD(cd::AdPosition position) override {
        calls.push_back(position == cd::AdPosition::BottomLeft ? "showBigBannerAD BottomLeft"
                                                               : "showBigBannerAD other");
    }
    void hideBigBanner() override { calls.push_back("hideBigBanner"); }
    void showAppOpenAD() override { calls.push_back("showAppOpenAD"); }

  private:
    // Records before returning, so a check shows up in the list ahead of whatever the caller does
    // with the answer.
    bool Note(const char* call, bool answer) {
        calls.push_back(call);
        return answer;
    }
};

}  // namespace frontend_test
