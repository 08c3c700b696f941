#include "services/Vantor_Admob.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "core/PreferenceManager.h"
#include "platform/device/Device.h"
#include "platform/mobile/AdsSdk.h"
#include "platform/mobile/AnalyticsSdk.h"
#include "platform/mobile/AppAnalytics.h"
#include "platform/mobile/BuidRuntimeInfo.h"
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
    return cd::World::Current().Service<cd::Device>().internetReachability() != cd::NetworkReachability::NotReachable;
}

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
    if (!list.empty()) list.pop_back();
}

// Runs every pending request; they stay in the list, as subscribers of an event do.
template <class List>
void RunPending(const List& list) {
    const List requests = list;
    for (const auto& request : requests)
        if (request) request();
}

std::string Paid(const char* what, const cd::AdValue& value) {
    return fmt::format("{} paid {} {}.", what, value.valueMicros, value.currencyCode);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

void Vantor_Admob::Awake() {
    Instance = *this;
    cd::World::Current().Service<cd::Device>().SetScreenSleepTimeout(cd::Device::kNeverSleep);
    cd::Object::DontDestroyOnLoad(gameObject());
    Logs = disbaleLogMode;
    ADMOB_ID = testingMode ? TestAdmob_ID : AndroidAdmob_ID;
    SysRam = cd::World::Current().Service<cd::Device>().SystemMemorySize();
}

void Vantor_Admob::Start() {
    // A small device never starts the ads service, the app analytics or the remote configuration.
    if (!MemorySufficient()) return;
    InitAdmob();
    InitializeServices();
    LoadAd();
}

void Vantor_Admob::Update() {
    CurrentTime += cd::Time::deltaTime();
}

void Vantor_Admob::Then(std::function<void(Vantor_Admob&)> action) {
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    sdk->RunInNextFrame([self, action = std::move(action)] {
        if (self) action(*self);
    });
}

void Vantor_Admob::MarkAppOpenHandler() {
    if (auto handler = VN_appOpenHandler::Instance) handler->AdShowing = true;
}

void Vantor_Admob::Event(std::string_view name) {
    if (servicesInitialized) cd::World::Current().Service<cd::AppAnalytics>().LogEvent(name);
}

// ---------------------------------------------------------------------------------------------
// Start-up and remote configuration

void Vantor_Admob::InitAdmob() {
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
    if (testingMode) {
        ServerAds = true;
        AdFrequency = 0.0f;
    } else {
        ServerAds = remote->GetValue(ADSSwitch).BooleanValue();
        AdFrequency = static_cast<float>(remote->GetValue(AdFrequencyTime).LongValue());
    }
    RemoteVersionCode = static_cast<float>(remote->GetValue(UpdateVersionCode).LongValue());
    const cd::BuidRuntimeInfo* build = cd::BuidRuntimeInfo::Instance();
    if (build && RemoteVersionCode > static_cast<float>(build->BuildId)) {
        // Without its panel the player would be frozen with nothing to press.
        if (UpdatePanel) {
            UpdatePanel->SetActive(true);
            cd::Time::SetTimeScale(0.0f);
        } else {
            cd::Log::Error("Vantor_Admob: a newer build is published but no UpdatePanel is set");
        }
    }
    InitAdmob();
}

// ---------------------------------------------------------------------------------------------
// Interstitial

bool Vantor_Admob::checkInterstitialAD() {
    return Interstitial_High_Ecpm && Interstitial_High_Ecpm->CanShowAd();
}

void Vantor_Admob::loadInterstitialAD() {
    if (!MemorySufficient() || AdsRemoved() || !isAdmobInitialized || !Reachable()) return;
    // Loading also covers a loaded ad waiting for its impression; what must hold a new load back is
    // a request in flight or an ad that can still show. An ad that expired unshown lets one through.
    if (checkInterstitialAD() || interstitialRequestInFlight_ || !Interstitial_HighEcpm) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    Int_Backup.push_back([self] {
        if (self) self->loadInterstitialAD();
    });
    Record(E::VN_LoadInterstitial_High_Ecpm);
    interstitial_Status = Status::Loading;
    interstitialRequestInFlight_ = true;
    sdk->LoadInterstitial(ADMOB_ID.interstitialID, cd::AdRequest{},
                          [self](std::shared_ptr<cd::InterstitialAd> loaded, std::optional<cd::AdError> error) {
                              if (!self) return;
                              self->interstitialRequestInFlight_ = false;
                              if (error) {
                                  Vantor_Logger::VN_LogEvent("Interstitial ad failed to load an ad with error : " +
                                                             error->ToString());
                                  interstitial_Status = Status::NoInventory;
                              } else if (!loaded) {
                                  Vantor_Logger::VN_LogEvent(
                                      "Unexpected error: Interstitial load event fired with null ad and null error.");
                                  interstitial_Status = Status::NoInventory;
                              } else {
                                  Vantor_Logger::VN_LogEvent("Interstitial ad loaded with response : " +
                                                             loaded->GetResponseInfo());
                                  // Stays Loading until the ad records an impression.
                                  self->Interstitial_High_Ecpm = std::move(loaded);
                                  self->BindIntersititialHighEcpmEvents();
                              }
                          });
}

void Vantor_Admob::showInterstitialAD() {
    ShowInterstitialFlow();
}

cd::Task<> Vantor_Admob::ShowInterstitialFlow() {
    if (!MemorySufficient() || AdsRemoved() || !isAdmobInitialized || !ServerAds) co_return;
    if (AdFrequency != 0.0f && CurrentTime < AdFrequency) co_return;
    AdWindow->SetActive(true);
    co_await cd::Delay(kOverlayMilliseconds);
    // The interval restarts after every attempt, whether an ad follows or not.
    AdWindow->SetActive(false);
    CurrentTime = 0.0f;
    if (!Interstitial_HighEcpm || !checkInterstitialAD()) co_return;
    MarkAppOpenHandler();
    Record(E::VN_Interstitial_WillDisplay_High_Ecpm);
    cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(AdAction::Show, AdType::Interstitial, "Admob", "Admob_Interstitial");
    Interstitial_High_Ecpm->Show();
}

void Vantor_Admob::BindIntersititialHighEcpmEvents() {
    cd::InterstitialAd& interstitial = *Interstitial_High_Ecpm;
    cd::Ref<Vantor_Admob> self(*this);
    interstitial.OnAdPaid.Subscribe([](const cd::AdValue& value) {
        Vantor_Logger::VN_LogEvent(Paid("Interstitial ad", value));
    });
    interstitial.OnAdImpressionRecorded.Subscribe([self] {
        Vantor_Logger::VN_LogEvent("Interstitial ad recorded an impression.");
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            if (!Interstitial_HighEcpm) return;
            interstitial_Status = Status::Loaded;
            Record(E::VN_Interstitial_Loaded_High_Ecpm);
            RemoveOnePending(Int_Backup);
            Interstitial_HighEcpm = true;
            BackupAds = false;
        });
    });
    interstitial.OnAdClicked.Subscribe([] { Vantor_Logger::VN_LogEvent("Interstitial ad was clicked."); });
    interstitial.OnAdFullScreenContentOpened.Subscribe([self] {
        Vantor_Logger::VN_LogEvent("Interstitial ad full screen content opened.");
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            interstitial_Status = Status::NotLoaded;
            if (!Interstitial_HighEcpm) return;
            Record(E::VN_Interstitial_Displayed_High_Ecpm);
            RemoveOnePending(Int_Backup);
        });
    });
    interstitial.OnAdFullScreenContentClosed.Subscribe([self] {
        Vantor_Logger::VN_LogEvent("Interstitial ad full screen content closed.");
        if (!self) return;
        self->Then([](Vantor_Admob& manager) {
            Record(E::VN_Interstitial_Closed_High_Ecpm);
            interstitial_Status = Status::NotLoaded;
            if (!Interstitial_HighEcpm) return;
            // A destroyed ad cannot show, which lets the next load through.
            if (manager.Interstitial_High_Ecpm) manager.Interstitial_High_Ecpm->Destroy();
            RemoveOnePending(Int_Backup);
            Interstitial_HighEcpm = true;
            BackupAds = false;
        });
    });
    interstitial.OnAdFullScreenContentFailed.Subscribe([self](const cd::AdError& error) {
        Vantor_Logger::VN_LogEvent("Interstitial ad failed to open full screen content with error : " +
                                   error.ToString());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            if (!Interstitial_HighEcpm) return;
            interstitial_Status = Status::NoInventory;
            Record(E::VN_Interstitial_NoInventory_High_Ecpm);
            Interstitial_HighEcpm = false;
            BackupAds = true;
            RunPending(Int_Backup);
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

bool Vantor_Admob::checkRewardAD() {
    return rewardBasedVideo && rewardBasedVideo->CanShowAd();
}

void Vantor_Admob::loadRewardVideoAD() {
    if (!isAdmobInitialized || !Reachable()) return;
    // As for interstitials: held back by a request in flight or a showable ad, not by an expired one.
    if (checkRewardAD() || rewardRequestInFlight_ || !RewardVideo_High_Ecpm) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    RewardVideo_Backup.push_back([self] {
        if (self) self->loadRewardVideoAD();
    });
    Record(E::VN_LoadRewardedVideo_High_Ecpm);
    rewardADs_Status = Status::Loading;
    rewardRequestInFlight_ = true;
    sdk->LoadRewarded(ADMOB_ID.rewardedVideo, cd::AdRequest{},
                      [self](std::shared_ptr<cd::RewardedAd> loaded, std::optional<cd::AdError> error) {
                          if (!self) return;
                          self->rewardRequestInFlight_ = false;
                          if (error || !loaded) {
                              LogLine(error ? "Rewarded ad failed to load an ad with error : " + error->ToString()
                                            : "Unexpected error: Rewarded load event fired with null ad and null error.");
                              // Back from Loading, so that a later call may try again.
                              rewardADs_Status = Status::NotLoaded;
                              return;
                          }
                          LogLine("Rewarded ad loaded with response : " + loaded->GetResponseInfo());
                          self->rewardBasedVideo = std::move(loaded);
                          self->BindRewardedEvents_H_Ecpm();
                      });
}

void Vantor_Admob::showRewardVideo(RewardUserDelegate reward) {
    if (!MemorySufficient() || !RewardVideo_High_Ecpm) return;
    NotifyReward = std::move(reward);
    Record(E::VN_ShowRewardedVideo_High_Ecpm);
    if (!rewardBasedVideo) {
        ShortToast(" No Video Ads Available");
        return;
    }
    if (!rewardBasedVideo->CanShowAd()) return;
    MarkAppOpenHandler();
    Record(E::VN_RewardedVideo_WillDisplay_High_Ecpm);
    // The reward itself is paid when the video opens (NotifyReward), not here.
    rewardBasedVideo->Show([](const cd::AdReward& earned) {
        cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(AdAction::Show, AdType::RewardedVideo, "Admob", "Admob_RewardedVideo");
        LogLine(fmt::format("Rewarded ad granted a reward: {} {}", cd::codec::PrintDouble(earned.amount), earned.type));
    });
}

void Vantor_Admob::BindRewardedEvents_H_Ecpm() {
    cd::RewardedAd& rewarded = *rewardBasedVideo;
    cd::Ref<Vantor_Admob> self(*this);
    rewarded.OnAdImpressionRecorded.Subscribe([self] {
        LogLine("Rewarded ad recorded an impression.");
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            if (!RewardVideo_High_Ecpm) return;
            RemoveOnePending(RewardVideo_Backup);
            rewardADs_Status = Status::Loaded;
            BackupRewarded = false;
            Record(E::VN_RewardedVideo_Loaded_High_Ecpm);
        });
    });
    rewarded.OnAdClicked.Subscribe([] { LogLine("Rewarded ad was clicked."); });
    rewarded.OnAdFullScreenContentOpened.Subscribe([self] {
        LogLine("Rewarded ad full screen content opened.");
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            if (!RewardVideo_High_Ecpm) return;
            RemoveOnePending(RewardVideo_Backup);
            rewardADs_Status = Status::NotLoaded;
            if (NotifyReward) NotifyReward();
            Record(E::VN_RewardedVideo_Displayed_High_Ecpm);
        });
    });
    rewarded.OnAdFullScreenContentClosed.Subscribe([self] {
        LogLine("Rewarded ad full screen content closed.");
        if (!self) return;
        self->Then([](Vantor_Admob& manager) {
            if (!RewardVideo_High_Ecpm) return;
            RemoveOnePending(RewardVideo_Backup);
            rewardADs_Status = Status::NotLoaded;
            LogLine("GR >> Admob:rad:Closed_H_Ecpm");
            Record(E::VN_RewardedVideo_Closed_High_Ecpm);
            // A shown video reports that it cannot show again, so this load goes through.
            manager.loadRewardVideoAD();
        });
    });
    rewarded.OnAdFullScreenContentFailed.Subscribe([self](const cd::AdError& error) {
        LogLine("Rewarded ad failed to open full screen content with error : " + error.ToString());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            if (!RewardVideo_High_Ecpm) return;
            rewardADs_Status = Status::NoInventory;
            Record(E::VN_RewardedVideo_NoInventory_High_Ecpm);
            RewardVideo_High_Ecpm = false;
            BackupRewarded = true;
            RunPending(RewardVideo_Backup);
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitial

bool Vantor_Admob::checkRewardIntAD() {
    // An ad that expired or already failed to show no longer counts as loaded, so it can be replaced.
    return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded && rewardedInterstitialAd->CanShowAd();
}

void Vantor_Admob::loadRewardInt() {
    if (!isAdmobInitialized || !Reachable()) return;
    // Held back by a request in flight or a showable ad, not by one that expired (see above).
    if (checkRewardIntAD() || rewardInterstitialRequestInFlight_) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    Record(E::VN_LoadRewardedInterstitialAd_H_ECPM);
    rewardInterstitial_Status = Status::Loading;
    rewardInterstitialRequestInFlight_ = true;
    cd::Ref<Vantor_Admob> self(*this);
    sdk->LoadRewardedInterstitial(
        ADMOB_ID.rewardInterstitial, cd::AdRequest{},
        [self](std::shared_ptr<cd::RewardedInterstitialAd> loaded, std::optional<cd::AdError> error) {
            if (!self) return;
            self->rewardInterstitialRequestInFlight_ = false;
            if (error || !loaded) {
                LogLine(error ? "Rewarded interstitial ad failed to load an ad with error : " + error->ToString()
                              : "Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                // Back from Loading, so that a later call may try again.
                rewardInterstitial_Status = Status::NotLoaded;
                return;
            }
            LogLine("Rewarded interstitial ad loaded with response : " + loaded->GetResponseInfo());
            self->rewardedInterstitialAd = std::move(loaded);
            self->RegisterEventHandlers(*self->rewardedInterstitialAd);
        });
}

void Vantor_Admob::showRewardInt(RewardUserDelegate reward) {
    if (!MemorySufficient()) return;
    NotifyReward = std::move(reward);
    Record(E::VN_ShowRewardedInterstitialAd_H_ECPM);
    if (!rewardedInterstitialAd) {
        ShortToast(" No Video Ads Available");
        return;
    }
    if (!rewardedInterstitialHighECPMLoaded) return;
    MarkAppOpenHandler();
    cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(AdAction::Show, AdType::RewardedVideo, "Admob", "Admob_RewardInter");
    cd::Ref<Vantor_Admob> self(*this);
    rewardedInterstitialAd->Show([self](const cd::AdReward&) {
        if (self) self->userEarnedRewardCallback();
    });
}

void Vantor_Admob::RegisterEventHandlers(cd::RewardedInterstitialAd& rewarded) {
    rewardedInterstitialHighECPMLoaded = true;
    cd::Ref<Vantor_Admob> self(*this);
    rewarded.OnAdImpressionRecorded.Subscribe([] { LogLine("Rewarded interstitial ad recorded an impression."); });
    rewarded.OnAdClicked.Subscribe([] { LogLine("Rewarded interstitial ad was clicked."); });
    rewarded.OnAdFullScreenContentOpened.Subscribe([self] {
        LogLine("Rewarded interstitial ad has presented.");
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            rewardInterstitial_Status = Status::NotLoaded;
            Record(E::VN_RewardedInterstitialAdDisplayed_H_ECPM);
        });
    });
    rewarded.OnAdFullScreenContentClosed.Subscribe([self] {
        LogLine("Rewarded interstitial ad has dismissed presentation.");
        if (!self) return;
        self->Then([](Vantor_Admob& manager) {
            manager.rewardedInterstitialHighECPMLoaded = false;
            rewardInterstitial_Status = Status::NotLoaded;
            Record(E::VN_RewardedInterstitialAdClosed_H_ECPM);
            if (NotifyReward) NotifyReward();
            manager.loadRewardInt();
        });
    });
    rewarded.OnAdFullScreenContentFailed.Subscribe([self](const cd::AdError&) {
        if (!self) return;
        // The loaded flag stays set: the next show offers the same ad.
        self->Then([](Vantor_Admob&) {
            rewardInterstitial_Status = Status::NotLoaded;
            LogLine("Admob:riad:FailedToShow:HCPM");
        });
    });
}

void Vantor_Admob::showRewardednterstitialAD(RewardUserDelegate reward) {
    if (AdsRemoved() || !isAdmobInitialized || !ServerAds) return;
    if (Interstitial_HighEcpm && checkInterstitialAD()) {
        MarkAppOpenHandler();
        Record(E::VN_Interstitial_WillDisplay_High_Ecpm);
        Interstitial_High_Ecpm->Show();
        NotifyReward = std::move(reward);
        if (NotifyReward) NotifyReward();
        return;
    }
    NotifyReward = std::move(reward);
    if (!checkRewardIntAD()) {
        ShortToast(" Ad Not Available ");
        return;
    }
    MarkAppOpenHandler();
    cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(AdAction::Show, AdType::RewardedVideo, "Admob", "Admob_Rewarded_inter");
    cd::Ref<Vantor_Admob> self(*this);
    rewardedInterstitialAd->Show([self](const cd::AdReward&) {
        if (self) self->userEarnedRewardCallback();
    });
}

void Vantor_Admob::userEarnedRewardCallback() {}

// ---------------------------------------------------------------------------------------------
// Small banners

bool Vantor_Admob::checkSmallFirstBannerAD() {
    return isSmallBannerLoadedFirst;
}

bool Vantor_Admob::checkSmallSecondBannedAD() {
    return isSmallBannerLoadedSecond;
}

void Vantor_Admob::loadBanner1() {
    if (AdsRemoved() || !Reachable()) return;
    if (checkSmallFirstBannerAD() || smallBanner_Status == Status::Loading) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    // A view that failed to load still sits on screen: it goes before its replacement comes.
    if (SmallBanner_L_Medium_Ecpm) SmallBanner_L_Medium_Ecpm->Destroy();
    SmallBanner_L_Medium_Ecpm = sdk->CreateBanner(ADMOB_ID.banner1, cd::AdSize::Banner, banner1_Position);
    LogLine("FirstSmallBanner_M_Ecpm");
    BindSmallBannerFirstMediumEcpm();
    SmallBanner_L_Medium_Ecpm->LoadAd(cd::AdRequest{});
    SmallBanner_L_Medium_Ecpm->Hide();
}

void Vantor_Admob::BindSmallBannerFirstMediumEcpm() {
    cd::BannerView& banner = *SmallBanner_L_Medium_Ecpm;
    cd::Ref<Vantor_Admob> self(*this);
    cd::BannerView* view = &banner;
    banner.OnBannerAdLoaded.Subscribe([self, view] {
        LogLine("Banner view loaded an ad with response : " + view->GetResponseInfo());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            smallBanner_Status = Status::Loaded;
            LogLine("FirstSmallBanner_M_Loaded_Ecpm");
            isSmallBannerLoadedFirst = true;
        });
    });
    banner.OnBannerAdLoadFailed.Subscribe([self](const cd::AdError& error) {
        cd::Log::Error("Banner view failed to load an ad with error : " + error.ToString());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            smallBanner_Status = Status::NoInventory;
            LogLine("FirstSmallBanner_M_Fail_Ecpm");
            isSmallBannerLoadedFirst = false;
        });
    });
}

