/*
 * Keeps one banner's load, visibility and impression state and raises its events to the game. A
 * load answers through ServiceTimer into FinishLoad, which asks the network for an outcome; the
 * impression and paid events then follow once per loaded ad, as soon as the banner is also
 * visible, whether that comes with the load or with a later Show.
 */
#include "platform/mobile/SimulatedBannerView.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedAds.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

template <class Action>
void Guarded(const char* what, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("ads: the game's banner {} handler failed: {}", what, error.what()));
    }
}

}  // namespace

SimulatedBannerView::SimulatedBannerView(std::shared_ptr<SimulatedAds> network, std::string unitId,
                                         AdSize size, AdPosition position)
    : network_(std::move(network)),
      unitId_(std::move(unitId)),
      format_(size == AdSize::MediumRectangle ? AdFormat::MediumBanner : AdFormat::Banner),
      position_(position) {}

void SimulatedBannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // Only the latest load counts; an earlier one still under way is dropped when it answers.
    const uint64_t load = ++latestLoad_;
    ServiceTimer::After(network_->Latency(format_),
                        [self = shared_from_this(), load] { self->FinishLoad(load); });
}

void SimulatedBannerView::FinishLoad(uint64_t load) {
    // After two quick LoadAd calls latestLoad_ is 2, so the answer carrying 1 is ignored and the
    // game hears only of the second.
    if (destroyed_ || load != latestLoad_) return;
    if (auto error = network_->LoadFailure(format_)) {
        // A failed refresh also drops the ad the banner held before.
        loaded_ = false;
        Guarded("load failed", [&] { OnBannerAdLoadFailed(*error); });
        return;
    }
    loaded_ = true;
    impressionRecorded_ = false;
    serial_ = network_->NextSerial();
    Guarded("loaded", [&] { OnBannerAdLoaded(); });
    if (IsVisible()) RecordImpression();
}

void SimulatedBannerView::RecordImpression() {
    // Checked again because the call may have been posted: the banner can be hidden or destroyed
    // in between, and two Shows may both post.
    if (impressionRecorded_ || !loaded_ || !IsVisible()) return;
    // Set before the handlers run, so a handler that calls Show does not post a second impression.
    impressionRecorded_ = true;
    Guarded("impression", [&] { OnAdImpressionRecorded(); });
    Guarded("paid", [&] { OnAdPaid(AdValue{SimulatedAds::kPaidMicros, SimulatedAds::kCurrency}); });
}

void SimulatedBannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    // Events come at the frame's async point, as all of the service's do.
    if (World* world = World::CurrentOrNull(); world && loaded_ && !impressionRecorded_)
        world->Post([self = shared_from_this()] { self->RecordImpression(); });
}

void SimulatedBannerView::Hide() {
    visible_ = false;
}

void SimulatedBannerView::SetPosition(AdPosition position) {
    position_ = position;
}

void SimulatedBannerView::Destroy() {
    // Nothing resets this, so later loads and shows do nothing.
    destroyed_ = true;
    loaded_ = false;
}

std::string SimulatedBannerView::GetResponseInfo() const {
    if (!loaded_) return {};
    return SimulatedAds::ResponseInfo(format_, serial_, unitId_);
}

}  // namespace cd
