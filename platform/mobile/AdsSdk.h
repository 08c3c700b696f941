#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/mobile/AdError.h"
#include "platform/mobile/AdPosition.h"
#include "platform/mobile/AdRequest.h"
#include "platform/mobile/AdSize.h"
#include "platform/mobile/AdapterStatus.h"
#include "platform/mobile/AppOpenAd.h"
#include "platform/mobile/BannerView.h"
#include "platform/mobile/InterstitialAd.h"
#include "platform/mobile/RewardedAd.h"
#include "platform/mobile/RewardedInterstitialAd.h"

namespace cd {

// The ads service as the game sees it. A real SDK binding implements this; SimulatedAds stands
// in for it. Everything is called on the main thread, and results and events arrive on the main
// thread, never inside the call that asked: loads and show outcomes at the frame's async point
// (after Update), closes when the ad closes (FullScreenAd).
class AdsSdk {
  public:
    using AdapterStatusMap = std::map<std::string, AdapterStatus>;
    using InitializationCallback = std::function<void(const AdapterStatusMap&)>;
    // Exactly one of the two is set, as far as this service goes; the game still checks for neither.
    template <class Ad>
    using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

    // The name under which the initialization map reports the service's own core adapter.
    static constexpr const char* kCoreAdapter = "cd.ads.core";

    virtual ~AdsSdk() = default;

    virtual void Initialize(InitializationCallback done) = 0;

    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadCallback<RewardedAd> done) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          LoadCallback<RewardedInterstitialAd> done) = 0;
    virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                             LoadCallback<AppOpenAd> done) = 0;

    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;

    // The service's main-thread executor: runs `action` at the async point of the next frame —
    // never the current one, even when called before this frame's async point. Main thread only.
    virtual void RunInNextFrame(std::function<void()> action);

    // The game's code finds it in the world's services (World::Service<AdsSdk>()), where whoever
    // owns it installs it (the app, a test); asking when none is installed throws this.
    static constexpr const char* kMissingService =
        "no ads service is installed in the world "
        "(World::InstallService<AdsSdk>; SimulatedServices installs one)";
};

}  // namespace cd
