/*
 * Swaps the two banners as the screen opens and closes.
 */
#include "services/ShowBanner.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"

using Vantor_Mediation::VN_AdsCall;

void ShowBanner::OnEnable() {
    if (auto ads = cd::World::Current().FindObjectOfType<VN_AdsCall>()) {
        ads->showBigBannerAD(cd::AdPosition::BottomLeft);
        ads->hideBanner1();
    }
}

void ShowBanner::OnDisable() {
    // Searched for again because the facade may be gone by the time the screen closes; then
    // nothing is swapped back.
    if (auto ads = cd::World::Current().FindObjectOfType<VN_AdsCall>()) {
        ads->hideBigBanner();
        ads->showBanner1();
    }
}

CD_REFLECT(ShowBanner) {}
