/*
 * Forwards button presses to the ad facade found in the current world, and shows the `reward`
 * object once a rewarded ad reports back.
 */
#include "services/showAD.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"

using Vantor_Mediation::VN_AdsCall;

namespace {

// Searches anew on each call, so no reference to a facade is kept between presses; callers must
// test the result.
cd::Ref<VN_AdsCall> Facade() {
    return cd::World::Current().FindObjectOfType<VN_AdsCall>();
}

}  // namespace

void showAD::showBanner() {
    if (auto ads = Facade()) {
        ads->showBanner1();
        ads->showBanner2();
    }
}

// Button use: no pacing marker here, unlike the game's own requests.
void showAD::loadInter() {
    if (auto ads = Facade()) ads->loadInterstitialAD();
}

void showAD::showInt() {
    if (auto ads = Facade()) ads->showInterstitialAD();
}

void showAD::showReward() {
    if (auto ads = Facade()) {
        // The callback may run after this component is gone, so it holds a Ref and tests it
        // instead of capturing a bare `this`.
        cd::Ref<showAD> self(*this);
        ads->showRewardADsBoth([self] {
            if (self) self->rewardDone();
        });
    }
}

void showAD::bigBanner() {
    if (auto ads = Facade()) ads->showBigBannerAD(cd::AdPosition::Center);
}

void showAD::rewardDone() {
    reward->SetActive(true);
}

CD_REFLECT(showAD) {
    type.Field("reward", &showAD::reward)
        .Op("showBanner", &showAD::showBanner)
        .Op("loadInter", &showAD::loadInter)
        .Op("showInt", &showAD::showInt)
        .Op("showReward", &showAD::showReward)
        .Op("bigBanner", &showAD::bigBanner)
        .Op("rewardDone", &showAD::rewardDone);
}
