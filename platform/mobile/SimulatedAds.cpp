/*
 * Plays an ad network inside the process: a load waits out its format's latency on ServiceTimer,
 * then answers with an ad or an error, and the ad's own calls come back here with its record. Show
 * checks the record, fills the single screen_ slot and posts Open to the world; Open raises the
 * first events and, if the settings say so, starts the timer that ends in CloseScreen, where Close
 * also leads. Ads and banners own the network through shared_ptr, while its members hold them only
 * by weak_ptr, so no ownership cycle forms.
 */
#include "platform/mobile/SimulatedAds.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/device/Device.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedAd.h"
#include "platform/mobile/SimulatedBannerView.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

constexpr double kSecondsPerHour = 3600.0;

// A handler of the game that throws must not leave an ad stuck on the screen.
template <class Action>
void Guarded(const char* what, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("ads: the game's {} handler failed: {}", what, error.what()));
    }
}

bool IsRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// The ad covers the game: paused while it is up, whatever the app's focus does meanwhile.
void SetCovered(bool covered) {
    if (World* world = World::CurrentOrNull()) world->SetCoveredByFullScreen(covered);
}

}  // namespace

SimulatedAds::Settings::Settings() {
    auto& interstitial = (*this)[AdFormat::Interstitial];
    interstitial.latencyMs = 500;
    interstitial.showSeconds = 5.0;
    auto& rewarded = (*this)[AdFormat::Rewarded];
    rewarded.latencyMs = 800;
    rewarded.showSeconds = 30.0;
    auto& rewardedInterstitial = (*this)[AdFormat::RewardedInterstitial];
    rewardedInterstitial.latencyMs = 800;
    rewardedInterstitial.showSeconds = 15.0;
    (*this)[AdFormat::Banner].latencyMs = 300;
    (*this)[AdFormat::MediumBanner].latencyMs = 300;
    auto& appOpen = (*this)[AdFormat::AppOpen];
    appOpen.latencyMs = 500;
    appOpen.showSeconds = 5.0;
    appOpen.expiryHours = 4.0;
    adapters[kCoreAdapter] = {AdapterStatus::State::Ready, "simulated ad network"};
}

// The seed is read from settings_, not from the parameter, which has been moved from by then; this
// relies on settings_ being declared before random_.
SimulatedAds::SimulatedAds(Settings settings) : settings_(std::move(settings)), random_(settings_.seed) {}

std::shared_ptr<SimulatedAds> SimulatedAds::Create(Settings settings) {
    return std::shared_ptr<SimulatedAds>(new SimulatedAds(std::move(settings)));
}

void SimulatedAds::Initialize(InitializationCallback done) {
    ServiceTimer::After(settings_.initLatencyMs / 1000.0,
                        [self = shared_from_this(), done = std::move(done)] {
                            if (done) Guarded("initialization", [&] { done(self->settings_.adapters); });
                        });
}

template <class Ad>
void SimulatedAds::LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback<Ad> done) {
    // The outcome is decided when the timer answers, not when the load is asked for, so going
    // offline or changing the fill rate meanwhile counts. The lambda keeps the network alive until
    // then.
    ServiceTimer::After(Latency(format), [self = shared_from_this(), format, unitId, done = std::move(done)] {
        std::shared_ptr<Ad> ad;
        std::optional<AdError> error = self->LoadFailure(format);
        if (!error) {
            AdRecord record{format, unitId, self->NextSerial(), ServiceTimer::Now()};
            ad = std::make_shared<SimulatedAd<Ad>>(self, std::move(record));
        }
        if (done) Guarded("load result", [&] { done(std::move(ad), std::move(error)); });
    });
}

void SimulatedAds::LoadInterstitial(const std::string& unitId, const AdRequest&,
                                    LoadCallback<InterstitialAd> done) {
    LoadFullScreen(AdFormat::Interstitial, unitId, std::move(done));
}

void SimulatedAds::LoadRewarded(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> done) {
    LoadFullScreen(AdFormat::Rewarded, unitId, std::move(done));
}

void SimulatedAds::LoadRewardedInterstitial(const std::string& unitId, const AdRequest&,
                                            LoadCallback<RewardedInterstitialAd> done) {
    LoadFullScreen(AdFormat::RewardedInterstitial, unitId, std::move(done));
}