void Vantor_Admob::showBanner1() {
    if (!MemorySufficient()) return;
    try {
        hideBanner1();
        if (AdsRemoved() || !isAdmobInitialized || !ServerAds) return;
        if (SmallBanner_L_Medium_Ecpm) {
            LogLine("GR >> FirstBanner_Medium_Ecpm_Show");
            SmallBanner_L_Medium_Ecpm->Hide();
            SmallBanner_L_Medium_Ecpm->Show();
            SmallBanner_L_Medium_Ecpm->SetPosition(banner1_Position);
        } else {
            loadBanner1();
        }
    } catch (const std::exception& error) {
        cd::Log::Error(std::string("Small Banner Error: ") + error.what());
    }
}

void Vantor_Admob::hideBanner1() {
    if (!SmallBanner_L_Medium_Ecpm) return;
    SmallBanner_L_Medium_Ecpm->Hide();
    LogLine("Admob:smallBanner:Hide_M_Ecpm");
}

void Vantor_Admob::loadBanner2() {
    if (AdsRemoved() || !Reachable()) return;
    if (checkSmallSecondBannedAD() || small2ndBanner_Status == Status::Loading) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    if (SmallBanner_R_Medium_Ecpm) SmallBanner_R_Medium_Ecpm->Destroy();
    SmallBanner_R_Medium_Ecpm = sdk->CreateBanner(ADMOB_ID.banner2, cd::AdSize::Banner, banner2_Position);
    LogLine("SecondSmallBanner_M_Ecpm");
    BindSmallBannerSecondMediumEcpm();
    SmallBanner_R_Medium_Ecpm->LoadAd(cd::AdRequest{});
    SmallBanner_R_Medium_Ecpm->Hide();
}

