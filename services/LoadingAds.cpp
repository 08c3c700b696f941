/*
 * Runs the overlay as a chain of delayed calls, each step scheduling the next: the ad request
 * comes 0.2 s after enabling and ShowNextScreen 0.1 s later.
 */
#include "services/LoadingAds.h"

#include "platform/runtime/TypeBuilder.h"

namespace Vantor_Mediation {

void LoadingAds::OnEnable() {
    Invoke(&LoadingAds::ShowInt, 0.2f);
}

void LoadingAds::ShowInt() {
    handler->showInterstitialAD();
    Invoke(&LoadingAds::ShowNextScreen, 0.1f);
}

void LoadingAds::ShowNextScreen() {
    if (IsTimeScaled)
        gameObject().SetActive(false);
    else
        Invoke(&LoadingAds::DisableLoading, 0.1f);
    // Without IsTimeScaled the overlay is still active when this runs, as hiding comes 0.1 s
    // later. Calling an empty std::function would throw, hence the test.
    if (Notify) Notify();
}

void LoadingAds::DisableLoading() {
    gameObject().SetActive(false);
}

}  // namespace Vantor_Mediation

CD_REFLECT_AS(Vantor_Mediation::LoadingAds, LoadingAds) {
    using Vantor_Mediation::LoadingAds;
    type.Field("handler", &LoadingAds::handler)
        .Field("IsTimeScaled", &LoadingAds::IsTimeScaled)
        .Op("ShowInt", &LoadingAds::ShowInt)
        .Op("ShowNextScreen", &LoadingAds::ShowNextScreen)
        .Op("DisableLoading", &LoadingAds::DisableLoading);
}
