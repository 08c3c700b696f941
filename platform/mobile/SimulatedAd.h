#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/mobile/SimulatedAds.h"

namespace cd {

// A full-screen ad of the simulated network, of one of the kinds (InterstitialAd, RewardedAd,
// RewardedInterstitialAd, AppOpenAd). Everything it does is the network's; it only holds its record.
template <class Kind>
class SimulatedAd final : public Kind, public std::enable_shared_from_this<SimulatedAd<Kind>> {
  public:
    SimulatedAd(std::shared_ptr<SimulatedAds> network, SimulatedAds::AdRecord record)
        : network_(std::move(network)), record_(std::move(record)) {}

    bool CanShowAd() const override { return network_->CanShow(record_); }
    void Destroy() override { record_.destroyed = true; }
    std::string GetResponseInfo() const override {
        return SimulatedAds::ResponseInfo(record_.format, record_.serial, record_.unitId);
    }

  protected:
    void Present(FullScreenAd::RewardCallback onReward) override {
        network_->Show(this->shared_from_this(), record_, std::move(onReward));
    }

  private:
    std::shared_ptr<SimulatedAds> network_;
    SimulatedAds::AdRecord record_;
};

}  // namespace cd
