/*
 * Connects reward buttons to the ad facade, which is searched for in the scene on each press
 * rather than cached. The reward type travels through the static Data_VN::AdType, not through the
 * callback.
 */
#include "services/IapPanel.h"

#include "core/Data_VN.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"

namespace {

cd::Ref<Vantor_Mediation::VN_AdsCall> Facade() {
    return cd::World::Current().FindObjectOfType<Vantor_Mediation::VN_AdsCall>();
}

}  // namespace

void IapPanel::ShowRewardedAd(int AdType) {
    // Stored before the request, so it is in place however soon the callback runs. There is one
    // value for all panels, so a later press overwrites it.
    Data_VN::AdType = AdType;
    auto facade = Facade();
    if (!facade) return;
    facade->showRewardADsBoth(&IapPanel::PayReward);
}

void IapPanel::GiverewaredNow() {
    PayReward();
}

void IapPanel::PayReward() {
    Data_VN::RewardedAdWatched();
    cd::Log::Info("RewardGiven");
}

void IapPanel::HideMedBanner() {
    if (auto facade = Facade()) facade->hideBigBanner();
}

CD_REFLECT(IapPanel) {
    type.Op("ShowRewardedAd", &IapPanel::ShowRewardedAd)
        .Op("GiverewaredNow", &IapPanel::GiverewaredNow)
        .Op("HideMedBanner", &IapPanel::HideMedBanner)
        .Op("ShowInterstitialTest", &IapPanel::ShowInterstitialTest)
        .Op("ShowRewardedTest", &IapPanel::ShowRewardedTest)
        .Op("ShowDebugger", &IapPanel::ShowDebugger);
}
