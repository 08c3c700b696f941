#pragma once

#include <memory>
#include <string>

#include "platform/mobile/AppOpenAd.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "services/VN_AdsCall.h"

namespace Vantor_Mediation {

// Shows an app-open ad when the player comes back to the game, unless the game itself sent him
// away (its own full-screen ad, the store page: AdShowing). Lives on the ads manager's kept
// object, so that it sees every return.
class VN_appOpenHandler : public cd::MonoBehaviour {
  public:
    static constexpr double kOfferSeconds = 4 * 3600.0;

    std::string _adUnitId = "cd-test/app-open";
    std::shared_ptr<cd::AppOpenAd> appOpenAd;
    double _expireTime = 0.0;  // real-clock seconds after which the held ad is no longer offered
    cd::Ref<VN_AdsCall> handler{"handler"};
    static inline cd::Ref<VN_appOpenHandler> Instance;
    bool AdShowing = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void LoadAppOpenAd();
    bool IsAdAvailable() const;
    void ShowAppOpenAd();

  private:
    void OnLoaded(std::shared_ptr<cd::AppOpenAd> ad, const std::string& error);
    void BindEvents(cd::AppOpenAd& ad);
    // Shows again the small banners that were showing when the ad was put up.
    void RestoreBanners();

    bool restoreBanner1_ = false;
    bool restoreBanner2_ = false;
};

}  // namespace Vantor_Mediation
