/*
 * Loads, shows and tracks the game's banner, interstitial, rewarded and app-open ads. Start
 * initializes the ads service; a ready adapter can trigger the first loads, and a remote
 * configuration fetch sets the ad switch and the interstitial interval. Interstitial, rewarded and
 * banner ads are described by constant tables that shared flows read, so a format's behaviour is
 * changed in its table. Event texts are logged at once, while the table steps run a frame later
 * through Then. Static flags and pending lists carry state between loading, showing and those
 * steps.
 */
#include "services/Vantor_Admob.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/PreferenceManager.h"
#include "platform/device/Device.h"
#include "platform/mobile/AdsSdk.h"
#include "platform/mobile/AnalyticsSdk.h"
#include "platform/mobile/AppAnalytics.h"
#include "platform/mobile/BuidRuntimeInfo.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/ToastNotice.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_appOpenHandler.h"
#include "services/Vantor_Logger.h"
#include "services/Vantor_Logging.h"
#include "services/admobADIDsCodec.h"

namespace Vantor_Mediation {

namespace {

using E = Vantor_AdmobEvents;
using Status = AdsLoadingStatus;
using AdAction = cd::AnalyticsSdk::AdAction;
using AdType = cd::AnalyticsSdk::AdType;

void Record(E value) {
    Vantor_Logger::VN_LogSender(value);
}

void LogLine(std::string_view text) {
    Vantor_Logging::Log(text);
}

bool AdsRemoved() {
    return !PreferenceManager::GetAdsStatus();
}

bool Reachable() {
    return cd::World::Current().Service<cd::Device>().internetReachability() !=
           cd::NetworkReachability::NotReachable;
}

// loadTime is written and compared with this clock, while the app-open cooldown uses
// cd::ServiceTimer; a time taken from one must not be compared with the other.
double Now() {
    return cd::Time::realtimeSinceStartupAsDouble();
}

void ShortToast(std::string_view text) {
    if (cd::ToastNotice* toast = cd::World::Current().FindService<cd::ToastNotice>())
        toast->ShowShort(text);
    else
        cd::Log::Warning("ads: no toast service to show '" + std::string(text) + "'");
}

// Null with an error line when no ads service runs, so that a missing service stops the step.
cd::AdsSdk* Sdk() {
    cd::AdsSdk* sdk = cd::World::Current().FindService<cd::AdsSdk>();
    if (!sdk) cd::Log::Error("Vantor_Admob: no ads service is running");
    return sdk;
}

cd::RemoteConfig* Remote() {
    cd::RemoteConfig* remote = cd::World::Current().FindService<cd::RemoteConfig>();
    if (!remote) cd::Log::Error("Vantor_Admob: no remote configuration service is running");
    return remote;
}

// Undoes the most recent pending reload request, if there is one.
template <class List>
void RemoveOnePending(List& list) {
    // Takes off the newest entry, whichever load put it there. That is enough because the entries
    // LoadFullScreen adds to one list all run the same reload. The test is needed since pop_back
    // on an empty vector is undefined behaviour, and several events of one showing call this.
    if (!list.empty()) list.pop_back();
}

// Runs every pending request; they stay in the list, as subscribers of an event do.
template <class List>
void RunPending(const List& list) {
    // Works on a copy, because a request may reach LoadFullScreen, which can append to this same
    // list and would invalidate the iterators of a loop over it.
    const List requests = list;
    for (const auto& request : requests)
        if (request) request();
}

// The amount is printed in micros, undivided: valueMicros 2500 with currency USD gives "Banner
// view paid 2500 USD."
std::string Paid(const char* what, const cd::AdValue& value) {
    return fmt::format("{} paid {} {}.", what, value.valueMicros, value.currencyCode);
}

// Runs its action when it goes out of scope (a flow's end, however it ends).
class ScopeExit {
  public:
    // The action must not be empty: calling an empty std::function throws, and a throw from a
    // destructor ends the program. Copying is deleted so that the action runs once.
    explicit ScopeExit(std::function<void()> action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    std::function<void()> action_;
};

// The gates of the operations: memory sufficient, ads not removed, the ads service initialized,
// the remote switch on, the device online.
enum Gate : unsigned { kMemory = 1, kNotRemoved = 2, kInitialized = 4, kServer = 8, kReachable = 16 };

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

void Vantor_Admob::Awake() {
    Instance = *this;
    cd::World::Current().Service<cd::Device>().SetScreenSleepTimeout(cd::Device::kNeverSleep);
    cd::Object::DontDestroyOnLoad(gameObject());
    Logs = disbaleLogMode;
    // The unit set is chosen once, here, and each later load reads its unit from ADMOB_ID.
    // Changing testingMode afterwards does not switch the units, though DisplayData reads it again
    // for the ad switch and the interval.
    ADMOB_ID = testingMode ? TestAdmob_ID : AndroidAdmob_ID;
    SysRam = cd::World::Current().Service<cd::Device>().SystemMemorySize();
}

void Vantor_Admob::Start() {
    // A small device never starts the ads service, the app analytics or the remote configuration.
    if (!MemorySufficient()) return;
    // The formats load from the callback of InitAdmob, once an adapter is ready. LoadAd does not
    // wait for that and requests the manager's own app-open ad straight away.
    InitAdmob();
    InitializeServices();
    LoadAd();
}

void Vantor_Admob::Update() {
    // Time since the last interstitial attempt; ShowInterstitialFlow compares it with AdFrequency
    // and sets it back to zero.
    CurrentTime += cd::Time::deltaTime();
    // However remove-ads was bought, no banner stays up after it.
    const bool removed = AdsRemoved();
    // Acts in the frame in which the preference turns, not in every frame after; adsRemoved_ keeps
    // the last frame's answer. Later show calls are stopped by the kNotRemoved gate.
    if (removed && !adsRemoved_) TakeBannersOff();
    adsRemoved_ = removed;
}

void Vantor_Admob::TakeBannersOff() {
    for (const BannerFormat* banner : {&kFirstBanner, &kSecondBanner, &kMediumBanner})
        HideBannerView(*banner);
}

// Tells whether the banner was put up by ShowBannerView and not hidden or replaced since; it does
// not tell whether an ad has loaded into it. VN_appOpenHandler uses it to decide what to restore.
bool Vantor_Admob::IsBanner1Showing() const {
    return firstBannerShowing_;
}

bool Vantor_Admob::IsBanner2Showing() const {
    return secondBannerShowing_;
}

// Moves a step out of an SDK event into the next frame. The manager may be gone by then, so the
// reference is tested again when the step runs. Without an ads service the step is dropped.
void Vantor_Admob::Then(std::function<void(Vantor_Admob&)> action) {
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    sdk->RunInNextFrame([self, action = std::move(action)] {
        if (self) action(*self);
    });
}

// An interstitial whose overlay is up counts as close by even though no ad has shown yet.
// Otherwise the cooldown decides: with AppOpenCooldown at 30, an ad noted at 100 holds back until
// just before 130 and lets through at 130. Before the first ad lastFullScreenAd_ is empty, so the
// cooldown holds nothing back.
bool Vantor_Admob::AppOpenHeldBack() const {
    if (interstitialComing_) return true;
    return lastFullScreenAd_ && cd::ServiceTimer::Now() - *lastFullScreenAd_ < AppOpenCooldown;
}

// Called as an ad goes up and again as it closes, so the cooldown runs from the later of the two,
// however long the ad stayed.
void Vantor_Admob::NoteFullScreenAd() {
    // The clock as it reads now: a close comes after the time the ad was up has passed.
    lastFullScreenAd_ = cd::ServiceTimer::Now();
}

// An ad that covers the game can make it pause and resume. Without this mark VN_appOpenHandler
// would take that resume for the player's return and try to show its own ad.
void Vantor_Admob::MarkAppOpenHandler() {
    if (auto handler = VN_appOpenHandler::Instance) handler->AdShowing = true;
}

// Events sent before InitializeServices has set up analytics are dropped, not queued.
void Vantor_Admob::Event(std::string_view name) {
    if (servicesInitialized) cd::World::Current().Service<cd::AppAnalytics>().LogEvent(name);
}

// ---------------------------------------------------------------------------------------------
// Start-up and remote configuration

void Vantor_Admob::InitAdmob() {
    // May run several times: at start and again once the remote fetch has an outcome. Repeats do
    // not double full-screen loads, because LoadFullScreen declines a format with a request in
    // flight or an ad that can still show; a format whose earlier load failed gets another try.
    Record(E::VN_Initializing);
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    sdk->Initialize([self](const cd::AdsSdk::AdapterStatusMap& adapters) {
        if (!self) return;
        for (const auto& [name, status] : adapters) {
            if (status.initializationState != cd::AdapterStatus::State::Ready) continue;
            Record(E::VN_Initialized);
            self->MediationAdapterConsent(name);
        }
    });
}

// Two kinds of name open the gate: one that contains the text tested first, or the core adapter's
// exact name. The flag is set before the loads because the rewarded formats have kInitialized
// among their load gates and would otherwise be declined.
void Vantor_Admob::MediationAdapterConsent(const std::string& adapterName) {
    if (adapterName.find("ExampleClass") != std::string::npos) {
        isAdmobInitialized = true;
        LoadInitialFormats();
    }
    if (adapterName == cd::AdsSdk::kCoreAdapter) {
        isAdmobInitialized = true;
        LoadInitialFormats();
    }
}

// Interstitials are not among them: game code asks for those.
void Vantor_Admob::LoadInitialFormats() {
    // Each call applies its own gates. With ads removed the three banners are declined, while the
    // two rewarded kinds, whose gates leave out kNotRemoved, still load.
    loadBanner1();
    loadBanner2();
    loadBigBannerAD();
    loadRewardInt();
    loadRewardVideoAD();
}

void Vantor_Admob::InitializeServices() {
    cd::AppAnalytics& analytics = cd::World::Current().Service<cd::AppAnalytics>();
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty("sign_up_method", "Google");
    servicesInitialized = true;
    cd::RemoteConfig* remote = Remote();
    if (!remote) return;
    cd::Ref<Vantor_Admob> self(*this);
    remote->SetDefaultsAsync(defaults, [self] {
        if (!self) return;
        LogLine("RemoteConfig configured and ready!");
        self->FetchDataAsync();
    });
}

void Vantor_Admob::FetchDataAsync() {
    LogLine("Fetching data...");
    cd::RemoteConfig* remote = Remote();
    if (!remote) return;
    cd::Ref<Vantor_Admob> self(*this);
    remote->FetchAsync(0.0, [self](cd::RemoteConfig::TaskStatus status) {
        if (self) self->FetchComplete(status);
    });
}

// The task status is only logged; what happens next hangs on the service's own lastFetchStatus.
// Success activates the values and goes through DisplayData, while a failed or pending fetch goes
// straight to InitAdmob and leaves ServerAds and AdFrequency as they were.
void Vantor_Admob::FetchComplete(cd::RemoteConfig::TaskStatus status) {
    using Task = cd::RemoteConfig::TaskStatus;
    if (status == Task::Canceled)
        LogLine("Fetch canceled.");
    else if (status == Task::Faulted)
        LogLine("Fetch encountered an error.");
    else if (status == Task::Completed)
        LogLine("Fetch completed successfully!");

    cd::RemoteConfig* remote = Remote();
    if (!remote) return;
    const cd::RemoteConfig::ConfigInfo info = remote->Info();
    switch (info.lastFetchStatus) {
        case cd::RemoteConfig::LastFetchStatus::Success: {
            cd::Ref<Vantor_Admob> self(*this);
            // DisplayData reads the fetched values, so it waits until activation is done. The
            // callback's bool is ignored: the values are read whatever it says.
            remote->ActivateAsync([self, remote](bool) {
                if (!self) return;
                LogLine(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                    cd::codec::PrintDouble(remote->Info().fetchTime)));
                self->DisplayData();
            });
            break;
        }
        case cd::RemoteConfig::LastFetchStatus::Failure:
            InitAdmob();
            if (info.lastFetchFailureReason == cd::RemoteConfig::FetchFailureReason::Throttled)
                LogLine("Fetch throttled until " + cd::codec::PrintDouble(info.throttledEndTime));
            else if (info.lastFetchFailureReason == cd::RemoteConfig::FetchFailureReason::Error)
                LogLine("Fetch failed for unknown reason");
            break;
        case cd::RemoteConfig::LastFetchStatus::Pending:
            LogLine("Latest Fetch call still pending.");
            InitAdmob();
            break;
    }
}

void Vantor_Admob::DisplayData() {
    LogLine("Current Data:");
    cd::RemoteConfig* remote = Remote();
    if (!remote) return;
    // Test mode ignores the remote switch and sets the interval to zero, which
    // ShowInterstitialFlow takes as no waiting between interstitials.
    if (testingMode) {
        ServerAds = true;
        AdFrequency = 0.0f;
    } else {
        ServerAds = remote->GetValue(ADSSwitch).BooleanValue();
        AdFrequency = static_cast<float>(remote->GetValue(AdFrequencyTime).LongValue());
    }
    RemoteVersionCode = static_cast<float>(remote->GetValue(UpdateVersionCode).LongValue());
    const cd::BuidRuntimeInfo* build = cd::BuidRuntimeInfo::Instance();
    // Only a strictly higher published number asks for an update: with BuildId 12, a remote value
    // of 12 passes and 13 opens the panel. Without build information the question is skipped.
    if (build && RemoteVersionCode > static_cast<float>(build->BuildId)) {
        // Without its panel the player would be frozen with nothing to press.
        if (UpdatePanel) {
            UpdatePanel->SetActive(true);
            cd::Time::SetTimeScale(0.0f);
        } else {
            cd::Log::Error("Vantor_Admob: a newer build is published but no UpdatePanel is set");
        }
    }
    // Runs last so that ServerAds and AdFrequency are already in place when the adapters report
    // ready and the formats load.
    InitAdmob();
}

// ---------------------------------------------------------------------------------------------
// The rows of the tables: what each format does at each step. The flows that run them follow.

// One row of a full-screen ad's event table: the text written at once when the event comes (for a
// failed open the error text follows it), and the step run on the main thread in the next frame.
struct Vantor_Admob::EventRow {
    // Rows hold plain function pointers, so a step cannot capture anything and gets the manager as
    // its argument. BindFullScreen keeps references to rows inside its subscriptions, so a table
    // must outlive the ads bound to it, as the static constants do.
    const char* text = nullptr;
    void (*then)(Vantor_Admob&) = nullptr;
};

struct Vantor_Admob::EventTable {
    const char* paid = nullptr;  // "<paid> paid {value} {currency}."
    EventRow impression, clicked, opened, closed, failed;
};

// How a full-screen ad is put up: the app-open handler is marked, then these, then it shows.
struct Vantor_Admob::Presentation {
    std::optional<E> willDisplay;
    AdType type = AdType::Interstitial;
    const char* placement = nullptr;  // of the AnalyticsSdk show event; none when null
    // The rewarded kinds' reward-earned callback.
    void (*earned)(Vantor_Admob&, const cd::AdReward&) = nullptr;
};

// Describes one full-screen format to the shared flows. State that belongs to the manager is
// reached through pointers to members, static flags and lists through plain pointers, so the load,
// bind and show flows can work on whichever format they are given.
template <class Ad>
struct Vantor_Admob::FullScreenFormat {
    using SdkLoad = void (cd::AdsSdk::*)(const std::string&, const cd::AdRequest&,
                                         cd::AdsSdk::LoadCallback<Ad>);

