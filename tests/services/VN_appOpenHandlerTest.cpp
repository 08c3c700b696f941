/*
 * Drives the app-open ad handler through simulated departures and returns, and checks when an ad
 * may cover the game. A test builds an AdsTestScene, requests an ad, lets simulated time pass
 * until it is held, then calls LeaveAndReturn and compares the count kept by AppOpenProbe.
 * Requests finish only as simulated time advances, so a wait has to stand between asking for an ad
 * and relying on it. Most of the expected counts are zero, so the tests also prove that an ad was
 * held or that the blocking ad really ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "services/AdsTestScene.h"

namespace Vantor_Mediation::test {
namespace {

using Options = AdsTestScene::Options;

// Counts the app-open ads that cover the game: each one sends an app pause of its own.
class AppOpenProbe {
  public:
    // Counting starts here, so ads shown before the probe exists are left out. The callback keeps
    // a pointer to this object, so the probe must stay where it was built.
    explicit AppOpenProbe(AdsTestScene& s) : s_(s) {
        id_ = s.w.world.applicationPauseChanged().Subscribe([this](bool paused) {
            // Both conditions matter: leaving the game also pauses it, and an interstitial sends a
            // pause too, yet neither has an app-open ad on screen.
            if (paused && s_.services.ads().OnScreen() == cd::AdFormat::AppOpen) ++shown_;
        });
    }
    // Uses the scene, so the probe must be declared after it: locals are destroyed in reverse
    // order, and the world is then still there to unsubscribe from.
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
    // With the default interval of 20 s the interstitial would be refused this early; "0" lets it
    // through at once.
    options.frequency = "0";
    AdsTestScene s(options);
    AppOpenProbe probe(s);
    s.handler->LoadAppOpenAd();
    s.admob->loadInterstitialAD();
    s.w.Seconds(1.0);
    s.admob->showInterstitialAD();
    // Longer than the 1.5 s overlay that precedes the interstitial.
    s.w.Seconds(1.6);
    s.w.Frames(3);  // the interstitial opened, covered the game and closed
    // Without proof that the interstitial ran to its close, the zero below would also hold if
    // nothing had been shown.
    ASSERT_TRUE(AdsTestScene::Has(s.Events(), AdsTestScene::App("VN_Admob_iAd_Closed_H_Ecpm")));
    EXPECT_EQ(probe.shown(), 0);
    EXPECT_FALSE(s.handler->AdShowing) << "cleared for the next return";
    // One second past the cooldown, only a leftover AdShowing could still hold the ad back.
    s.w.Seconds(s.admob->AppOpenCooldown + 1.0);
    s.LeaveAndReturn();
    s.w.Seconds(1.0);
    EXPECT_EQ(probe.shown(), 1);
}

bool AnyPolicyWarning(AdsTestScene& s) {
    for (const auto& line : s.w.log->Lines())
        if (line.text.starts_with("ad policy: ")) return true;
    return false;
}

// The one-shot AdShowing only covers the return from the ad itself; the cooldown covers the next
// returns, and the overlay's 1.5 s before an interstitial.
TEST(VN_appOpenHandler, NoAppOpenAdWithinTheCooldownOfAFullScreenAdOrWhileOneIsComing) {
    struct Case {
        const char* name;
        std::function<void(AdsTestScene&)> before;  // the game's own ad, and what comes after it
        int shown;                                  // app-open ads at the return that follows
    };
    auto interstitial = [](AdsTestScene& s) {
        s.admob->showInterstitialAD();
        s.w.Seconds(1.6);
        s.w.Frames(3);
    };
    auto rewarded = [](AdsTestScene& s) {
        s.admob->showRewardVideo([] {});
        s.w.Frames(3);
    };
    // Uses up the held app-open ad and waits for its replacement, so a later zero comes from the
    // cooldown and not from having nothing to show.
    auto appOpen = [](AdsTestScene& s) {
        s.LeaveAndReturn();
        s.w.Frames(3);
        s.w.Seconds(1.0);  // the next app-open ad is held again
    };
    const std::vector<Case> cases = {
        {"interstitial, back 10 s later", [&](AdsTestScene& s) { interstitial(s), s.w.Seconds(10.0); }, 0},
        {"interstitial, back 31 s later", [&](AdsTestScene& s) { interstitial(s), s.w.Seconds(31.0); }, 1},
        {"rewarded video, back 10 s later", [&](AdsTestScene& s) { rewarded(s), s.w.Seconds(10.0); }, 0},
        {"rewarded video, back 31 s later", [&](AdsTestScene& s) { rewarded(s), s.w.Seconds(31.0); }, 1},
        {"app-open ad, back 10 s later", [&](AdsTestScene& s) { appOpen(s), s.w.Seconds(10.0); }, 0},
        {"a cooldown of 5 s, back 6 s later",
         [&](AdsTestScene& s) {
             // Set before the video plays. Six seconds exceed this 5 s cooldown, while the 10 s
             // cases above are still blocked under the default one.
             s.admob->AppOpenCooldown = 5.0f;
             rewarded(s);
             s.w.Seconds(6.0);
         },
         1},
        {"during the interstitial's overlay",
         [](AdsTestScene& s) {
             s.admob->showInterstitialAD();
             // A third of the way into the overlay: the interstitial is due but has not opened.
             s.w.Seconds(0.5);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.frequency = "0";
        AdsTestScene s(options);
        s.handler->LoadAppOpenAd();
        s.admob->loadInterstitialAD();
        s.w.Seconds(1.0);
        c.before(s);
        // Created after the case's own ads, so the app-open ad shown by the appOpen step does not
        // count towards the expected number.
        AppOpenProbe probe(s);
        s.LeaveAndReturn();
        s.w.Seconds(3.0);
        s.w.Frames(3);  // a shown ad jumps the clock past the wait: the steps after it
        EXPECT_EQ(probe.shown(), c.shown);
        EXPECT_FALSE(AnyPolicyWarning(s));
    }
}

// It hides the small banners while it is up, and puts back only the ones that were showing, whether
// it closes or fails to open.
TEST(VN_appOpenHandler, AnAppOpenAdPutsBackOnlyTheBannersThatWereShowing) {
    struct Case {
        bool first, second, failsToOpen;
    };
    for (const Case& c : {Case{true, true, false}, Case{true, false, false}, Case{false, false, false},
                          Case{false, true, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.second << c.failsToOpen);
        AdsTestScene s;
        // The load still succeeds; only the opening fails, which is the other path that has to
        // restore the banners.
        s.services.ads().settings()[cd::AdFormat::AppOpen].failShow = c.failsToOpen;
        s.handler->LoadAppOpenAd();
        s.w.Seconds(1.0);
        // Each tuple pairs a flag with two member pointers, and the loop calls one of them. For
        // {false, true, true} that hides the first banner and shows the second.
        for (auto [shown, show, hide] :
             {std::tuple{c.first, &VN_AdsCall::showBanner1, &VN_AdsCall::hideBanner1},
              std::tuple{c.second, &VN_AdsCall::showBanner2, &VN_AdsCall::hideBanner2}})
            (s.admob->*(shown ? show : hide))();
        s.admob->hideBigBanner();
        // Taken just before leaving, so the comparison covers each banner's state and not only the
        // ones that were shown.
        const std::vector<bool> before = s.BannersOnScreen();
        s.LeaveAndReturn();
        s.w.Frames(3);
        EXPECT_EQ(s.BannersOnScreen(), before);
    }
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
        // Long frames keep the wait cheap: 3.9 h is 14040 s, or 1404 frames of 10 s instead of
        // 842400 at 60 per second. The normal step is put back before the return.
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
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type. One condition is closed per turn and all three are reset afterwards, so each
    // must block by itself.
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
    // The ad survived all three returns, so the zero above is due to the closed conditions and not
    // to a spent ad.
    EXPECT_TRUE(s.handler->IsAdAvailable());
}

TEST(VN_appOpenHandler, LoadFailureAndNothingReadyAreLoggedAsErrors) {
    Options options;
    // No request can be filled, so the load fails and the show that follows finds nothing held.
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
