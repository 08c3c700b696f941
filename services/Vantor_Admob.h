#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mobile/AdPosition.h"
#include "platform/mobile/AppOpenAd.h"
#include "platform/mobile/BannerView.h"
#include "platform/mobile/InterstitialAd.h"
#include "platform/mobile/RemoteConfig.h"
#include "platform/mobile/RewardedAd.h"
#include "platform/mobile/RewardedInterstitialAd.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Task.h"
#include "services/VN_AdsCall.h"
#include "services/admobADIDs.h"

namespace Vantor_Mediation {

// The ad mediation manager: owns every ad of the game for the life of the app. It starts the ads
// service, the app analytics and the remote configuration, loads and shows the six formats, and
// gates them on device memory, ads removed, the remote switch and the interstitial interval.
// Game code reaches it through the VN_AdsCall facade.
class Vantor_Admob : public VN_AdsCall {
  public:
    using InterstitialBackup = std::function<void()>;
    using RewardVideoBackup = std::function<void()>;

    admobADIDs AndroidAdmob_ID;
    admobADIDs TestAdmob_ID;
    admobADIDs ADMOB_ID;  // the set in use, chosen when the manager is created

    cd::AdPosition banner1_Position = cd::AdPosition::TopLeft;
    cd::AdPosition banner2_Position = cd::AdPosition::TopRight;
    static inline bool isSmallBannerLoadedFirst = false;
    static inline bool isSmallBannerLoadedSecond = false;
    static inline bool isMediumBannerLoaded = false;
    bool isAdmobInitialized = false;
    std::shared_ptr<cd::BannerView> SmallBanner_L_Medium_Ecpm;
    std::shared_ptr<cd::BannerView> SmallBanner_R_Medium_Ecpm;

    // Log lines are suppressed. False until the manager is created; then its disbaleLogMode.
    static inline bool Logs = false;

    std::shared_ptr<cd::InterstitialAd> Interstitial_High_Ecpm;
    // Pending requests to reload the interstitial, one per started load; run when its open fails.
    static inline std::vector<InterstitialBackup> Int_Backup;
    static inline bool Interstitial_HighEcpm = true;  // the primary interstitial is enabled
    static inline bool BackupAds = false;             // interstitials go to the backup network
    static inline RewardUserDelegate NotifyReward;    // of the latest rewarded show request

    std::shared_ptr<cd::RewardedAd> rewardBasedVideo;
    static inline std::vector<RewardVideoBackup> RewardVideo_Backup;
    static inline bool RewardVideo_High_Ecpm = true;
    static inline bool BackupRewarded = false;

    std::shared_ptr<cd::BannerView> MediumBannerMediumEcpm;

    std::shared_ptr<cd::RewardedInterstitialAd> rewardedInterstitialAd;
    bool rewardedInterstitialHighECPMLoaded = false;

    std::shared_ptr<cd::AppOpenAd> ad;
    bool isShowingAd = false;
    double loadTime = 0.0;  // real-clock seconds when `ad` arrived

    int SysRam = 3072;     // MB; the device's, read when the manager is created
    int TargetRam = 1536;  // MB; ads run only above this

    std::string AdFrequencyTime = "AdFrequencyTime";  // remote key of the interstitial interval
    float AdFrequency = 20.0f;                        // seconds between interstitial attempts; 0: no cap
    float CurrentTime = 0.0f;                         // scaled seconds since the last attempt
    bool ServerAds = true;                            // remote switch of banners, interstitials, app-open ads
    float AppOpenCooldown = 30.0f;                    // seconds after a full-screen ad without app-open ads
    std::string ADSSwitch;                            // remote key of that switch

    cd::Ref<cd::GameObject> UpdatePanel{"UpdatePanel"};
    cd::Ref<cd::GameObject> AdWindow{"AdWindow"};  // the overlay before an interstitial

    std::string UpdateVersionCode = "UpdateVersionCode";  // remote key of the newest build number
    float RemoteVersionCode = 0.0f;

    static inline cd::Ref<Vantor_Admob> Instance;

    // App analytics and remote configuration were started.
    static inline bool servicesInitialized = false;
    std::map<std::string, std::string> defaults;  // remote-configuration defaults

    static constexpr double kAppOpenLifetimeSeconds = 4 * 3600.0;
    static constexpr int kOverlayMilliseconds = 1500;

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- the facade ---
    bool checkSmallFirstBannerAD() override;
    void loadBanner1() override;
    void showBanner1() override;
    void hideBanner1() override;
    bool checkSmallSecondBannedAD() override;
    void loadBanner2() override;
    void showBanner2() override;
    void hideBanner2() override;
    bool checkInterstitialAD() override;
    void showInterstitialAD() override;
    void loadInterstitialAD() override;
    bool checkRewardAD() override;
    void loadRewardVideoAD() override;
    void showRewardVideo(RewardUserDelegate reward) override;
    void showRewardednterstitialAD(RewardUserDelegate reward) override;
    bool checkRewardIntAD() override;
    void loadRewardInt() override;
    void showRewardInt(RewardUserDelegate reward) override;
    bool checkBigBannerAD() override;
    void loadBigBannerAD() override;
    void showBigBannerAD(cd::AdPosition position) override;
    void hideBigBanner() override;
    void showAppOpenAD() override;