void SimulatedAds::LoadAppOpen(const std::string& unitId, const AdRequest&, LoadCallback<AppOpenAd> done) {
    LoadFullScreen(AdFormat::AppOpen, unitId, std::move(done));
}

std::shared_ptr<BannerView> SimulatedAds::CreateBanner(const std::string& unitId, AdSize size,
                                                       AdPosition position) {
    auto banner = std::make_shared<SimulatedBannerView>(shared_from_this(), unitId, size, position);
    std::erase_if(banners_, [](const std::weak_ptr<SimulatedBannerView>& b) { return b.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::optional<AdError> SimulatedAds::LoadFailure(AdFormat format) {
    if (World::Current().Service<Device>().internetReachability() == NetworkReachability::NotReachable)
        return AdError{AdError::Code::Network, "Network error: the device is offline."};
    // The draw lies in [0, 1), so a fill rate of 1 always brings an ad and 0 never does; at 0.25 a
    // draw of 0.2 succeeds and one of 0.25 fails. An offline load has returned above and uses up
    // no draw.
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    if (draw(random_) >= settings_[format].fillRate) return AdError{AdError::Code::NoFill, "No fill."};
    return std::nullopt;
}

double SimulatedAds::Latency(AdFormat format) const {
    return std::max(0, settings_[format].latencyMs) / 1000.0;
}

std::string SimulatedAds::ResponseInfo(AdFormat format, uint64_t serial, const std::string& unitId) {
    return fmt::format("simulated {} ad #{} for unit '{}'", AdFormatName(format), serial, unitId);
}

// Asks only about the ad itself, so it can say yes while another ad is up or failShow is set, and
// Show then still refuses.
bool SimulatedAds::CanShow(const AdRecord& record) const {
    return !Unusable(record);
}

std::optional<AdError> SimulatedAds::Unusable(const AdRecord& record) const {
    using Code = AdError::Code;
    if (record.destroyed) return AdError{Code::AdDestroyed, "The ad was destroyed."};
    if (record.shown) return AdError{Code::AdAlreadyShown, "The ad has already been shown."};
    // The limit itself already counts as expired: with 1 hour, an ad loaded at 100 s can show
    // until just before 3700 s.
    if (ServiceTimer::Now() - record.loadedAt >= settings_[record.format].expiryHours * kSecondsPerHour)
        return AdError{Code::AdExpired, "The ad has expired."};
    return std::nullopt;
}

std::optional<AdError> SimulatedAds::ShowRefusal(const AdRecord& record) const {
    if (auto error = Unusable(record)) return error;
    // screen_ is filled from Show on, before the ad opens, so a second Show in between is refused
    // too.
    if (screen_) return AdError{AdError::Code::AnotherAdShowing, "Another full-screen ad is showing."};
    if (settings_[record.format].failShow)
        return AdError{AdError::Code::ShowFailed, "The ad failed to show (simulated show failure)."};
    return std::nullopt;
}

void SimulatedAds::Show(std::shared_ptr<FullScreenAd> ad, AdRecord& record,
                        FullScreenAd::RewardCallback onReward) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("ads: an ad was asked to show with no world running");
        return;
    }
    // A refusal is posted like the opening, so the game's handler does not run inside its own Show
    // call. The record is untouched, so an ad refused because another was up can be tried again
    // later.
    if (auto refusal = ShowRefusal(record)) {
        world->Post([ad, error = *refusal] {
            Guarded("show failure", [&] { ad->OnAdFullScreenContentFailed(error); });
        });
        return;
    }
    record.shown = true;
    const uint64_t id = nextScreenId_++;
    screen_ = Screen{};
    // Held weakly: the ad owns the network, so a strong pointer here would make a cycle. The
    // posted lambda below keeps the ad alive until Open.
    screen_->ad = ad;
    screen_->format = record.format;
    screen_->onReward = std::move(onReward);
    screen_->id = id;
    screen_->unitId = record.unitId;
    world->Post([self = shared_from_this(), ad, id] { self->Open(*ad, id); });
}

void SimulatedAds::Open(FullScreenAd& ad, uint64_t id) {
    if (!screen_ || screen_->id != id) return;
    const double now = ServiceTimer::Now();
    const double showSeconds = std::max(0.0, settings_[screen_->format].showSeconds);
    WarnAboutPlacement(screen_->format, now);
    screen_->opened = true;
    screen_->closeAt = now + showSeconds;
    screen_->openedAt = now;
    // An earlier close does not cancel this timer, so it carries the id. If ad 1 is closed by hand
    // after 2 s and ad 2 is up when ad 1's 5 s run out, CloseScreen compares 1 with 2 and does
    // nothing.
    if (settings_.closeByItself)
        ServiceTimer::After(showSeconds, [self = shared_from_this(), id] { self->CloseScreen(id); });
    Guarded("opened", [&] { ad.OnAdFullScreenContentOpened(); });
    SetCovered(true);
    Guarded("impression", [&] { ad.OnAdImpressionRecorded(); });
    Guarded("paid", [&] { ad.OnAdPaid(AdValue{kPaidMicros, kCurrency}); });
}

bool SimulatedAds::Close(bool skipReward) {
    if (!screen_ || !screen_->opened) return false;
    screen_->skipReward = skipReward;
    CloseScreen(screen_->id);
    return true;
}

void SimulatedAds::CloseScreen(uint64_t id) {
    if (!screen_ || screen_->id != id || !screen_->opened) return;
    // The slot is emptied before any handler runs, so a reward or closed handler can show the next
    // ad without being refused because of this one. The steps below work on the local screen.
    Screen screen = std::move(*screen_);
    screen_.reset();
    lastCloseAt_ = ServiceTimer::Now();
    // An empty callback also means no payment. The callback lives in the screen, so it pays even
    // if the game has released the ad object; only the closed event needs that object.
    const bool earned = IsRewarded(screen.format) && !screen.skipReward && screen.onReward;
    auto reward = [&] { Guarded("reward", [&] { screen.onReward(AdReward{kRewardAmount, kRewardType}); }); };
    if (earned && settings_.rewardBeforeClose) reward();
    if (auto ad = screen.ad.lock()) Guarded("closed", [&] { ad->OnAdFullScreenContentClosed(); });
    SetCovered(false);
    if (earned && !settings_.rewardBeforeClose) reward();
}

bool SimulatedAds::Click(AdFormat format) {
    if (IsFullScreen(format)) {
        if (OnScreen() != format) return false;
        if (auto ad = screen_->ad.lock()) Guarded("clicked", [&] { ad->OnAdClicked(); });
        return true;
    }
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || !banner->IsVisible() || !banner->IsLoaded() || banner->format() != format) continue;
        // The loop ends after this handler, which matters because a handler that makes a banner
        // changes banners_ while it is being walked.
        Guarded("banner clicked", [&] { banner->OnAdClicked(); });
        return true;
    }
    return false;
}

