#pragma once

#include <memory>

#include "platform/mobile/ServicesConfig.h"
#include "platform/mobile/SimulatedAds.h"
#include "platform/mobile/SimulatedConsent.h"
#include "platform/mobile/SimulatedRemoteConfig.h"
#include "platform/mobile/SimulatedReview.h"
#include "platform/mobile/SimulatedToast.h"
#include "platform/runtime/InstalledService.h"
#include "platform/runtime/World.h"

namespace cd {

// The stand-ins for the mobile services (ads, remote configuration, consent, review, toast; the
// analytics ones are AnalyticsServices), installed in the world for as long as this lives; the
// ones installed before are put back at the end. `world` must outlive this.
class SimulatedServices {
  public:
    explicit SimulatedServices(World& world, const ServicesConfig& config = ServicesConfig());
    ~SimulatedServices();
    SimulatedServices(const SimulatedServices&) = delete;
    SimulatedServices& operator=(const SimulatedServices&) = delete;

    // As on a phone, no frame runs while a full-screen ad is up: at the end of the frame in which
    // one opened, the world's virtual clock jumps over the time it stays up and the ad closes, so
    // the next frame is the first after the return (real-time waits that fell due run in it, and
    // its game time is capped like any long frame's). A real clock is left alone; the desktop
    // player holds its frames itself while OnScreen(). An ad that does not close by itself
    // (closeByItself off) stays up while frames run, until Close.
    void HoldFramesWhileAdsShow();

    SimulatedAds& ads() { return *ads_; }
    SimulatedRemoteConfig& remoteConfig() { return *remoteConfig_; }
    SimulatedConsent& consent() { return *consent_; }
    SimulatedReview& review() { return *review_; }
    SimulatedToast& toast() { return *toast_; }

  private:
    World& world_;
    std::shared_ptr<SimulatedAds> ads_;
    std::shared_ptr<SimulatedRemoteConfig> remoteConfig_;
    std::shared_ptr<SimulatedConsent> consent_;
    std::shared_ptr<SimulatedReview> review_;
    std::shared_ptr<SimulatedToast> toast_;
    InstalledService<AdsSdk> installedAds_;
    InstalledService<RemoteConfig> installedRemoteConfig_;
    InstalledService<ConsentSdk> installedConsent_;
    InstalledService<ReviewService> installedReview_;
    InstalledService<ToastNotice> installedToast_;
    World::HookId hook_ = 0;
};

}  // namespace cd