    // Log-event for the interstitial, log for the rewarded kinds: load results and events.
    void (*write)(std::string_view);
    // Load: its gates, and what else holds it back.
    unsigned loadGates;
    bool (Vantor_Admob::*check)();
    bool Vantor_Admob::*inFlight;
    // This and the next three entries go together. The load and show flows test primary and
    // pending for null, but AfterFailedOpen uses all four untested, so only a format that sets
    // them may call it.
    bool* primary;                                // the primary flag; none when null
    bool* backup;                                 // it is handed to the backup network
    std::vector<std::function<void()>>* pending;  // reload requests; none when null
    void (Vantor_Admob::*reload)();               // what a pending request runs
    E loadRecord;
    AdsLoadingStatus* status;
    std::string admobADIDs::*unit;
    SdkLoad load;
    // Load result.
    const char* failedText;
    const char* emptyText;
    const char* loadedText;
    AdsLoadingStatus afterFailedLoad;
    std::shared_ptr<Ad> Vantor_Admob::*held;
    void (*bind)(Vantor_Admob&);
    EventTable events;
    // Show (the rewarded kinds; the interstitial's comes after its overlay).
    unsigned showGates = 0;
    std::optional<E> showRecord;
    // Called only after ShowRewarded has found a held ad, so it may dereference the pointer
    // without a test.
    bool (*ready)(const Vantor_Admob&) = nullptr;  // the held ad may be shown
    Presentation present;
};

// The load gates leave out kServer and the show gates include it, so an interstitial is fetched
// even while the remote switch is off and can be shown once it turns on. Of the show entries
// ShowInterstitialFlow uses showGates and present; showRecord and ready are read by ShowRewarded
// alone.
const Vantor_Admob::FullScreenFormat<cd::InterstitialAd> Vantor_Admob::kInterstitial = {
    .write = Vantor_Logger::VN_LogEvent,
    .loadGates = kMemory | kNotRemoved | kInitialized | kReachable,
    .check = &Vantor_Admob::checkInterstitialAD,
    .inFlight = &Vantor_Admob::interstitialRequestInFlight_,
    .primary = &Interstitial_HighEcpm,
    .backup = &BackupAds,
    .pending = &Int_Backup,
    .reload = &Vantor_Admob::loadInterstitialAD,
    .loadRecord = E::VN_LoadInterstitial_High_Ecpm,
    .status = &interstitial_Status,
    .unit = &admobADIDs::interstitialID,
    .load = &cd::AdsSdk::LoadInterstitial,
    .failedText = "Interstitial ad failed to load an ad with error : ",
    .emptyText = "Unexpected error: Interstitial load event fired with null ad and null error.",
    // Stays Loading until the ad records an impression.
    .loadedText = "Interstitial ad loaded with response : ",
    .afterFailedLoad = Status::NoInventory,
    .held = &Vantor_Admob::Interstitial_High_Ecpm,
    .bind = [](Vantor_Admob& m) { m.BindIntersititialHighEcpmEvents(); },
    .events =
        {
            .paid = "Interstitial ad",
            .impression = {"Interstitial ad recorded an impression.",
                           [](Vantor_Admob&) {
                               if (!Interstitial_HighEcpm) return;
                               interstitial_Status = Status::Loaded;
                               Record(E::VN_Interstitial_Loaded_High_Ecpm);
                               // LoadFullScreen added a reload request before asking for this ad.
                               // Impression, opening and closing each take one off, so the list
                               // shrinks back even when one of these events does not come.
                               RemoveOnePending(Int_Backup);
                               Interstitial_HighEcpm = true;
                               BackupAds = false;
                           }},
            .clicked = {"Interstitial ad was clicked."},
            .opened = {"Interstitial ad full screen content opened.",
                       [](Vantor_Admob&) {
                           interstitial_Status = Status::NotLoaded;
                           if (!Interstitial_HighEcpm) return;
                           Record(E::VN_Interstitial_Displayed_High_Ecpm);
                           RemoveOnePending(Int_Backup);
                       }},
            .closed = {"Interstitial ad full screen content closed.",
                       [](Vantor_Admob& m) {
                           Record(E::VN_Interstitial_Closed_High_Ecpm);
                           interstitial_Status = Status::NotLoaded;
                           // Nothing in this step loads the next interstitial; loadInterstitialAD
                           // has to be called for that.
                           if (!Interstitial_HighEcpm) return;
                           // A destroyed ad cannot show, which lets the next load through.
                           if (m.Interstitial_High_Ecpm) m.Interstitial_High_Ecpm->Destroy();
                           RemoveOnePending(Int_Backup);
                           Interstitial_HighEcpm = true;
                           BackupAds = false;
                       }},
            .failed = {"Interstitial ad failed to open full screen content with error : ",
                       [](Vantor_Admob& m) {
                           if (!Interstitial_HighEcpm) return;
                           interstitial_Status = Status::NoInventory;
                           Record(E::VN_Interstitial_NoInventory_High_Ecpm);
                           m.AfterFailedOpen(kInterstitial);
                       }},
        },
    .showGates = kMemory | kNotRemoved | kInitialized | kServer,
    .showRecord = std::nullopt,
    .ready = nullptr,
    .present = {.willDisplay = E::VN_Interstitial_WillDisplay_High_Ecpm,
                .type = AdType::Interstitial,
                .placement = "Admob_Interstitial",
                .earned = nullptr},
};

// Unlike the interstitial, neither set of gates holds kNotRemoved, so rewarded videos stay
// available to a player who has removed ads. The event table sets no paid text, so BindFullScreen
// does not subscribe to that event.
const Vantor_Admob::FullScreenFormat<cd::RewardedAd> Vantor_Admob::kRewardedVideo = {
    .write = LogLine,
    .loadGates = kInitialized | kReachable,
    .check = &Vantor_Admob::checkRewardAD,
    .inFlight = &Vantor_Admob::rewardRequestInFlight_,
    .primary = &RewardVideo_High_Ecpm,
    .backup = &BackupRewarded,
    .pending = &RewardVideo_Backup,
    .reload = &Vantor_Admob::loadRewardVideoAD,
    .loadRecord = E::VN_LoadRewardedVideo_High_Ecpm,
    .status = &rewardADs_Status,
    .unit = &admobADIDs::rewardedVideo,
    .load = &cd::AdsSdk::LoadRewarded,
    .failedText = "Rewarded ad failed to load an ad with error : ",
    .emptyText = "Unexpected error: Rewarded load event fired with null ad and null error.",
    .loadedText = "Rewarded ad loaded with response : ",
    // Back from Loading, so that a later call may try again.
    .afterFailedLoad = Status::NotLoaded,
    .held = &Vantor_Admob::rewardBasedVideo,
    .bind = [](Vantor_Admob& m) { m.BindRewardedEvents_H_Ecpm(); },
    .events =
        {
            .impression = {"Rewarded ad recorded an impression.",
                           [](Vantor_Admob&) {
                               if (!RewardVideo_High_Ecpm) return;
                               RemoveOnePending(RewardVideo_Backup);
                               rewardADs_Status = Status::Loaded;
                               BackupRewarded = false;
                               Record(E::VN_RewardedVideo_Loaded_High_Ecpm);
                           }},
            .clicked = {"Rewarded ad was clicked."},
            .opened = {"Rewarded ad full screen content opened.",
                       [](Vantor_Admob&) {
                           if (!RewardVideo_High_Ecpm) return;
                           RemoveOnePending(RewardVideo_Backup);
                           rewardADs_Status = Status::NotLoaded;
                           // NotifyReward is the callback ShowRewarded stored for this showing.
                           // The closing step leaves it alone, so the reward is paid once per
                           // opening.
                           if (NotifyReward) NotifyReward();
                           Record(E::VN_RewardedVideo_Displayed_High_Ecpm);
                       }},
            .closed = {"Rewarded ad full screen content closed.",
                       [](Vantor_Admob& m) {
                           if (!RewardVideo_High_Ecpm) return;
                           RemoveOnePending(RewardVideo_Backup);
                           rewardADs_Status = Status::NotLoaded;
                           LogLine("GR >> Admob:rad:Closed_H_Ecpm");
                           Record(E::VN_RewardedVideo_Closed_High_Ecpm);
                           // A shown video reports that it cannot show again, so this load goes through.
                           m.loadRewardVideoAD();
                       }},
            .failed = {"Rewarded ad failed to open full screen content with error : ",
                       [](Vantor_Admob& m) {
                           if (!RewardVideo_High_Ecpm) return;
                           rewardADs_Status = Status::NoInventory;
                           Record(E::VN_RewardedVideo_NoInventory_High_Ecpm);
                           m.AfterFailedOpen(kRewardedVideo);
                       }},
        },
    .showGates = kMemory,
    .showRecord = E::VN_ShowRewardedVideo_High_Ecpm,
    .ready = [](const Vantor_Admob& m) { return m.rewardBasedVideo->CanShowAd(); },
    // The reward itself is paid when the video opens (NotifyReward), not here.
    .present = {.willDisplay = E::VN_RewardedVideo_WillDisplay_High_Ecpm,
                .type = AdType::RewardedVideo,
                .placement = nullptr,
                .earned =
                    [](Vantor_Admob&, const cd::AdReward& earned) {
                        // The show is reported to analytics here, when the reward is earned.
                        // Present reports none for this format, because its placement is null, so
                        // one showing does not count twice.
                        cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(
                            AdAction::Show, AdType::RewardedVideo, "Admob", "Admob_RewardedVideo");
                        LogLine(fmt::format("Rewarded ad granted a reward: {} {}",
                                            cd::codec::PrintDouble(earned.amount), earned.type));
                    }},
};

// This format takes no part in the handover to a backup network: its null entries make the load
// and show flows skip those tests, and its failed step must not call AfterFailedOpen. Its
// readiness comes from rewardedInterstitialHighECPMLoaded, which RegisterEventHandlers sets and
// closing clears.
const Vantor_Admob::FullScreenFormat<cd::RewardedInterstitialAd> Vantor_Admob::kRewardedInterstitial = {
    .write = LogLine,
    .loadGates = kInitialized | kReachable,
    .check = &Vantor_Admob::checkRewardIntAD,
    .inFlight = &Vantor_Admob::rewardInterstitialRequestInFlight_,
    .primary = nullptr,
    .backup = nullptr,
    .pending = nullptr,
    .reload = nullptr,
    .loadRecord = E::VN_LoadRewardedInterstitialAd_H_ECPM,
    .status = &rewardInterstitial_Status,
    .unit = &admobADIDs::rewardInterstitial,
    .load = &cd::AdsSdk::LoadRewardedInterstitial,
    .failedText = "Rewarded interstitial ad failed to load an ad with error : ",
    .emptyText = "Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
    .loadedText = "Rewarded interstitial ad loaded with response : ",
    .afterFailedLoad = Status::NotLoaded,
    .held = &Vantor_Admob::rewardedInterstitialAd,
    .bind = [](Vantor_Admob& m) { m.RegisterEventHandlers(*m.rewardedInterstitialAd); },
    .events =
        {
            .impression = {"Rewarded interstitial ad recorded an impression."},
            .clicked = {"Rewarded interstitial ad was clicked."},
            .opened = {"Rewarded interstitial ad has presented.",
                       [](Vantor_Admob&) {
                           rewardInterstitial_Status = Status::NotLoaded;
                           Record(E::VN_RewardedInterstitialAdDisplayed_H_ECPM);
                       }},
            .closed = {"Rewarded interstitial ad has dismissed presentation.",
                       [](Vantor_Admob& m) {
                           // Cleared before the reload below, since checkRewardIntAD would
                           // otherwise count the old ad as loaded for as long as it claimed it
                           // could show, and the load would be declined.
                           m.rewardedInterstitialHighECPMLoaded = false;
                           rewardInterstitial_Status = Status::NotLoaded;
                           Record(E::VN_RewardedInterstitialAdClosed_H_ECPM);
                           // This format pays on closing, where the rewarded video pays on
                           // opening.
                           if (NotifyReward) NotifyReward();
                           m.loadRewardInt();
                       }},
            // The loaded flag stays set: the next show offers the same ad.
            .failed = {nullptr,
                       [](Vantor_Admob&) {
                           rewardInterstitial_Status = Status::NotLoaded;
                           LogLine("Admob:riad:FailedToShow:HCPM");
                       }},
        },
    .showGates = kMemory,
    .showRecord = E::VN_ShowRewardedInterstitialAd_H_ECPM,
    .ready = [](const Vantor_Admob& m) { return m.rewardedInterstitialHighECPMLoaded; },
    .present = {.willDisplay = std::nullopt,
                .type = AdType::RewardedVideo,
                .placement = "Admob_RewardInter",
                .earned = [](Vantor_Admob& m, const cd::AdReward&) { m.userEarnedRewardCallback(); }},
};

// showRewardednterstitialAD's two branches put their ads up in their own way.
const Vantor_Admob::Presentation Vantor_Admob::kCombinedInterstitial = {
    .willDisplay = E::VN_Interstitial_WillDisplay_High_Ecpm,
    .type = AdType::Interstitial,
    .placement = nullptr,
    .earned = nullptr};
const Vantor_Admob::Presentation Vantor_Admob::kCombinedRewardedInterstitial = {
    .willDisplay = std::nullopt,
    .type = AdType::RewardedVideo,
    .placement = "Admob_Rewarded_inter",
    .earned = [](Vantor_Admob& m, const cd::AdReward&) { m.userEarnedRewardCallback(); }};

// Describes one banner to the load, bind, show and hide flows. The view and its showing flag
// belong to the manager, while loaded and status point to static variables. The flows skip
// optional records, log texts and reload methods that are left empty, but showErrorText and
// hiddenText are used without a test and must be set.
struct Vantor_Admob::BannerFormat {
    std::shared_ptr<cd::BannerView> Vantor_Admob::*view;
    bool Vantor_Admob::*showing;  // its view is on the screen
    bool* loaded;                 // the banner's check
    AdsLoadingStatus* status;
    // Load.
    std::string admobADIDs::*unit;
    cd::AdSize size;
    std::optional<E> loadRecord;  // before the view is made
    const char* createdText;      // after it is made
    void (Vantor_Admob::*bind)();
    // Loaded, then (next frame) these and the flag set.
    const char* loadedText;
    std::optional<E> loadedRecord;
    void (Vantor_Admob::*reloadWhenLoaded)();
    // Load failed, then (next frame) these and the flag cleared.
    bool failureIsError;  // its "failed to load" line is written even while Logs is set
    AdsLoadingStatus afterFailedLoad;
    const char* failedText;
    std::optional<E> failedRecord;
    // Show: hidden first, past the memory gate; then these around hide, show and move.
    bool hideFirst;
    std::optional<E> showRecord;
    const char* shownFirst;
    const char* shownLast;
    void (Vantor_Admob::*loadWhenAbsent)();
    const char* showErrorText;
    const char* hiddenText;
};

const Vantor_Admob::BannerFormat Vantor_Admob::kFirstBanner = {
    .view = &Vantor_Admob::SmallBanner_L_Medium_Ecpm,
    .showing = &Vantor_Admob::firstBannerShowing_,
    .loaded = &isSmallBannerLoadedFirst,
    .status = &smallBanner_Status,
    .unit = &admobADIDs::banner1,
    .size = cd::AdSize::Banner,
    .loadRecord = std::nullopt,
    .createdText = "FirstSmallBanner_M_Ecpm",
    .bind = &Vantor_Admob::BindSmallBannerFirstMediumEcpm,
    .loadedText = "FirstSmallBanner_M_Loaded_Ecpm",
    .loadedRecord = std::nullopt,
    .reloadWhenLoaded = nullptr,
    .failureIsError = true,
    .afterFailedLoad = Status::NoInventory,
    .failedText = "FirstSmallBanner_M_Fail_Ecpm",
    .failedRecord = std::nullopt,
    .hideFirst = true,
    .showRecord = std::nullopt,
    .shownFirst = "GR >> FirstBanner_Medium_Ecpm_Show",
    .shownLast = nullptr,
    .loadWhenAbsent = &Vantor_Admob::loadBanner1,
    .showErrorText = "Small Banner Error: ",
    .hiddenText = "Admob:smallBanner:Hide_M_Ecpm",
};

const Vantor_Admob::BannerFormat Vantor_Admob::kSecondBanner = {
    .view = &Vantor_Admob::SmallBanner_R_Medium_Ecpm,
    .showing = &Vantor_Admob::secondBannerShowing_,
    .loaded = &isSmallBannerLoadedSecond,
    .status = &small2ndBanner_Status,
    .unit = &admobADIDs::banner2,
    .size = cd::AdSize::Banner,
    .loadRecord = std::nullopt,
    .createdText = "SecondSmallBanner_M_Ecpm",
    .bind = &Vantor_Admob::BindSmallBannerSecondMediumEcpm,
    .loadedText = "2ndSmallBanner_M_Loaded_Ecpm",
    .loadedRecord = std::nullopt,
    .reloadWhenLoaded = nullptr,
    .failureIsError = false,
    .afterFailedLoad = Status::NoInventory,
    .failedText = "2ndSmallBanner_M_Failed_Ecpm",
    .failedRecord = std::nullopt,
    .hideFirst = true,
    .showRecord = std::nullopt,
    .shownFirst = nullptr,
    .shownLast = "SecondBanner_Medium__Ecpm_Show",
    .loadWhenAbsent = &Vantor_Admob::loadBanner2,
    .showErrorText = "Small Banner Error: ",
    .hiddenText = "Admob:smallBanner:Hide_M_Ecpm",
};

// With hideFirst false, a show call that stops at a gate leaves this banner as it is, where the
// small banners would already be hidden. With loadWhenAbsent null, showing it before it has a view
// starts no load.
const Vantor_Admob::BannerFormat Vantor_Admob::kMediumBanner = {
    .view = &Vantor_Admob::MediumBannerMediumEcpm,
    .showing = &Vantor_Admob::mediumBannerShowing_,
    .loaded = &isMediumBannerLoaded,
    .status = &bigBanner_Status,
    .unit = &admobADIDs::bigBannerID,
    .size = cd::AdSize::MediumRectangle,
    .loadRecord = E::VN_MediumBanner_Load_MediumEcpm,
    .createdText = nullptr,
    .bind = &Vantor_Admob::BindMediumBannerEvents_M_Ecpm,
    .loadedText = nullptr,
    .loadedRecord = E::VN_MediumBanner_Loaded_MediumEcpm,
    // The flag is set after this call, so the first success of a run asks for a fresh view.
    .reloadWhenLoaded = &Vantor_Admob::loadBigBannerAD,
    .failureIsError = false,
    .afterFailedLoad = Status::NotLoaded,
    .failedText = nullptr,
    .failedRecord = E::VN_MediumBanner_NoInventory_MediumEcpm,
    .hideFirst = false,
    .showRecord = E::VN_MediumBanner_Show_MediumEcpm,
    .shownFirst = nullptr,
    .shownLast = nullptr,
    .loadWhenAbsent = nullptr,
    .showErrorText = "Medium Banner Error: ",
    .hiddenText = "Admob:mediumBanner:Hide_M_Ecpm",
};

// ---------------------------------------------------------------------------------------------
// The flows

bool Vantor_Admob::GatesOpen(unsigned gates) const {
    // Each bit asks for one test and unset bits are ignored. The interstitial loads with 1 + 2 + 4
    // + 16 = 23; 23 & 8 is 0, so ServerAds is not looked at. It shows with 1 + 2 + 4 + 8 = 15,
    // which leaves out the network test.
    if ((gates & kMemory) && !MemorySufficient()) return false;
    if ((gates & kNotRemoved) && AdsRemoved()) return false;
    if ((gates & kInitialized) && !isAdmobInitialized) return false;
    if ((gates & kServer) && !ServerAds) return false;
    if ((gates & kReachable) && !Reachable()) return false;
    return true;
}

// Requests an ad in steps that must keep their order: the reasons to decline come first, before
// any state is changed, then the pending request, the status and the in-flight flag are set, then
// the SDK is called. The callback clears the flag and either writes the failure status or stores
// the ad and binds its events.
template <class Ad>
void Vantor_Admob::LoadFullScreen(const FullScreenFormat<Ad>& format) {
    if (!GatesOpen(format.loadGates)) return;
    // Loading also covers a loaded ad waiting for its impression; what must hold a new load back is
    // a request in flight or an ad that can still show. An ad that expired unshown lets one through.
    if ((this->*format.check)() || this->*format.inFlight) return;
    if (format.primary && !*format.primary) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    // The request is kept for AfterFailedOpen, which runs the list when a backup network takes
    // over. It holds only a manager reference and a method, so running it goes through all the
    // checks above again.
    if (format.pending)
        format.pending->push_back([self, reload = format.reload] {
            if (self) ((*self).*reload)();
        });
    Record(format.loadRecord);
    *format.status = Status::Loading;
    // Set before the call below, so that even a callback arriving at once clears it afterwards and
    // does not leave it stuck.
    this->*format.inFlight = true;
    (sdk->*format.load)(
        ADMOB_ID.*format.unit, cd::AdRequest{},
        [self, &format](std::shared_ptr<Ad> loaded, std::optional<cd::AdError> error) {
            if (!self) return;
            (*self).*format.inFlight = false;
            // A null ad without an error is treated as a failure too, with emptyText in place of
            // the error's words.
            if (error || !loaded) {
                format.write(error ? format.failedText + error->ToString() : format.emptyText);
                *format.status = format.afterFailedLoad;
                return;
            }
            format.write(format.loadedText + loaded->GetResponseInfo());
            (*self).*format.held = std::move(loaded);
            // The bind functions dereference the held pointer, so the ad must be stored first.
            format.bind(*self);
        });
}

// Connects one ad's events to its table rows. It has to run for each loaded ad, because
// subscriptions belong to the ad object and do not pass to its successor.
template <class Ad>
void Vantor_Admob::BindFullScreen(Ad& ad, const FullScreenFormat<Ad>& format) {
    cd::Ref<Vantor_Admob> self(*this);
    const auto write = format.write;
    const EventTable& events = format.events;
    if (events.paid)
        ad.OnAdPaid.Subscribe(
            [write, what = events.paid](const cd::AdValue& value) { write(Paid(what, value)); });
    const auto bind = [&](cd::Event<>& event, const EventRow& row) {
        if (!row.text && !row.then) return;
        event.Subscribe([self, write, &row] {
            if (row.text) write(row.text);
            if (self && row.then) self->Then(row.then);
        });
    };
    bind(ad.OnAdImpressionRecorded, events.impression);
    bind(ad.OnAdClicked, events.clicked);
    bind(ad.OnAdFullScreenContentOpened, events.opened);
    bind(ad.OnAdFullScreenContentClosed, events.closed);
    // Noted here and not in the table's closed step, which runs a frame later: if the game resumes
    // in between, AppOpenHeldBack already counts from the close.
    ad.OnAdFullScreenContentClosed.Subscribe([self] {
        if (self) self->NoteFullScreenAd();
    });
    const EventRow& failed = events.failed;
    ad.OnAdFullScreenContentFailed.Subscribe([self, write, &failed](const cd::AdError& error) {
        if (failed.text) write(failed.text + error.ToString());
        if (self && failed.then) self->Then(failed.then);
    });
}

// Decides who serves a format after its ad could not open. With a backup network the flags are
// swapped, and the load and show flows decline the format until its primary flag is set again, as
// OnBackupAdShowComplete does. Without one the format stays with this service and reloads itself.
template <class Ad>
void Vantor_Admob::AfterFailedOpen(const FullScreenFormat<Ad>& format) {
    if (BackupNetworkConfigured()) {
        *format.primary = false;
        *format.backup = true;
        RunPending(*format.pending);  // each declines now that the primary flag is clear
        return;
    }
    // Nothing would ever give the format back: drop the ad that failed and ask for a fresh one.
    if (const auto& failed = this->*format.held) failed->Destroy();
    // The reload below adds a request of its own, so the failed ad's request goes first and the
    // list does not grow.
    RemoveOnePending(*format.pending);
    (this->*format.reload)();
}

// Shared by both rewarded kinds. When no ad is held the player is told by a toast, while a held ad
// that is not ready ends the call silently.
template <class Ad>
void Vantor_Admob::ShowRewarded(const FullScreenFormat<Ad>& format, RewardUserDelegate reward) {
    if (!GatesOpen(format.showGates)) return;
    if (format.primary && !*format.primary) return;
    // One slot serves every rewarded show, so the latest caller's callback replaces the one
    // before. It is stored before Present because the event steps call it.
    NotifyReward = std::move(reward);
    if (format.showRecord) Record(*format.showRecord);
    Ad* ad = (this->*format.held).get();
    if (!ad) {
        ShortToast(" No Video Ads Available");
        return;
    }
    if (!format.ready(*this)) return;
    Present(*ad, format.present);
}

// Common last step of the interstitial and rewarded shows; the caller must already have found an
// ad. The handler is marked before Show, because the pause that the mark excuses may follow at
// once.
template <class Ad>
void Vantor_Admob::Present(Ad& ad, const Presentation& how) {
    MarkAppOpenHandler();
    NoteFullScreenAd();
    if (how.willDisplay) Record(*how.willDisplay);
    if (how.placement)
        cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(AdAction::Show, how.type, "Admob",
                                                                    how.placement);
    // An interstitial's Show takes no reward callback. The choice is made at compile time, since a
    // plain if would need both calls to compile for every kind of ad.
    if constexpr (std::is_same_v<Ad, cd::InterstitialAd>) {
        ad.Show();
    } else {
        cd::Ref<Vantor_Admob> self(*this);
        ad.Show([self, earned = how.earned](const cd::AdReward& reward) {
            if (self && earned) earned(*self, reward);
        });
    }
}

// Builds a new view, binds it and loads it hidden; ShowBannerView brings it to the screen. The
// gates leave out kInitialized and kServer, so a banner may load before the service reports ready
// or while the remote switch is off.
void Vantor_Admob::LoadBanner(const BannerFormat& banner, cd::AdPosition position) {
    if (!GatesOpen(kNotRemoved | kReachable)) return;
    // A banner whose loaded flag is set is left alone. A failed load clears the flag, which lets a
    // later call build a fresh view.
    if (*banner.loaded || *banner.status == Status::Loading) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    std::shared_ptr<cd::BannerView>& view = this->*banner.view;
    // A view that failed to load still sits on screen: it goes before its replacement comes.
    if (view) view->Destroy();
    if (banner.loadRecord) Record(*banner.loadRecord);
    view = sdk->CreateBanner(ADMOB_ID.*banner.unit, banner.size, position);
    this->*banner.showing = false;  // it loads hidden
    if (banner.createdText) LogLine(banner.createdText);
    (this->*banner.bind)();
    // Comes after bind so that a result arriving at once finds its subscribers.
    view->LoadAd(cd::AdRequest{});
    view->Hide();
}

void Vantor_Admob::BindBanner(const BannerFormat& banner) {
    cd::BannerView& view = *(this->*banner.view);
    cd::Ref<Vantor_Admob> self(*this);
    // A plain pointer, because a shared_ptr kept in the view's own subscription would keep that
    // view alive for ever.
    cd::BannerView* loadedView = &view;
    view.OnBannerAdLoaded.Subscribe([self, loadedView, &banner] {
        LogLine("Banner view loaded an ad with response : " + loadedView->GetResponseInfo());
        if (!self) return;
        self->Then([&banner](Vantor_Admob& manager) {
            *banner.status = Status::Loaded;
            if (banner.loadedText) LogLine(banner.loadedText);
            if (banner.loadedRecord) Record(*banner.loadedRecord);
            // For the medium banner, the first success finds loaded still false, so with the gates
            // open LoadBanner replaces the view with a fresh one, and then the flag is set. The
            // second view's success finds it true, the call is declined, and the chain ends after
            // two loads.
            if (banner.reloadWhenLoaded) (manager.*banner.reloadWhenLoaded)();
            *banner.loaded = true;
        });
    });
    view.OnBannerAdLoadFailed.Subscribe([self, &banner](const cd::AdError& error) {
        const std::string line = "Banner view failed to load an ad with error : " + error.ToString();
        if (banner.failureIsError)
            cd::Log::Error(line);
        else
            LogLine(line);
        if (!self) return;
        self->Then([&banner](Vantor_Admob&) {
            *banner.status = banner.afterFailedLoad;
            if (banner.failedRecord) Record(*banner.failedRecord);
            if (banner.failedText) LogLine(banner.failedText);
            *banner.loaded = false;
        });
    });
}

// Needs the view that an earlier load created; a call without one can at most start that load. A
// standard exception ends in the log, so it does not reach the game code that called.
void Vantor_Admob::ShowBannerView(const BannerFormat& banner, cd::AdPosition position) {
    if (!MemorySufficient()) return;
    try {
        // Hiding comes before the gates, so a show call made after ads were removed or switched
        // off takes the small banner down and leaves it down.
        if (banner.hideFirst) HideBannerView(banner);
        if (!GatesOpen(kNotRemoved | kInitialized | kServer)) return;
        if (banner.showRecord) Record(*banner.showRecord);
        const std::shared_ptr<cd::BannerView> view = this->*banner.view;
        if (!view) {
            // LoadBanner leaves the new view hidden, so the banner appears only after another show
            // call.
            if (banner.loadWhenAbsent) (this->*banner.loadWhenAbsent)();
            return;
        }
        if (banner.shownFirst) LogLine(banner.shownFirst);
        view->Hide();
        view->Show();
        view->SetPosition(position);
        // Set after the calls that may throw, so a failed show of a small banner is not reported
        // as showing.
        this->*banner.showing = true;
        if (banner.shownLast) LogLine(banner.shownLast);
    } catch (const std::exception& error) {
        cd::Log::Error(banner.showErrorText + std::string(error.what()));
    }
}

// Leaves the loaded flag and the view in place, so the banner can be shown again without a new
// load.
void Vantor_Admob::HideBannerView(const BannerFormat& banner) {
    const std::shared_ptr<cd::BannerView>& view = this->*banner.view;
    if (!view) return;
    view->Hide();
    this->*banner.showing = false;
    LogLine(banner.hiddenText);
}

// ---------------------------------------------------------------------------------------------
// Interstitial

bool Vantor_Admob::checkInterstitialAD() {
    return Interstitial_High_Ecpm && Interstitial_High_Ecpm->CanShowAd();
}

void Vantor_Admob::loadInterstitialAD() {
    LoadFullScreen(kInterstitial);
}

void Vantor_Admob::BindIntersititialHighEcpmEvents() {
    BindFullScreen(*Interstitial_High_Ecpm, kInterstitial);
}

// Starts the flow and does not wait for its end: the ad follows after the overlay, so the caller
// cannot tell from the return whether one was shown.
void Vantor_Admob::showInterstitialAD() {
    ShowInterstitialFlow();
}

// Shows a short overlay, then the interstitial. The gates and the interval are tested once, before
// the overlay; the ad itself is tested after it.
cd::Task<> Vantor_Admob::ShowInterstitialFlow() {
    if (!GatesOpen(kInterstitial.showGates)) co_return;
    // With AdFrequency at 30, a CurrentTime of 29.5 returns and 30 goes on; zero switches the
    // interval off. Returning here leaves CurrentTime running.
    if (AdFrequency != 0.0f && CurrentTime < AdFrequency) co_return;
    // A return to the game during the overlay must not put an app-open ad before the interstitial.
    interstitialComing_ = true;
    // The object lives in the coroutine's frame, so the flag is cleared at any co_return below and
    // also when the frame is destroyed early. When it clears after a shown ad, Present has already
    // noted that ad, and the cooldown takes over holding app-open ads back.
    const ScopeExit overlayDone([self = cd::Ref<Vantor_Admob>(*this)] {
        if (self) self->interstitialComing_ = false;
    });
    AdWindow->SetActive(true);
    co_await cd::Delay(kOverlayMilliseconds);
    // The interval restarts after every attempt, whether an ad follows or not.
    AdWindow->SetActive(false);
    CurrentTime = 0.0f;
    // Tested after the delay, because the ad may have expired or the format may have gone to the
    // backup network while the overlay was up.
    if (!Interstitial_HighEcpm || !checkInterstitialAD()) co_return;
    Present(*Interstitial_High_Ecpm, kInterstitial.present);
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

bool Vantor_Admob::checkRewardAD() {
    return rewardBasedVideo && rewardBasedVideo->CanShowAd();
}

void Vantor_Admob::loadRewardVideoAD() {
    LoadFullScreen(kRewardedVideo);
}

void Vantor_Admob::BindRewardedEvents_H_Ecpm() {
    BindFullScreen(*rewardBasedVideo, kRewardedVideo);
}

void Vantor_Admob::showRewardVideo(RewardUserDelegate reward) {
    ShowRewarded(kRewardedVideo, std::move(reward));
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitial

bool Vantor_Admob::checkRewardIntAD() {
    // An ad that expired or already failed to show no longer counts as loaded, so it can be replaced.
    return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded &&
           rewardedInterstitialAd->CanShowAd();
}

void Vantor_Admob::loadRewardInt() {
    LoadFullScreen(kRewardedInterstitial);
}

void Vantor_Admob::RegisterEventHandlers(cd::RewardedInterstitialAd& rewarded) {
    // Reached through the table's bind entry after each successful load, which makes this the
    // place where the format becomes ready for ShowRewarded.
    rewardedInterstitialHighECPMLoaded = true;
    BindFullScreen(rewarded, kRewardedInterstitial);
}

void Vantor_Admob::showRewardInt(RewardUserDelegate reward) {
    ShowRewarded(kRewardedInterstitial, std::move(reward));
}

// Offers an interstitial first and a rewarded interstitial if none can show. Unlike showRewardInt
// it asks for kNotRemoved, so a player who removed ads gets neither.
void Vantor_Admob::showRewardednterstitialAD(RewardUserDelegate reward) {
    if (!GatesOpen(kNotRemoved | kInitialized | kServer)) return;
    if (Interstitial_HighEcpm && checkInterstitialAD()) {
        Present(*Interstitial_High_Ecpm, kCombinedInterstitial);
        NotifyReward = std::move(reward);
        // The interstitial's event steps do not call NotifyReward, so the reward is paid right
        // here, once the ad has been put up.
        if (NotifyReward) NotifyReward();
        return;
    }
    NotifyReward = std::move(reward);
    if (!checkRewardIntAD()) {
        ShortToast(" Ad Not Available ");
        return;
    }
    Present(*rewardedInterstitialAd, kCombinedRewardedInterstitial);
}

// Does nothing: a rewarded interstitial is paid in the closed step of kRewardedInterstitial, so
// paying here as well would pay twice.
void Vantor_Admob::userEarnedRewardCallback() {}

// ---------------------------------------------------------------------------------------------
// Banners

bool Vantor_Admob::checkSmallFirstBannerAD() {
    return isSmallBannerLoadedFirst;
}

void Vantor_Admob::loadBanner1() {
    LoadBanner(kFirstBanner, banner1_Position);
}

void Vantor_Admob::BindSmallBannerFirstMediumEcpm() {
    BindBanner(kFirstBanner);
}

void Vantor_Admob::showBanner1() {
    ShowBannerView(kFirstBanner, banner1_Position);
}

void Vantor_Admob::hideBanner1() {
    HideBannerView(kFirstBanner);
}

bool Vantor_Admob::checkSmallSecondBannedAD() {
    return isSmallBannerLoadedSecond;
}

void Vantor_Admob::loadBanner2() {
    LoadBanner(kSecondBanner, banner2_Position);
}

void Vantor_Admob::BindSmallBannerSecondMediumEcpm() {
    BindBanner(kSecondBanner);
}

void Vantor_Admob::showBanner2() {
    ShowBannerView(kSecondBanner, banner2_Position);
}

void Vantor_Admob::hideBanner2() {
    HideBannerView(kSecondBanner);
}

void Vantor_Admob::ShowBanner() {
    showBanner1();
}

bool Vantor_Admob::checkBigBannerAD() {
    return isMediumBannerLoaded;
}

// The corner is only a starting place: the view loads hidden, and showBigBannerAD moves it to the
// position its caller gives.
void Vantor_Admob::loadBigBannerAD() {
    LoadBanner(kMediumBanner, cd::AdPosition::BottomLeft);
}

// Besides its load, the medium banner reports what happens on it.
void Vantor_Admob::BindMediumBannerEvents_M_Ecpm() {
    BindBanner(kMediumBanner);
    cd::BannerView& banner = *MediumBannerMediumEcpm;
    cd::Ref<Vantor_Admob> self(*this);
    banner.OnAdPaid.Subscribe([](const cd::AdValue& value) { LogLine(Paid("Banner view", value)); });
    banner.OnAdImpressionRecorded.Subscribe([] { LogLine("Banner view recorded an impression."); });
    banner.OnAdClicked.Subscribe([] { LogLine("Banner view was clicked."); });
    banner.OnAdFullScreenContentOpened.Subscribe([self] {
        LogLine("Banner view full screen content opened.");
        if (!self) return;
        self->Then([](Vantor_Admob&) { Record(E::VN_MediumBanner_Displayed_MediumEcpm); });
    });
    banner.OnAdFullScreenContentClosed.Subscribe([] { LogLine("Banner view full screen content closed."); });
}

void Vantor_Admob::showBigBannerAD(cd::AdPosition position) {
    ShowBannerView(kMediumBanner, position);
}

void Vantor_Admob::hideBigBanner() {
    HideBannerView(kMediumBanner);
}

// ---------------------------------------------------------------------------------------------
// The manager's own app-open ad

void Vantor_Admob::LoadAd() {
    // This ad is separate from the one VN_appOpenHandler holds: it has its own unit, its own age
    // and its own reload after closing.
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    sdk->LoadAppOpen(ADMOB_ID.appOpenID, cd::AdRequest{},
                     [self](std::shared_ptr<cd::AppOpenAd> loaded, std::optional<cd::AdError> error) {
                         // A failed load changes nothing: the ad held before stays, with its old
                         // loadTime.
                         if (!self || error) return;
                         self->ad = std::move(loaded);
                         self->loadTime = Now();
                     });
}

bool Vantor_Admob::IsAdAvailable() const {
    // The age is compared strictly, so an ad exactly kAppOpenLifetimeSeconds old no longer counts.
    return ad && Now() - loadTime < kAppOpenLifetimeSeconds;
}

void Vantor_Admob::showAppOpenAD() {
    ShowAdIfAvailable();
}

void Vantor_Admob::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    RegisterEventHandlers(*ad);
    NoteFullScreenAd();
    ad->Show();
}

void Vantor_Admob::RegisterEventHandlers(cd::AppOpenAd& appOpen) {
    cd::Ref<Vantor_Admob> self(*this);
    appOpen.OnAdImpressionRecorded.Subscribe([self] {
        if (self) self->isShowingAd = true;
    });
    appOpen.OnAdFullScreenContentClosed.Subscribe([self] {
        if (!self) return;
        self->NoteFullScreenAd();
        self->isShowingAd = false;
        self->LoadAd();
    });
    appOpen.OnAdFullScreenContentFailed.Subscribe([self](const cd::AdError&) {
        // An ad that could not open is replaced when the new load succeeds.
        if (self) self->LoadAd();
    });
}

// ---------------------------------------------------------------------------------------------
// The backup network's callbacks. No backup network is part of the game; these only move the
// flags back and forth.

void Vantor_Admob::OnBackupAdLoaded(const std::string& unitId) {
    // Hands the format over: with the primary flag clear, the main service neither loads nor shows
    // it. The id is compared with the configured backup units, and one that matches neither
    // changes nothing.
    if (unitId == ADMOB_ID.Backup_Interstitial_ID) {
        interstitial_Status = Status::Loaded;
        Interstitial_HighEcpm = false;
        BackupAds = true;
    } else if (unitId == ADMOB_ID.Backup_RewardedVideo) {
        rewardADs_Status = Status::Loaded;
        RewardVideo_High_Ecpm = false;
        BackupRewarded = true;
    }
}

void Vantor_Admob::OnBackupAdFailedToLoad(const std::string& unitId, const std::string&) {
    OnBackupAdLoaded(unitId);
}

void Vantor_Admob::OnBackupAdShowFailure(const std::string& unitId, const std::string&) {
    // The reverse of OnBackupAdLoaded: the main service gets the format back, and its next load
    // passes the primary test again.
    if (unitId == ADMOB_ID.Backup_Interstitial_ID) {
        interstitial_Status = Status::Loaded;
        Interstitial_HighEcpm = true;
        BackupAds = false;
    } else if (unitId == ADMOB_ID.Backup_RewardedVideo) {
        rewardADs_Status = Status::Loaded;
        RewardVideo_High_Ecpm = true;
        BackupRewarded = false;
    }
}

void Vantor_Admob::OnBackupAdShowStart(const std::string&) {}

void Vantor_Admob::OnBackupAdShowClick(const std::string&) {}

void Vantor_Admob::OnBackupAdShowComplete(const std::string& unitId) {
    if (unitId == ADMOB_ID.Backup_Interstitial_ID) {
        interstitial_Status = Status::NotLoaded;
        Interstitial_HighEcpm = true;
        BackupAds = false;
    } else if (unitId == ADMOB_ID.Backup_RewardedVideo) {
        RewardVideo_High_Ecpm = true;
        BackupRewarded = false;
        // A rewarded video from the backup network pays on completion, with the callback the last
        // show call stored.
        if (NotifyReward) NotifyReward();
    }
}

}  // namespace Vantor_Mediation

// The registered names are plain strings beside the member pointers, so renaming a member leaves
// its registered name unchanged until the string is edited too.
CD_REFLECT_AS(Vantor_Mediation::Vantor_Admob, Vantor_Admob) {
    using Vantor_Mediation::Vantor_Admob;
    type.Base<Vantor_Mediation::VN_AdsCall>()
        .Field("AndroidAdmob_ID", &Vantor_Admob::AndroidAdmob_ID)
        .Field("TestAdmob_ID", &Vantor_Admob::TestAdmob_ID)
        .Field("banner1_Position", &Vantor_Admob::banner1_Position)
        .Field("banner2_Position", &Vantor_Admob::banner2_Position)
        .Field("isAdmobInitialized", &Vantor_Admob::isAdmobInitialized)
        .Field("SysRam", &Vantor_Admob::SysRam)
        .Field("TargetRam", &Vantor_Admob::TargetRam)
        .Field("AdFrequencyTime", &Vantor_Admob::AdFrequencyTime)
        .Field("AdFrequency", &Vantor_Admob::AdFrequency)
        .Field("CurrentTime", &Vantor_Admob::CurrentTime)
        .Field("ServerAds", &Vantor_Admob::ServerAds)
        .Field("AppOpenCooldown", &Vantor_Admob::AppOpenCooldown)
        .Field("ADSSwitch", &Vantor_Admob::ADSSwitch)
        .Field("UpdatePanel", &Vantor_Admob::UpdatePanel)
        .Field("AdWindow", &Vantor_Admob::AdWindow)
        .Field("UpdateVersionCode", &Vantor_Admob::UpdateVersionCode)
        .Field("RemoteVersionCode", &Vantor_Admob::RemoteVersionCode)
        .Field("rewardedInterstitialHighECPMLoaded", &Vantor_Admob::rewardedInterstitialHighECPMLoaded)
        .Field("isShowingAd", &Vantor_Admob::isShowingAd)
        .Op("ShowBanner", &Vantor_Admob::ShowBanner)
        .Op("InitAdmob", &Vantor_Admob::InitAdmob)
        .Op("MediationAdapterConsent", &Vantor_Admob::MediationAdapterConsent)
        .Op("InitializeServices", &Vantor_Admob::InitializeServices)
        .Op("FetchDataAsync", &Vantor_Admob::FetchDataAsync)
        .Op("DisplayData", &Vantor_Admob::DisplayData)
        .Op("LoadAd", &Vantor_Admob::LoadAd)
        .Op("IsAdAvailable", &Vantor_Admob::IsAdAvailable)
        .Op("ShowAdIfAvailable", &Vantor_Admob::ShowAdIfAvailable)
        .Op("OnBackupAdLoaded", &Vantor_Admob::OnBackupAdLoaded)
        .Op("OnBackupAdFailedToLoad", &Vantor_Admob::OnBackupAdFailedToLoad)
        .Op("OnBackupAdShowFailure", &Vantor_Admob::OnBackupAdShowFailure)
        .Op("OnBackupAdShowStart", &Vantor_Admob::OnBackupAdShowStart)
        .Op("OnBackupAdShowClick", &Vantor_Admob::OnBackupAdShowClick)
        .Op("OnBackupAdShowComplete", &Vantor_Admob::OnBackupAdShowComplete)
        .StaticOp("Event", &Vantor_Admob::Event)
        .StaticField("Logs", &Vantor_Admob::Logs)
        .StaticField("servicesInitialized", &Vantor_Admob::servicesInitialized)
        .StaticField("isSmallBannerLoadedFirst", &Vantor_Admob::isSmallBannerLoadedFirst)
        .StaticField("isSmallBannerLoadedSecond", &Vantor_Admob::isSmallBannerLoadedSecond)
        .StaticField("isMediumBannerLoaded", &Vantor_Admob::isMediumBannerLoaded)
        .StaticField("Interstitial_HighEcpm", &Vantor_Admob::Interstitial_HighEcpm)
        .StaticField("BackupAds", &Vantor_Admob::BackupAds)
        .StaticField("RewardVideo_High_Ecpm", &Vantor_Admob::RewardVideo_High_Ecpm)
        .StaticField("BackupRewarded", &Vantor_Admob::BackupRewarded);
}