void Vantor_Admob::BindSmallBannerSecondMediumEcpm() {
    cd::BannerView& banner = *SmallBanner_R_Medium_Ecpm;
    cd::Ref<Vantor_Admob> self(*this);
    cd::BannerView* view = &banner;
    banner.OnBannerAdLoaded.Subscribe([self, view] {
        LogLine("Banner view loaded an ad with response : " + view->GetResponseInfo());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            small2ndBanner_Status = Status::Loaded;
            LogLine("2ndSmallBanner_M_Loaded_Ecpm");
            isSmallBannerLoadedSecond = true;
        });
    });
    banner.OnBannerAdLoadFailed.Subscribe([self](const cd::AdError& error) {
        LogLine("Banner view failed to load an ad with error : " + error.ToString());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            small2ndBanner_Status = Status::NoInventory;
            isSmallBannerLoadedSecond = false;
            LogLine("2ndSmallBanner_M_Failed_Ecpm");
        });
    });
}

void Vantor_Admob::showBanner2() {
    if (!MemorySufficient()) return;
    try {
        hideBanner2();
        if (AdsRemoved() || !isAdmobInitialized || !ServerAds) return;
        if (SmallBanner_R_Medium_Ecpm) {
            SmallBanner_R_Medium_Ecpm->Hide();
            SmallBanner_R_Medium_Ecpm->Show();
            SmallBanner_R_Medium_Ecpm->SetPosition(banner2_Position);
            LogLine("SecondBanner_Medium__Ecpm_Show");
        } else {
            loadBanner2();
        }
    } catch (const std::exception& error) {
        cd::Log::Error(std::string("Small Banner Error: ") + error.what());
    }
}

