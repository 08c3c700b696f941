/*
 * Builds a test world with simulated mobile services, puts an ad manager and an app-open handler
 * on one inactive object, and wakes them together in Start(). Remote configuration, device memory
 * and fill rates are set before that wake, so start-up already sees them. A test then moves time
 * through w and reads the outcome from the analytics, the log, the visible banners or the public
 * pointers. Much of the ad code's state is static, so it is reset both when a scene is built and
 * when it is destroyed.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PreferenceManager.h"
#include "platform/device/Device.h"
#include "platform/mobile/BuidRuntimeInfo.h"
#include "platform/mobile/SimulatedBannerView.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/runtime/GameObject.h"
#include "services/LoadingAds.h"
#include "services/VN_appOpenHandler.h"
#include "services/Vantor_Admob.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace Vantor_Mediation::test {

// The ad manager and the app-open handler on one kept object, as the boot scene has them, over
// the simulated services; frames are held while a full-screen ad is up, as on a phone.
class AdsTestScene {
  public:
    struct Options {
        int memoryMb = 4096;
        bool testingMode = false;
        double fill = 1.0;  // of every format
        std::string adsSwitch = "true";
        std::string frequency = "20";
        // An offset of 1 publishes a build one higher than the running one, and -1 publishes one
        // lower.
        int versionOffset = 0;  // the published build number against this build's
        // With false the object stays inactive, so a test can still change fields or services
        // before it calls Start() itself.
        bool start = true;      // wake the manager in the constructor
    };

    // It runs in the constructor's initialiser list, before services exists, so it is static and
    // works from the options alone.
    static cd::ServicesConfig Config(const Options& options) {
        cd::ServicesConfig config;
        for (cd::AdFormat format : cd::kAdFormats) config.ads[format].fillRate = options.fill;
        // Long enough that the handler's own four-hour window is what decides.
        config.ads[cd::AdFormat::AppOpen].expiryHours = 8.0;
        return config;
    }

    AdsTestScene() : AdsTestScene(Options{}) {}
    explicit AdsTestScene(const Options& options) : services(w.world, Config(options)) {
        // Statics outlive a scene, so values left by an earlier test in the same process would
        // otherwise reach the new manager.
        ResetStatics();
        w.device().SetSystemMemorySize(options.memoryMb);
        services.HoldFramesWhileAdsShow();
        services.remoteConfig().SetServerValue("ADSSwitch", options.adsSwitch);
        services.remoteConfig().SetServerValue("AdFrequencyTime", options.frequency);
        // The value is served as text: with a build number of 10203 and an offset of 1 it is
        // "10204".
        services.remoteConfig().SetServerValue("UpdateVersionCode",
                                               std::to_string(BuildId() + options.versionOffset));

        adWindow = &cd::GameObject::Create("AdWindow");
        // Both panels begin hidden, so a test that finds one active knows that something opened
        // it.
        adWindow->SetActive(false);
        updatePanel = &cd::GameObject::Create("UpdatePanel");
        updatePanel->SetActive(false);
        root = &cd::GameObject::Create("AdsManager");
        // The object is inactive before the components are added, so they wake only after the
        // fields below are set.
        root->SetActive(false);
        admob = &root->AddComponent<Vantor_Admob>();
        admob->testingMode = options.testingMode;
        admob->disbaleLogMode = false;
        admob->ADSSwitch = "ADSSwitch";
        admob->AdWindow = *adWindow;
        admob->UpdatePanel = *updatePanel;
        // The live and test ids differ, so the id in use tells which of the two sets was chosen.
        admob->AndroidAdmob_ID.interstitialID = "live/interstitial";
        admob->TestAdmob_ID.interstitialID = "test/interstitial";
        handler = &root->AddComponent<VN_appOpenHandler>();
        handler->handler = *admob;
        if (options.start) Start();
    }
    // This body runs before the members are destroyed, so the statics let go of their callbacks
    // and instances while the world still exists. The build info is put back as well, in case a
    // test replaced it.
    ~AdsTestScene() {
        ResetStatics();
        cd::BuidRuntimeInfo::ResetResource();
    }

    // Needed only when Options::start was false, as the constructor has otherwise called it
    // already.
    void Start() {
        root->SetActive(true);
        // Start-up, the remote configuration and the first loads all answer within this.
        w.Seconds(3.0);
    }

    // Without build info the result is 0, and the published number is then the offset alone.
    static int BuildId() {
        const cd::BuidRuntimeInfo* info = cd::BuidRuntimeInfo::Instance();
        return info ? info->BuildId : 0;
    }

    // A new static in the ad classes needs a line here too, or its value carries over from one
    // test to the next.
    static void ResetStatics() {
        VN_AdsCall::rewardADs_Status = AdsLoadingStatus::NotLoaded;
        VN_AdsCall::rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
        VN_AdsCall::interstitial_Status = AdsLoadingStatus::NotLoaded;
        VN_AdsCall::smallBanner_Status = AdsLoadingStatus::NotLoaded;
        VN_AdsCall::small2ndBanner_Status = AdsLoadingStatus::NotLoaded;
        VN_AdsCall::bigBanner_Status = AdsLoadingStatus::NotLoaded;
        Vantor_Admob::isSmallBannerLoadedFirst = false;
        Vantor_Admob::isSmallBannerLoadedSecond = false;
        Vantor_Admob::isMediumBannerLoaded = false;
        Vantor_Admob::Logs = false;
        Vantor_Admob::servicesInitialized = false;
        Vantor_Admob::Int_Backup.clear();
        Vantor_Admob::RewardVideo_Backup.clear();
        // The two Ecpm flags go back to true while the other flags go back to false, so clearing
        // everything to false would not give the same starting point.
        Vantor_Admob::Interstitial_HighEcpm = true;
        Vantor_Admob::BackupAds = false;
        Vantor_Admob::RewardVideo_High_Ecpm = true;
        Vantor_Admob::BackupRewarded = false;
        Vantor_Admob::NotifyReward = nullptr;
        Vantor_Admob::Instance.Reset();
        VN_appOpenHandler::Instance.Reset();
        // A callback left here may refer to local variables of a test that has ended, such as a
        // counter captured by reference.
        LoadingAds::Notify = nullptr;
    }

    // The analytics lines and log texts since the last call.
    std::vector<std::string> Events() { return analytics.Take(); }
    // Taking the lines empties the log, so keep the result when two checks need the same lines.
    std::vector<std::string> LogLines() {
        std::vector<std::string> texts;
        for (const auto& line : w.log->Take()) texts.push_back(line.text);
        return texts;
    }
    // The whole line has to match, not just a part of it.
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int CountOf(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // App("Rate_3_Stars") gives "event = app Rate_3_Stars", the form in which such an event is
    // recorded.
    static std::string App(const std::string& name) { return "event = app " + name; }

    // Which of the manager's banners are on the screen: first small, second small, medium.
    std::vector<bool> BannersOnScreen() {
        std::vector<const cd::SimulatedBannerView*> visible;
        services.ads().VisibleBanners(visible);
        std::vector<bool> on;
        // A banner that is null counts as not shown, so the result has three entries in any case:
        // {true, false, false} when only the first small one is up.
        for (const auto& view : {admob->SmallBanner_L_Medium_Ecpm, admob->SmallBanner_R_Medium_Ecpm,
                                 admob->MediumBannerMediumEcpm})
            on.push_back(view && std::find(visible.begin(), visible.end(), view.get()) != visible.end());
        return on;
    }

    // The app going to the background and back, as the phone reports it.
    void LeaveAndReturn() {
        // No frame runs between the two calls or after them, so a test has to move time itself for
        // anything that answers later.
        w.world.SetApplicationPaused(true);
        w.world.SetApplicationPaused(false);
    }

    // The order of these members matters: analytics and services are both built from w.world, so w
    // has to come first, and it is then also destroyed last.
    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
    cd::SimulatedServices services;
    // These point to objects created in the world and are not owned here, so they must not be used
    // after a test destroys the objects.
    cd::GameObject* root = nullptr;
    cd::GameObject* adWindow = nullptr;
    cd::GameObject* updatePanel = nullptr;
    Vantor_Admob* admob = nullptr;
    VN_appOpenHandler* handler = nullptr;

  private:
};

}  // namespace Vantor_Mediation::test
