#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mobile/AdFormat.h"
#include "platform/mobile/AdSize.h"
#include "platform/mobile/BannerView.h"

namespace cd {

class SimulatedAds;

// A banner of the simulated network. Its state is what the screen would show, for tests and the
// desktop player: visible or hidden, where, and whether its last load brought an ad.
class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
  public:
    SimulatedBannerView(std::shared_ptr<SimulatedAds> network, std::string unitId, AdSize size,
                        AdPosition position);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void SetPosition(AdPosition position) override;
    void Destroy() override;
    std::string GetResponseInfo() const override;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    bool IsVisible() const { return visible_ && !destroyed_; }
    AdPosition position() const { return position_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDestroyed() const { return destroyed_; }

  private:
    void FinishLoad(uint64_t load);
    void RecordImpression();

    std::shared_ptr<SimulatedAds> network_;
    std::string unitId_;
    AdFormat format_;
    AdPosition position_;
    bool visible_ = true;
    bool loaded_ = false;
    bool impressionRecorded_ = false;
    bool destroyed_ = false;
    uint64_t latestLoad_ = 0;
    uint64_t serial_ = 0;  // of the ad it holds
};

}  // namespace cd