void Vantor_Admob::hideBanner2() {
    if (!SmallBanner_R_Medium_Ecpm) return;
    SmallBanner_R_Medium_Ecpm->Hide();
    LogLine("Admob:smallBanner:Hide_M_Ecpm");
}

void Vantor_Admob::ShowBanner() {
    showBanner1();
}

// ---------------------------------------------------------------------------------------------
// Medium banner

bool Vantor_Admob::checkBigBannerAD() {
    return isMediumBannerLoaded;
}

void Vantor_Admob::loadBigBannerAD() {
    if (AdsRemoved() || !Reachable()) return;
    if (checkBigBannerAD() || bigBanner_Status == Status::Loading) return;
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    if (MediumBannerMediumEcpm) MediumBannerMediumEcpm->Destroy();
    Record(E::VN_MediumBanner_Load_MediumEcpm);
    MediumBannerMediumEcpm =
        sdk->CreateBanner(ADMOB_ID.bigBannerID, cd::AdSize::MediumRectangle, cd::AdPosition::BottomLeft);
    BindMediumBannerEvents_M_Ecpm();
    MediumBannerMediumEcpm->LoadAd(cd::AdRequest{});
    MediumBannerMediumEcpm->Hide();
}

void Vantor_Admob::BindMediumBannerEvents_M_Ecpm() {
    cd::BannerView& banner = *MediumBannerMediumEcpm;
    cd::Ref<Vantor_Admob> self(*this);
    cd::BannerView* view = &banner;
    banner.OnBannerAdLoaded.Subscribe([self, view] {
        LogLine("Banner view loaded an ad with response : " + view->GetResponseInfo());
        if (!self) return;
        self->Then([](Vantor_Admob& manager) {
            bigBanner_Status = Status::Loaded;
            Record(E::VN_MediumBanner_Loaded_MediumEcpm);
            // The flag is set after this call, so the first success of a run asks for a fresh view.
            manager.loadBigBannerAD();
            isMediumBannerLoaded = true;
        });
    });
    banner.OnBannerAdLoadFailed.Subscribe([self](const cd::AdError& error) {
        LogLine("Banner view failed to load an ad with error : " + error.ToString());
        if (!self) return;
        self->Then([](Vantor_Admob&) {
            bigBanner_Status = Status::NotLoaded;
            Record(E::VN_MediumBanner_NoInventory_MediumEcpm);
            isMediumBannerLoaded = false;
        });
    });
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
    if (!MemorySufficient()) return;
    try {
        if (AdsRemoved() || !isAdmobInitialized || !ServerAds) return;
        Record(E::VN_MediumBanner_Show_MediumEcpm);
        if (!MediumBannerMediumEcpm) return;
        MediumBannerMediumEcpm->Hide();
        MediumBannerMediumEcpm->Show();
        MediumBannerMediumEcpm->SetPosition(position);
    } catch (const std::exception& error) {
        cd::Log::Error(std::string("Medium Banner Error: ") + error.what());
    }
}

