#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/mobile/AdFormat.h"
#include "platform/mobile/AdsSdk.h"

namespace cd {

class SimulatedBannerView;

// The ads service's stand-in: an ad network whose fill rate, latency and show failures are set
// per format (services.json, the console's `ads` command), and that needs the device to be online.
//
// Loads answer after their latency in real time. A full-screen ad that shows covers the game as on
// a phone: at the frame's async point it raises opened, sends app pause, raises impression and
// paid; when it closes it raises closed and sends app resume, with a rewarded ad's reward just
// before or just after (rewardBeforeClose). The pause is the world's covered one
// (World::SetCoveredByFullScreen): going to the background and back meanwhile does not end it. It closes by
// itself after its format's show time (closeByItself) or when Close is called (the console's `ads close`, the
// desktop player's screen). That no frame runs meanwhile is the frame loop's part:
// SimulatedServices::HoldFramesWhileAdsShow does it for a headless world, the desktop player holds its frames
// while OnScreen().
//
// A loaded full-screen ad expires after its format's expiry; it then cannot show. Showing an
// interstitial within policyGapSeconds of a full-screen ad's close, or an app-open ad right after
// one, writes an "ad policy: " warning.
//
// Held by shared_ptr (Create): the ads it hands out keep it alive. Main thread only.
class SimulatedAds final : public AdsSdk, public std::enable_shared_from_this<SimulatedAds> {
  public:
    struct FormatSettings {
        double fillRate = 1.0;     // the chance, 0..1, that a load brings an ad
        int latencyMs = 500;       // real time from a load to its result
        bool failShow = false;     // full-screen: every show fails to open
        double showSeconds = 5.0;  // full-screen: how long it stays up before closing by itself
        double expiryHours = 1.0;  // full-screen: how long a loaded ad can wait to be shown
    };
    struct Settings {
        Settings();
        FormatSettings& operator[](AdFormat format) { return formats[static_cast<size_t>(format)]; }
        const FormatSettings& operator[](AdFormat format) const {
            return formats[static_cast<size_t>(format)];
        }

        std::array<FormatSettings, kAdFormats.size()> formats;
        bool rewardBeforeClose = true;
        // Off in the desktop player, where the player closes the simulated ad screen.
        bool closeByItself = true;
        double policyGapSeconds = 5.0;
        int initLatencyMs = 0;
        AdapterStatusMap adapters;  // what Initialize reports; the core adapter, ready
        uint32_t seed = 1;          // of the fill-rate draws, so that runs repeat
    };
    // What the network knows of one loaded ad.
    struct AdRecord {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        uint64_t serial = 0;
        double loadedAt = 0.0;  // real time
        bool shown = false;
        bool destroyed = false;
    };

    static constexpr int64_t kPaidMicros = 1000;
    static constexpr const char* kCurrency = "USD";
    static constexpr double kRewardAmount = 1.0;
    static constexpr const char* kRewardType = "reward";

    static std::shared_ptr<SimulatedAds> Create(Settings settings = Settings());

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    void Initialize(InitializationCallback done) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> done) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      LoadCallback<RewardedAd> done) override;
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> done) override;
    void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                     LoadCallback<AppOpenAd> done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;

    // The format of the full-screen ad that is up (opened and not yet closed).
    std::optional<AdFormat> OnScreen() const;
    // Real seconds until the ad that is up closes by itself; empty when none is up or it waits
    // for the player.
    std::optional<double> TimeUntilClose() const;
    // The full-screen ad that is up, as its simulated screen shows it.
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        double openedAt = 0.0;     // real time
        double showSeconds = 0.0;  // its format's show time (a rewarded ad pays once it has run)
    };
    std::optional<Showing> OnScreenAd() const;
    // The banners this network made that are visible and hold an ad, in the order they were made.
    // `out` is refilled (its storage kept).
    void VisibleBanners(std::vector<const SimulatedBannerView*>& out);
    // Closes the ad that is up, now: its closed event, reward and app resume happen before this
    // returns. `skipReward`: the viewer closed a rewarded ad before it paid. False when none is up.
    bool Close(bool skipReward = false);
    // The viewer taps the ad of `format`: the full-screen ad that is up, or the first visible
    // banner holding an ad. Its clicked event is raised before this returns; false when no such
    // ad is on screen.
    bool Click(AdFormat format);

    // --- for the simulated ads and banner views ---
    bool CanShow(const AdRecord& record) const;
    void Show(std::shared_ptr<FullScreenAd> ad, AdRecord& record, FullScreenAd::RewardCallback onReward);
    // Draws a load's outcome now: empty means an ad.
    std::optional<AdError> LoadFailure(AdFormat format);
    double Latency(AdFormat format) const;
    uint64_t NextSerial() { return nextSerial_++; }
    static std::string ResponseInfo(AdFormat format, uint64_t serial, const std::string& unitId);

  private:
    struct Screen {
        std::weak_ptr<FullScreenAd> ad;
        AdFormat format = AdFormat::Interstitial;
        FullScreenAd::RewardCallback onReward;
        uint64_t id = 0;
        bool opened = false;
        bool skipReward = false;
        double closeAt = 0.0;
        std::string unitId;
        double openedAt = 0.0;
    };

    explicit SimulatedAds(Settings settings);
    template <class Ad>
    void LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback<Ad> done);
    // Why this ad cannot show, whatever else is going on.
    std::optional<AdError> Unusable(const AdRecord& record) const;
    std::optional<AdError> ShowRefusal(const AdRecord& record) const;
    void Open(FullScreenAd& ad, uint64_t id);
    void CloseScreen(uint64_t id);
    void WarnAboutPlacement(AdFormat format, double now) const;

    Settings settings_;
    std::mt19937 random_;
    uint64_t nextSerial_ = 1;
    uint64_t nextScreenId_ = 1;
    std::optional<Screen> screen_;
    std::optional<double> lastCloseAt_;
    std::vector<std::weak_ptr<SimulatedBannerView>> banners_;
};

}  // namespace cd
