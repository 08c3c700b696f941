#include "platform/mobile/SimulatedServices.h"

#include "platform/runtime/VirtualClock.h"

namespace cd {

SimulatedServices::SimulatedServices(World& world, const ServicesConfig& config)
    : world_(world),
      ads_(SimulatedAds::Create(config.ads)),
      remoteConfig_(SimulatedRemoteConfig::Create(config.remote)),
      consent_(SimulatedConsent::Create(config.consent)),
      review_(SimulatedReview::Create(config.review)),
      toast_(std::make_shared<SimulatedToast>()),
      installedAds_(world, ads_),
      installedRemoteConfig_(world, remoteConfig_),
      installedConsent_(world, consent_),
      installedReview_(world, review_),
      installedToast_(world, toast_) {}

SimulatedServices::~SimulatedServices() {
    // The hook holds a raw pointer to the ads, so it must go before the members are destroyed.
    if (hook_) world_.RemoveHook(hook_);
}

void SimulatedServices::HoldFramesWhileAdsShow() {
    auto* clock = dynamic_cast<VirtualClock*>(&world_.clock());
    // A second call adds no second hook.
    if (!clock || hook_) return;
    hook_ = world_.AddHook(FramePhase::EndOfFrame, [ads = ads_.get(), clock] {
        auto wait = ads->TimeUntilClose();
        if (!wait) return;
        // The time passes before the ad closes, so whatever Close triggers sees the later clock.
        clock->Advance(*wait);
        ads->Close();
    });
}

}  // namespace cd