void Vantor_Admob::hideBigBanner() {
    if (!MediumBannerMediumEcpm) return;
    LogLine("Admob:mediumBanner:Hide_M_Ecpm");
    MediumBannerMediumEcpm->Hide();
}

// ---------------------------------------------------------------------------------------------
// The manager's own app-open ad

void Vantor_Admob::LoadAd() {
    cd::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    cd::Ref<Vantor_Admob> self(*this);
    sdk->LoadAppOpen(ADMOB_ID.appOpenID, cd::AdRequest{},
                     [self](std::shared_ptr<cd::AppOpenAd> loaded, std::optional<cd::AdError> error) {
                         if (!self || error) return;
                         self->ad = std::move(loaded);
                         self->loadTime = Now();
                     });
}

bool Vantor_Admob::IsAdAvailable() const {
    return ad && Now() - loadTime < kAppOpenLifetimeSeconds;
}

void Vantor_Admob::showAppOpenAD() {
    ShowAdIfAvailable();
}

void Vantor_Admob::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    RegisterEventHandlers(*ad);
    ad->Show();
}

void Vantor_Admob::RegisterEventHandlers(cd::AppOpenAd& appOpen) {
    cd::Ref<Vantor_Admob> self(*this);
    appOpen.OnAdImpressionRecorded.Subscribe([self] {
        if (self) self->isShowingAd = true;
    });
    appOpen.OnAdFullScreenContentClosed.Subscribe([self] {
        if (!self) return;
        self->isShowingAd = false;
        self->LoadAd();
    });
    appOpen.OnAdFullScreenContentFailed.Subscribe([self](const cd::AdError&) {
        if (self) self->LoadAd();
    });
}

// ---------------------------------------------------------------------------------------------
// The backup network's callbacks. No backup network is part of the game; these only move the
// flags back and forth.

void Vantor_Admob::OnBackupAdLoaded(const std::string& unitId) {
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
        if (NotifyReward) NotifyReward();
    }
}

}  // namespace Vantor_Mediation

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
