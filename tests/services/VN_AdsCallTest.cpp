/*
 * Calls the ad facade over a full ads scene and reads the results from analytics events, log lines
 * and coins. The first tests cover the alternation of the rewarded formats, payment, the stored
 * overlay callback and access by name; the last ones cover ShowBanner and showAD, which reach the
 * facade from a screen object. Events() and LogLines() empty their source, so many tests call them
 * once beforehand to drop the start-up output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "platform/runtime/Reflection.h"
#include "services/AdsTestScene.h"
#include "services/ShowBanner.h"
#include "services/showAD.h"

namespace Vantor_Mediation::test {
namespace {

using ::testing::ElementsAre;
using Options = AdsTestScene::Options;

// Keeps the order of the events and drops those without a show call, so a test can compare the
// bare sequence of attempts.
std::vector<std::string> ShowCalls(const std::vector<std::string>& events) {
    std::vector<std::string> calls;
    for (const auto& line : events)
        if (line.find("ShowCall") != std::string::npos) calls.push_back(line);
    return calls;
}

TEST(VN_AdsCall, FourCallsAlternateTheRewardedFormatsWhateverEachFound) {
    // At 0.0 no ad is found and at 1.0 one is, yet the same order is expected, so the turn passes
    // on even after a call that found nothing.
    for (double fill : {0.0, 1.0}) {
        SCOPED_TRACE(fill);
        Options options;
        options.fill = fill;
        AdsTestScene s(options);
        s.Events();
        VN_AdsCall& facade = *s.admob;
        // Four calls make two full rounds, which shows that the order starts again with the first
        // format.
        for (int i = 0; i < 4; ++i) {
            facade.showRewardADsBoth([] {});
            s.w.Seconds(1.0);  // past any ad that did show
        }
        EXPECT_THAT(ShowCalls(s.Events()), ElementsAre(AdsTestScene::App("VN_Admob_rAd_ShowCall_H_Ecpm"),
                                                       AdsTestScene::App("VN_Admob_riAd_ShowCall_H_Ecpm"),
                                                       AdsTestScene::App("VN_Admob_rAd_ShowCall_H_Ecpm"),
                                                       AdsTestScene::App("VN_Admob_riAd_ShowCall_H_Ecpm")));
        EXPECT_EQ(facade.a, 0);
    }
}

TEST(VN_AdsCall, AnyOtherAlternationValueShowsNothing) {
    AdsTestScene s;
    s.Events();
    s.admob->a = 2;
    int paid = 0;
    s.admob->showRewardADsBoth([&paid] { ++paid; });
    s.w.Seconds(1.0);
    EXPECT_TRUE(ShowCalls(s.Events()).empty());
    // Nothing was shown, so the callback must not have paid either.
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(s.admob->a, 2);
}

TEST(VN_AdsCall, ShowRewardVideoPaysThroughTheEconomyWhenTheVideoOpens) {
    AdsTestScene s;
    Data_VN::AdType = 0;  // 500 coins
    PrefsManager::SetCoinsValue(100);
    // The video stays open until the test closes it, so the coins checked first must come from its
    // opening.
    s.services.ads().settings().closeByItself = false;
    s.LogLines();
    s.admob->ShowRewardVideo();
    s.w.Frames(3);
    // The 100 coins set above and the 500 of type 0 make 600.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);
    EXPECT_TRUE(AdsTestScene::Has(s.LogLines(), "RewardGiven"));
    // Closing with the reward skipped must change nothing: the coins are neither paid again nor
    // taken back.
    ASSERT_TRUE(s.services.ads().Close(/*skipReward=*/true));
    s.w.Frames(3);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600) << "paid once";
}

TEST(VN_AdsCall, RewardGivenIsWrittenEvenWhileAdLogsAreOff) {
    AdsTestScene s;
    // True is the quiet setting; it is set after the scene has started, so start-up cannot
    // overwrite it.
    Vantor_Admob::Logs = true;
    s.LogLines();
    s.admob->GiveReward();
    const auto lines = s.LogLines();
    EXPECT_TRUE(AdsTestScene::Has(lines, "RewardGiven"));
}

TEST(VN_AdsCall, ShowIntOnlyKeepsTheCallbackForTheOverlay) {
    AdsTestScene s;
    int runs = 0;
    s.admob->ShowInt([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(LoadingAds::Notify);
    // ShowInt has only left the callback here, and the test plays the overlay's part by calling
    // it.
    LoadingAds::Notify();
    EXPECT_EQ(runs, 1);
}

TEST(VN_AdsCall, TheConsoleReachesTheFacadeOperations) {
    AdsTestScene s;
    s.Events();
    // Type and operations are found by their names as text, so a renamed or unregistered operation
    // shows up here and not when compiling.
    const cd::TypeInfo* type = cd::Reflection::Find("VN_AdsCall");
    ASSERT_TRUE(type);
    for (const char* name : {"showInterstitialAD", "loadInterstitialAD", "ShowRewardVideo", "showBanner1",
                             "hideBigBanner", "checkRewardAD", "showBigBannerAD"})
        EXPECT_TRUE(type->FindOperation(name)) << name;
    const cd::OperationInfo* check = cd::Reflection::FindOperation(*s.admob, "checkRewardAD");
    ASSERT_TRUE(check);
    // The operation takes the object as a Component and returns its result as text, hence "true"
    // in quotes.
    EXPECT_EQ(check->Call(static_cast<cd::Component*>(s.admob), {}), "true");
}

// --- the screen components ---------------------------------------------------------------------

TEST(ShowBanner, SwapsTheMediumBannerInWhileTheScreenIsOpen) {
    AdsTestScene s;
    s.w.Seconds(2.0);
    s.Events();
    s.LogLines();
    cd::GameObject& screen = cd::GameObject::Create("Screen");
    screen.AddComponent<ShowBanner>();
    // No frame has run since the component was added, so the swap has to happen at once on the
    // active screen.
    EXPECT_THAT(s.Events(), ElementsAre(AdsTestScene::App("VN_Admob_MB_ShowCall_M_Ecpm")));
    EXPECT_TRUE(AdsTestScene::Has(s.LogLines(), "Admob:smallBanner:Hide_M_Ecpm"));
    screen.SetActive(false);
    // The lines are kept in a variable because reading them empties the log and both checks need
    // them: the medium banner goes and the first small one returns.
    const auto lines = s.LogLines();
    EXPECT_TRUE(AdsTestScene::Has(lines, "Admob:mediumBanner:Hide_M_Ecpm"));
    EXPECT_TRUE(AdsTestScene::Has(lines, "GR >> FirstBanner_Medium_Ecpm_Show"));
}

TEST(ShowBanner, WithoutAFacadeNothingHappens) {
    cd::test::TestWorld w;
    cd::GameObject& screen = cd::GameObject::Create("Screen");
    screen.AddComponent<ShowBanner>();
    screen.SetActive(false);
    // The log has to be empty, so a missing facade is passed over without even a warning.
    EXPECT_TRUE(w.log->Take().empty());
}

TEST(showAD, ARewardedAdStartedHereShowsTheRewardObjectWhenItPays) {
    AdsTestScene s;
    cd::GameObject& reward = cd::GameObject::Create("Reward");
    // The object starts hidden, so finding it active later shows that the ad's reward arrived.
    reward.SetActive(false);
    cd::GameObject& buttons = cd::GameObject::Create("Buttons");
    auto& ads = buttons.AddComponent<::showAD>();
    ads.reward = reward;
    ads.showReward();
    s.w.Frames(3);
    EXPECT_TRUE(reward.activeSelf());
}

}  // namespace
}  // namespace Vantor_Mediation::test
