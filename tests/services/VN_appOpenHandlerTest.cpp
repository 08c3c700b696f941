#include <gtest/gtest.h>

#include <string>

#include "services/AdsTestScene.h"

namespace Vantor_Mediation::test {
namespace {

using Options = AdsTestScene::Options;

// Counts the app-open ads that cover the game: each one sends an app pause of its own.
class AppOpenProbe {
  public:
    explicit AppOpenProbe(AdsTestScene& s) : s_(s) {
        id_ = s.w.world.applicationPauseChanged().Subscribe([this](bool paused) {
            if (paused && s_.services.ads().OnScreen() == cd::AdFormat::AppOpen) ++shown_;
        });
    }
    ~AppOpenProbe() { s_.w.world.applicationPauseChanged().Unsubscribe(id_); }
    int shown() const { return shown_; }

  private:
    AdsTestScene& s_;
    cd::Event<bool>::Id id_ = 0;
    int shown_ = 0;
};

TEST(VN_appOpenHandler, AReturnToTheGameShowsAHeldAdAndTheNextOneIsRequested) {
    AdsTestScene s;
    AppOpenProbe probe(s);
    s.handler->LoadAppOpenAd();
    s.w.Seconds(1.0);
    ASSERT_TRUE(s.handler->IsAdAvailable());
    s.LeaveAndReturn();
    s.w.Frames(3);  // no frame runs while it is up: these are after its close
    EXPECT_EQ(probe.shown(), 1);
    s.w.Seconds(1.0);
    EXPECT_TRUE(s.handler->IsAdAvailable()) << "the close asked for a fresh one";
}

TEST(VN_appOpenHandler, NoAppOpenAdOnTheReturnFromTheGamesOwnFullScreenAd) {
    Options options;
    options.frequency = "0";
    AdsTestScene s(options);
    AppOpenProbe probe(s);
    s.handler->LoadAppOpenAd();
    s.admob->loadInterstitialAD();
    s.w.Seconds(1.0);
    s.admob->showInterstitialAD();
    s.w.Seconds(1.6);
    s.w.Frames(3);  // the interstitial opened, covered the game and closed
    ASSERT_TRUE(AdsTestScene::Has(s.Events(), AdsTestScene::App("VN_Admob_iAd_Closed_H_Ecpm")));
    EXPECT_EQ(probe.shown(), 0);
    EXPECT_FALSE(s.handler->AdShowing) << "cleared for the next return";
    s.LeaveAndReturn();
    s.w.Seconds(1.0);
    EXPECT_EQ(probe.shown(), 1);
}

TEST(VN_appOpenHandler, AnAdHeldForFourHoursIsNoLongerShown) {
    struct Case {
        double hours;
        int shown;
    };
    for (const Case& c : {Case{3.9, 1}, Case{4.1, 0}}) {
        SCOPED_TRACE(c.hours);
        AdsTestScene s;
        AppOpenProbe probe(s);
        s.handler->LoadAppOpenAd();
        s.w.Seconds(1.0);
        s.w.world.SetFrameTime(10.0);
        s.w.Seconds(c.hours * 3600.0);
        s.w.world.SetFrameTime(1.0 / 60.0);
        s.LeaveAndReturn();
        s.w.Seconds(1.0);
        EXPECT_EQ(probe.shown(), c.shown);
    }
}

TEST(VN_appOpenHandler, AdsRemovedOrSwitchedOffShowNothing) {
    AdsTestScene s;
    AppOpenProbe probe(s);
    PreferenceManager::SetAdsStatus(1);
    s.handler->LoadAppOpenAd();
    s.w.Seconds(1.0);
    EXPECT_FALSE(s.handler->appOpenAd);
    PreferenceManager::SetAdsStatus(0);
    s.handler->LoadAppOpenAd();
    s.w.Seconds(1.0);
    ASSERT_TRUE(s.handler->IsAdAvailable());
    for (auto off : {+[](AdsTestScene&) { PreferenceManager::SetAdsStatus(1); },
                     +[](AdsTestScene& t) { t.admob->ServerAds = false; },
                     +[](AdsTestScene& t) { t.admob->SysRam = t.admob->TargetRam; }}) {
        off(s);
        s.LeaveAndReturn();
        s.w.Seconds(1.0);
        PreferenceManager::SetAdsStatus(0);
        s.admob->ServerAds = true;
        s.admob->SysRam = 4096;
    }
    EXPECT_EQ(probe.shown(), 0);
    EXPECT_TRUE(s.handler->IsAdAvailable());
}

TEST(VN_appOpenHandler, LoadFailureAndNothingReadyAreLoggedAsErrors) {
    Options options;
    options.fill = 0.0;
    AdsTestScene s(options);
    s.LogLines();
    s.handler->LoadAppOpenAd();
    s.w.Seconds(1.0);
    s.handler->ShowAppOpenAd();
    const auto lines = s.LogLines();
    EXPECT_TRUE(AdsTestScene::Has(lines, "app open ad failed to load an ad with error : No fill. (code 3)"));
    EXPECT_TRUE(AdsTestScene::Has(lines, "App open ad is not ready yet."));
}

}  // namespace
}  // namespace Vantor_Mediation::test
