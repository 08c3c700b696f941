/*
 * Measures the loading overlay on simulated time: when it asks for the interstitial, when it hides
 * and when the stored callback runs. The ad window turning active is taken as the sign that the
 * interstitial was asked for.
 */
#include <gtest/gtest.h>

#include "services/AdsTestScene.h"

namespace Vantor_Mediation::test {
namespace {

using Options = AdsTestScene::Options;

// The overlay asks for its interstitial 0.2 s after it is shown and hides 0.1 s after that
// (IsTimeScaled) or 0.2 s after; the callback ShowInt left runs every time.
TEST(LoadingAds, AsksForTheInterstitialThenHidesAndRunsTheCallback) {
    struct Case {
        bool timeScaled;
        double hiddenAfter;
    };
    for (const Case& c : {Case{true, 0.3}, Case{false, 0.4}}) {
        SCOPED_TRACE(c.timeScaled);
        Options options;
        options.frequency = "0";
        // With no fill no full-screen ad comes up, which would hold the frames and upset the
        // timing.
        options.fill = 0.0;
        AdsTestScene s(options);
        int runs = 0;
        s.admob->ShowInt([&runs] { ++runs; });
        cd::GameObject& overlay = cd::GameObject::Create("Loading");
        overlay.SetActive(false);
        auto& loading = overlay.AddComponent<LoadingAds>();
        loading.handler = *s.admob;
        loading.IsTimeScaled = c.timeScaled;
        for (int shown = 1; shown <= 2; ++shown) {
            overlay.SetActive(true);
            // The checks fall just beside each limit: at 0.19 s and 0.21 s around the request,
            // then 0.01 s before and 0.02 s after the hiding. For the 0.3 s case the last two are
            // at 0.29 s and 0.32 s.
            s.w.Seconds(0.19);
            EXPECT_FALSE(s.adWindow->activeSelf());
            s.w.Seconds(0.02);
            EXPECT_TRUE(s.adWindow->activeSelf()) << "the interstitial was asked for";
            s.w.Seconds(c.hiddenAfter - 0.22);
            EXPECT_TRUE(overlay.activeSelf());
            s.w.Seconds(0.03);
            EXPECT_FALSE(overlay.activeSelf());
            EXPECT_EQ(runs, shown);
            // The ad window needs time to close again, because the next round expects it to be
            // hidden at first.
            s.w.Seconds(2.0);
        }
    }
}

TEST(LoadingAds, ItsStepsWaitWhileTheGameIsPaused) {
    Options options;
    options.frequency = "0";
    AdsTestScene s(options);
    cd::GameObject& overlay = cd::GameObject::Create("Loading");
    overlay.SetActive(false);
    overlay.AddComponent<LoadingAds>().handler = *s.admob;
    cd::Time::SetTimeScale(0.0f);
    overlay.SetActive(true);
    // Ten times the 0.2 s step goes by, yet nothing moves, because game time stands still at scale
    // 0.
    s.w.Seconds(2.0);
    EXPECT_FALSE(s.adWindow->activeSelf());
    EXPECT_TRUE(overlay.activeSelf());
    cd::Time::SetTimeScale(1.0f);
    // The 0.2 s wait only begins to count now, so 0.25 s is enough to pass it.
    s.w.Seconds(0.25);
    EXPECT_TRUE(s.adWindow->activeSelf());
}

}  // namespace
}  // namespace Vantor_Mediation::test