std::optional<AdFormat> SimulatedAds::OnScreen() const {
    if (!screen_ || !screen_->opened) return std::nullopt;
    return screen_->format;
}

std::optional<SimulatedAds::Showing> SimulatedAds::OnScreenAd() const {
    if (!screen_ || !screen_->opened) return std::nullopt;
    return Showing{screen_->format, screen_->unitId, screen_->openedAt,
                   std::max(0.0, settings_[screen_->format].showSeconds)};
}

void SimulatedAds::VisibleBanners(std::vector<const SimulatedBannerView*>& out) {
    out.clear();
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->IsVisible() && banner->IsLoaded())
            out.push_back(banner.get());
}

std::optional<double> SimulatedAds::TimeUntilClose() const {
    World* world = World::CurrentOrNull();
    if (!world || !OnScreen() || !settings_.closeByItself) return std::nullopt;
    // closeAt was fixed when the ad opened, so changing the show time later does not move it; an
    // overdue close reads as 0.
    return std::max(0.0, screen_->closeAt - ServiceTimer::Now());
}

// The close of any full-screen ad starts the gap, but only interstitials and app-open ads are
// warned about, and they show either way. With a gap of 5 s and a close at 100 s, opening at 103 s
// warns and at 105 s does not.
void SimulatedAds::WarnAboutPlacement(AdFormat format, double now) const {
    if (!lastCloseAt_) return;
    const double gap = now - *lastCloseAt_;
    if (gap >= settings_.policyGapSeconds) return;
    if (format == AdFormat::Interstitial)
        Log::Warning(
            fmt::format("ad policy: interstitial shown {:.1f} s after the previous full-screen ad closed "
                        "(keep {} s between them)",
                        gap, settings_.policyGapSeconds));
    else if (format == AdFormat::AppOpen)
        Log::Warning(fmt::format(
            "ad policy: app-open ad shown right after a full-screen ad closed ({:.1f} s later)", gap));
}

}  // namespace cd
