#pragma once

#include <cstdint>
#include <functional>

#include "platform/mobile/AdPosition.h"
#include "platform/runtime/MonoBehaviour.h"
#include "services/AdsLoadingStatus.h"

namespace Vantor_Mediation {

// The ad facade game code talks to: it finds the one live VN_AdsCall and calls these. The
// mediation manager (Vantor_Admob) is the implementation; the loading states are process-wide
// so that they outlast scene changes.
class VN_AdsCall : public cd::MonoBehaviour {
  public:
    using RewardUserDelegate = std::function<void()>;
    using AfterLoading = std::function<void()>;

    bool testingMode = false;    // test ad units; the remote switch and interval are ignored
    bool disbaleLogMode = true;  // ad log lines are suppressed
    int32_t a = 0;               // the rewarded format showRewardADsBoth uses next: 0 video, 1 interstitial

    static inline AdsLoadingStatus rewardADs_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus interstitial_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus smallBanner_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus small2ndBanner_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus bigBanner_Status = AdsLoadingStatus::NotLoaded;

    virtual bool checkSmallFirstBannerAD() = 0;
    virtual void loadBanner1() = 0;
    virtual void showBanner1() = 0;
    virtual void hideBanner1() = 0;
    virtual bool checkSmallSecondBannedAD() = 0;
    virtual void loadBanner2() = 0;
    virtual void showBanner2() = 0;
    virtual void hideBanner2() = 0;
    virtual bool checkInterstitialAD() = 0;
    virtual void showInterstitialAD() = 0;
    virtual void loadInterstitialAD() = 0;
    virtual bool checkRewardAD() = 0;
    virtual void loadRewardVideoAD() = 0;
    virtual void showRewardVideo(RewardUserDelegate reward) = 0;
    virtual void showRewardednterstitialAD(RewardUserDelegate reward) = 0;
    virtual bool checkRewardIntAD() = 0;
    virtual void loadRewardInt() = 0;
    virtual void showRewardInt(RewardUserDelegate reward) = 0;
    virtual bool checkBigBannerAD() = 0;
    virtual void loadBigBannerAD() = 0;
    virtual void showBigBannerAD(cd::AdPosition position) = 0;
    virtual void hideBigBanner() = 0;
    virtual void showAppOpenAD() = 0;

    // Keeps the callback for the loading overlay (LoadingAds), which runs it after its interstitial.
    void ShowInt(AfterLoading afterLoading);
    // Alternates the rewarded video and the rewarded interstitial, whatever each one finds.
    void showRewardADsBoth(RewardUserDelegate reward);
    // showRewardADsBoth paying out through GiveReward.
    void ShowRewardVideo();
    void GiveReward();
};

}  // namespace Vantor_Mediation
