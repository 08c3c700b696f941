/*
 * Holds the facade's own logic, which is the same for any implementation: keeping the overlay
 * callback, alternating the rewarded formats and paying the default reward. The showing itself
 * goes to the pure virtual methods, so nothing here checks whether an ad is loaded.
 */
#include "services/VN_AdsCall.h"

#include <utility>

#include "core/Data_VN.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "services/LoadingAds.h"

namespace Vantor_Mediation {

void VN_AdsCall::ShowInt(AfterLoading afterLoading) {
    // Only stores the callback and requests no ad; a second call before the overlay has run
    // replaces the first callback.
    LoadingAds::Notify = std::move(afterLoading);
}

void VN_AdsCall::showRewardADsBoth(RewardUserDelegate reward) {
    // Starting from a = 0, the first call shows the video and sets a to 1, the second shows the
    // interstitial and sets it back to 0. With any other value no ad is requested and the reward
    // is dropped.
    if (a == 1) {
        showRewardInt(std::move(reward));
        a = 0;
    } else if (a == 0) {
        showRewardVideo(std::move(reward));
        // Flipped without asking whether the video was shown, so the next call tries the other
        // format even after a failure.
        a = 1;
    }
}

void VN_AdsCall::ShowRewardVideo() {
    // The ad may end after this object is destroyed; the Ref is tested when the reward comes due,
    // and a dead facade pays nothing.
    cd::Ref<VN_AdsCall> self(*this);
    showRewardADsBoth([self] {
        if (self) self->GiveReward();
    });
}

void VN_AdsCall::GiveReward() {
    Data_VN::RewardedAdWatched();
    // Written whatever the ad log switch says.
    cd::Log::Info("RewardGiven");
}

}  // namespace Vantor_Mediation

CD_REFLECT_AS(Vantor_Mediation::VN_AdsCall, VN_AdsCall) {
    using Vantor_Mediation::VN_AdsCall;
    // Methods that take a callback are not registered, since a std::function is no value for a
    // button to pass; ShowRewardVideo is the registered way to a rewarded ad.
    type.Field("testingMode", &VN_AdsCall::testingMode)
        .Field("disbaleLogMode", &VN_AdsCall::disbaleLogMode)
        .Field("a", &VN_AdsCall::a)
        .Op("checkSmallFirstBannerAD", &VN_AdsCall::checkSmallFirstBannerAD)
        .Op("loadBanner1", &VN_AdsCall::loadBanner1)
        .Op("showBanner1", &VN_AdsCall::showBanner1)
        .Op("hideBanner1", &VN_AdsCall::hideBanner1)
        .Op("checkSmallSecondBannedAD", &VN_AdsCall::checkSmallSecondBannedAD)
        .Op("loadBanner2", &VN_AdsCall::loadBanner2)
        .Op("showBanner2", &VN_AdsCall::showBanner2)
        .Op("hideBanner2", &VN_AdsCall::hideBanner2)
        .Op("checkInterstitialAD", &VN_AdsCall::checkInterstitialAD)
        .Op("showInterstitialAD", &VN_AdsCall::showInterstitialAD)
        .Op("loadInterstitialAD", &VN_AdsCall::loadInterstitialAD)
        .Op("checkRewardAD", &VN_AdsCall::checkRewardAD)
        .Op("loadRewardVideoAD", &VN_AdsCall::loadRewardVideoAD)
        .Op("checkRewardIntAD", &VN_AdsCall::checkRewardIntAD)
        .Op("loadRewardInt", &VN_AdsCall::loadRewardInt)
        .Op("checkBigBannerAD", &VN_AdsCall::checkBigBannerAD)
        .Op("loadBigBannerAD", &VN_AdsCall::loadBigBannerAD)
        .Op("showBigBannerAD", &VN_AdsCall::showBigBannerAD)
        .Op("hideBigBanner", &VN_AdsCall::hideBigBanner)
        .Op("showAppOpenAD", &VN_AdsCall::showAppOpenAD)
        .Op("ShowRewardVideo", &VN_AdsCall::ShowRewardVideo)
        .Op("GiveReward", &VN_AdsCall::GiveReward)
        .StaticField("rewardADs_Status", &VN_AdsCall::rewardADs_Status)
        .StaticField("rewardInterstitial_Status", &VN_AdsCall::rewardInterstitial_Status)
        .StaticField("interstitial_Status", &VN_AdsCall::interstitial_Status)
        .StaticField("smallBanner_Status", &VN_AdsCall::smallBanner_Status)
        .StaticField("small2ndBanner_Status", &VN_AdsCall::small2ndBanner_Status)
        .StaticField("bigBanner_Status", &VN_AdsCall::bigBanner_Status);
}
