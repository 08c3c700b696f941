/*
 * Fills the overlay's slider a little each frame and ties the advert calls to its progress.
 * Enabling resets the slider and both flags, so each showing goes through its steps afresh. The
 * advert service is optional: without it the slider still fills and the object still hides itself.
 */
#include "frontend/LoadingScreen.h"

#include "core/PrefsManager.h"
#include "platform/mobile/AdPosition.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"

using Vantor_Mediation::VN_AdsCall;

namespace {

cd::Ref<VN_AdsCall> Ads() {
    return cd::World::Current().FindObjectOfType<VN_AdsCall>();
}

// The boot scene's request is still out while the marker holds 5.
constexpr int kBootRequestOutstanding = 5;

}  // namespace

void LoadingScreen::OnEnable() {
    loadingSlider->SetValue(0.0f);
    if (auto ads = Ads()) {
        ads->showBigBannerAD(cd::AdPosition::BottomLeft);
        ads->hideBanner1();
        if (PrefsManager::GetInterInt() != kBootRequestOutstanding) ads->loadInterstitialAD();
    }
    oneTime = false;
    Single = false;
}

void LoadingScreen::Update() {
    cd::Slider& slider = *loadingSlider;
    if (slider.value() < 1.0f) slider.SetValue(slider.value() + kFillPerSecond * cd::Time::deltaTime());
    if (!oneTime && slider.value() >= kInterstitialAt) {
        if (auto ads = Ads()) {
            ads->hideBigBanner();
            ads->showBanner1();
            ads->showInterstitialAD();
            // Moves the marker off 5, so the load at the end of the fill is let through.
            PrefsManager::SetInterInt(1);
            // Set only once the service was found; until then the lookup is repeated every frame.
            oneTime = true;
        }
    }
    if (!Single && slider.value() >= 1.0f) {
        Single = true;
        if (PrefsManager::GetInterInt() != kBootRequestOutstanding)
            if (auto ads = Ads()) ads->loadInterstitialAD();
        gameObject().SetActive(false);
    }
}

CD_REFLECT(LoadingScreen) {
    type.Field("loadingSlider", &LoadingScreen::loadingSlider)
        .Field("oneTime", &LoadingScreen::oneTime)
        .Field("Single", &LoadingScreen::Single);
}