    void ShowBanner();
    // The small banner is on the screen (shown, and not hidden or replaced since).
    bool IsBanner1Showing() const;
    bool IsBanner2Showing() const;

    // An app-open ad must wait: an interstitial is about to show (its overlay is up), or a
    // full-screen ad was put up or closed less than AppOpenCooldown seconds ago.
    bool AppOpenHeldBack() const;
    // A full-screen ad was put up or closed: the app-open handler reports its own.
    void NoteFullScreenAd();

    // A backup ad network is set up (ADMOB_ID.BackupId): only then does a failed open hand the
    // interstitial or rewarded video over to it.
    bool BackupNetworkConfigured() const { return !ADMOB_ID.BackupId.empty(); }

    // An app analytics event with this name, only once the services were started; no log line.
    // (A device below the manager's memory threshold never starts them, so records nothing.)
    static void Event(std::string_view name);

    // --- start-up and remote configuration ---
    void InitAdmob();
    void MediationAdapterConsent(const std::string& adapterName);
    void InitializeServices();
    void FetchDataAsync();
    void FetchComplete(cd::RemoteConfig::TaskStatus status);
    void DisplayData();

    // --- the manager's own app-open ad ---
    void LoadAd();
    bool IsAdAvailable() const;
    void ShowAdIfAvailable();

    // --- the backup network's callbacks ---
    void OnBackupAdLoaded(const std::string& unitId);
    void OnBackupAdFailedToLoad(const std::string& unitId, const std::string& message);
    void OnBackupAdShowFailure(const std::string& unitId, const std::string& message);
    void OnBackupAdShowStart(const std::string& unitId);
    void OnBackupAdShowClick(const std::string& unitId);
    void OnBackupAdShowComplete(const std::string& unitId);

    void userEarnedRewardCallback();

  private:
    // A full-screen format's rows of the load, event and show tables, a banner's, and how a
    // full-screen ad is put up; the rows themselves are in Vantor_Admob.cpp.
    template <class Ad>
    struct FullScreenFormat;
    struct EventRow;
    struct EventTable;
    struct Presentation;
    struct BannerFormat;
    static const FullScreenFormat<cd::InterstitialAd> kInterstitial;
    static const FullScreenFormat<cd::RewardedAd> kRewardedVideo;
    static const FullScreenFormat<cd::RewardedInterstitialAd> kRewardedInterstitial;
    static const Presentation kCombinedInterstitial;
    static const Presentation kCombinedRewardedInterstitial;
    static const BannerFormat kFirstBanner;
    static const BannerFormat kSecondBanner;
    static const BannerFormat kMediumBanner;

    bool interstitialRequestInFlight_ = false;
    bool rewardRequestInFlight_ = false;
    bool rewardInterstitialRequestInFlight_ = false;
    bool firstBannerShowing_ = false;
    bool secondBannerShowing_ = false;
    bool mediumBannerShowing_ = false;
    bool adsRemoved_ = false;                 // as last seen, so that buying remove-ads is noticed at once
    bool interstitialComing_ = false;         // its overlay is up
    std::optional<double> lastFullScreenAd_;  // real-clock seconds

    bool MemorySufficient() const { return SysRam > TargetRam; }
    // All of `gates` (a set of the Gate bits in Vantor_Admob.cpp) hold.
    bool GatesOpen(unsigned gates) const;
    cd::Task<> ShowInterstitialFlow();
    void LoadInitialFormats();
    void TakeBannersOff();
    void MarkAppOpenHandler();
    // Runs `action` on the main thread in the next frame, through the ads service's executor.
    void Then(std::function<void(Vantor_Admob&)> action);

    // The one flow of each shape, run with a format's rows.
    template <class Ad>
    void LoadFullScreen(const FullScreenFormat<Ad>& format);
    template <class Ad>
    void BindFullScreen(Ad& ad, const FullScreenFormat<Ad>& format);
    // A failed open: the format goes to the backup network when one is configured, else it stays on.
    template <class Ad>
    void AfterFailedOpen(const FullScreenFormat<Ad>& format);
    template <class Ad>
    void ShowRewarded(const FullScreenFormat<Ad>& format, RewardUserDelegate reward);
    template <class Ad>
    void Present(Ad& ad, const Presentation& how);
    void LoadBanner(const BannerFormat& banner, cd::AdPosition position);
    void BindBanner(const BannerFormat& banner);
    void ShowBannerView(const BannerFormat& banner, cd::AdPosition position);
    void HideBannerView(const BannerFormat& banner);

    void BindIntersititialHighEcpmEvents();
    void BindRewardedEvents_H_Ecpm();
    void RegisterEventHandlers(cd::RewardedInterstitialAd& rewarded);
    void RegisterEventHandlers(cd::AppOpenAd& appOpen);
    void BindSmallBannerFirstMediumEcpm();
    void BindSmallBannerSecondMediumEcpm();
    void BindMediumBannerEvents_M_Ecpm();
};

}  // namespace Vantor_Mediation
