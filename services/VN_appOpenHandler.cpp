/*
 * Offers a held app-open ad when the game comes back from the background. LoadAppOpenAd drops the
 * old ad and requests a new one, OnLoaded stores it with an expiry time and subscribes its events,
 * and OnApplicationPause shows it on return. A close or a failed open starts the next load, so the
 * cycle goes on until a load fails or ads are removed. AdShowing, which Vantor_Admob sets before
 * its interstitial and rewarded ads, makes the handler skip one return.
 */
#include "services/VN_appOpenHandler.h"

#include <utility>

#include "core/PreferenceManager.h"
#include "platform/mobile/AdsSdk.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/Vantor_Admob.h"
#include "services/Vantor_Logging.h"

namespace Vantor_Mediation {

namespace {

// The offer window runs on the world's real clock, which goes on while the game is away.
double Now() {
    return cd::Time::realtimeSinceStartupAsDouble();
}

}  // namespace

void VN_appOpenHandler::Awake() {
    Instance = *this;
}

void VN_appOpenHandler::OnApplicationPause(bool paused) {
    if (paused) return;
    // Read and then cleared, so the mark covers one return only: after an interstitial the first
    // resume shows nothing, and the second may show an ad.
    const bool sentAwayByGame = AdShowing;
    AdShowing = false;
    if (!sentAwayByGame && IsAdAvailable()) ShowAppOpenAd();
}

void VN_appOpenHandler::LoadAppOpenAd() {
    if (!PreferenceManager::GetAdsStatus()) return;
    if (appOpenAd) {
        // Dropped before the request goes out, so if the load fails no ad is held and
        // IsAdAvailable is false.
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    cd::AdsSdk* sdk = cd::World::Current().FindService<cd::AdsSdk>();
    if (!sdk) {
        cd::Log::Error("app open ad: no ads service is running");
        return;
    }
    cd::Ref<VN_appOpenHandler> self(*this);
    sdk->LoadAppOpen(_adUnitId, cd::AdRequest{},
                     [self](std::shared_ptr<cd::AppOpenAd> ad, std::optional<cd::AdError> error) {
                         if (!self) return;
                         self->OnLoaded(error ? nullptr : std::move(ad), error ? error->ToString() : "");
                     });
}

void VN_appOpenHandler::OnLoaded(std::shared_ptr<cd::AppOpenAd> ad, const std::string& error) {
    if (!ad) {
        cd::Log::Error("app open ad failed to load an ad with error : " + error);
        return;
    }
    // With kOfferSeconds at 14400, an ad loaded at 100 s on this clock is offered until just
    // before 14500 s.
    _expireTime = Now() + kOfferSeconds;
    appOpenAd = std::move(ad);
    BindEvents(*appOpenAd);
}

bool VN_appOpenHandler::IsAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && Now() < _expireTime;
}

void VN_appOpenHandler::ShowAppOpenAd() {
    if (!PreferenceManager::GetAdsStatus()) return;
    Vantor_Admob& manager = *Vantor_Admob::Instance;
    if (!manager.ServerAds || manager.TargetRam >= manager.SysRam) return;
    if (manager.AppOpenHeldBack()) {
        Vantor_Logging::Log("App open ad held back: a full-screen ad of the game is close by.");
        return;
    }
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        cd::Log::Error("App open ad is not ready yet.");
        return;
    }
    // What it hides it puts back when it goes, and only that.
    restoreBanner1_ = manager.IsBanner1Showing();
    // Both flags are read before the hide calls, because hiding a banner makes the manager report
    // it as not showing.
    restoreBanner2_ = manager.IsBanner2Showing();
    handler->hideBanner1();
    handler->hideBanner2();
    manager.NoteFullScreenAd();
    appOpenAd->Show();
}

void VN_appOpenHandler::RestoreBanners() {
    // The exchange clears each flag as it is read, so a second call shows nothing. Showing still
    // passes the manager's gates, so a banner stays down if ads were removed meanwhile.
    if (std::exchange(restoreBanner1_, false)) handler->showBanner1();
    if (std::exchange(restoreBanner2_, false)) handler->showBanner2();
}

void VN_appOpenHandler::BindEvents(cd::AppOpenAd& ad) {
    cd::Ref<VN_appOpenHandler> self(*this);
    ad.OnAdFullScreenContentClosed.Subscribe([self] {
        if (!self) return;
        auto shown = self->appOpenAd;  // the reload drops it while its event still runs
        if (auto manager = Vantor_Admob::Instance) manager->NoteFullScreenAd();
        self->LoadAppOpenAd();
        self->RestoreBanners();
    });
    ad.OnAdFullScreenContentFailed.Subscribe([self](const cd::AdError& error) {
        if (!self) return;
        cd::Log::Error("App open ad failed to open full screen content with error : " + error.ToString());
        auto failed = self->appOpenAd;
        self->LoadAppOpenAd();
        self->RestoreBanners();  // it hid them before it failed
    });
}

}  // namespace Vantor_Mediation

CD_REFLECT_AS(Vantor_Mediation::VN_appOpenHandler, VN_appOpenHandler) {
    using Vantor_Mediation::VN_appOpenHandler;
    type.Field("_adUnitId", &VN_appOpenHandler::_adUnitId)
        .Field("handler", &VN_appOpenHandler::handler)
        .Field("AdShowing", &VN_appOpenHandler::AdShowing)
        .Op("LoadAppOpenAd", &VN_appOpenHandler::LoadAppOpenAd)
        .Op("IsAdAvailable", &VN_appOpenHandler::IsAdAvailable)
        .Op("ShowAppOpenAd", &VN_appOpenHandler::ShowAppOpenAd);
}
