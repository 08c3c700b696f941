#include "platform/mobile/SimulatedServices.h"

#include "platform/runtime/VirtualClock.h"

namespace cd {

SimulatedServices::SimulatedServices(const ServicesConfig& config)
    : ads_(SimulatedAds::Create(config.ads)),
      remoteConfig_(SimulatedRemoteConfig::Create(config.remote)),
      consent_(SimulatedConsent::Create(config.consent)),
      review_(SimulatedReview::Create(config.review)),
      previousAds_(AdsSdk::CurrentOrNull()),
      previousRemoteConfig_(RemoteConfig::CurrentOrNull()),
      previousConsent_(ConsentSdk::CurrentOrNull()),
      previousReview_(ReviewService::CurrentOrNull()),
      previousToast_(ToastNotice::CurrentOrNull()) {
    AdsSdk::SetCurrent(ads_.get());
    RemoteConfig::SetCurrent(remoteConfig_.get());
    ConsentSdk::SetCurrent(consent_.get());
    ReviewService::SetCurrent(review_.get());
    ToastNotice::SetCurrent(&toast_);
}

SimulatedServices::~SimulatedServices() {
    if (hookedWorld_) hookedWorld_->RemoveHook(hook_);
    ToastNotice::SetCurrent(previousToast_);
    ReviewService::SetCurrent(previousReview_);
    ConsentSdk::SetCurrent(previousConsent_);
    RemoteConfig::SetCurrent(previousRemoteConfig_);
    AdsSdk::SetCurrent(previousAds_);
}

void SimulatedServices::HoldFramesWhileAdsShow(World& world) {
    auto* clock = dynamic_cast<VirtualClock*>(&world.clock());
    if (!clock || hookedWorld_) return;
    hookedWorld_ = &world;
    hook_ = world.AddHook(FramePhase::EndOfFrame, [ads = ads_.get(), clock] {
        auto wait = ads->TimeUntilClose();
        if (!wait) return;
        clock->Advance(*wait);
        ads->Close();
    });
}

}  // namespace cd
