#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "core/RecordingAdsCall.h"
#include "services/AdsTestScene.h"
#include "services/IapPanel.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class IapPanelTest : public ::testing::Test {
  protected:
    IapPanelTest() { Data_VN::AdType = 0; }
    ~IapPanelTest() override { Data_VN::AdType = 0; }

    RecordingAdsCall& AddFacade() { return cd::GameObject::Create("Ads").AddComponent<RecordingAdsCall>(); }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const auto& line : w.log->Take()) texts.push_back(line.text);
        return texts;
    }

    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
    IapPanel& panel = cd::GameObject::Create("Panel").AddComponent<IapPanel>();
};

TEST_F(IapPanelTest, AVideoButtonStoresItsTypeAndIsPaidWhenTheVideoOpens) {
    RecordingAdsCall& ads = AddFacade();
    w.Frames(1);
    w.log->Clear();

    panel.ShowRewardedAd(2);

    EXPECT_EQ(Data_VN::AdType, 2);
    EXPECT_THAT(ads.calls, ElementsAre("showRewardVideo"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_THAT(analytics.Take(),
                ElementsAre("event = ad RewardReceived RewardedVideo Admob Get_1000_Coins_Type_2"));
    EXPECT_THAT(LogTexts(), ElementsAre("Reward Received", "RewardGiven"));

    // The next request goes to the rewarded interstitial, and pays the type it stores.
    panel.ShowRewardedAd(25);
    EXPECT_THAT(ads.calls, ElementsAre("showRewardVideo", "showRewardInt"));
    EXPECT_THAT(analytics.Take(),
                ElementsAre("event = ad RewardReceived RewardedVideo Admob Get_Car_OnVideo_By_Mobile"));
}

TEST_F(IapPanelTest, NothingIsPaidWithoutAVideoOrWithoutAFacade) {
    RecordingAdsCall& ads = AddFacade();
    ads.fill = false;
    w.Frames(1);
    panel.ShowRewardedAd(16);
    EXPECT_EQ(Data_VN::AdType, 16);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);

    cd::Object::Destroy(ads.gameObject());
    w.Frames(1);
    panel.ShowRewardedAd(0);
    EXPECT_EQ(Data_VN::AdType, 0) << "the type is stored all the same";
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_THAT(analytics.Take(), IsEmpty());
    panel.HideMedBanner();  // no facade: nothing, no failure
}

TEST_F(IapPanelTest, TheVideoStillPaysAfterItsScreenIsGone) {
    // The facade keeps the callback past the request: a slow video can open after the player left
    // the screen whose button asked for it.
    Vantor_Mediation::VN_AdsCall::RewardUserDelegate kept;
    struct SlowAds : RecordingAdsCall {
        Vantor_Mediation::VN_AdsCall::RewardUserDelegate* keep = nullptr;
        void showRewardVideo(RewardUserDelegate reward) override { *keep = reward; }
    };
    auto& ads = cd::GameObject::Create("Ads").AddComponent<SlowAds>();
    ads.keep = &kept;
    w.Frames(1);
    panel.ShowRewardedAd(0);
    cd::Object::Destroy(panel.gameObject());
    w.Frames(1);
    ASSERT_TRUE(kept);
    kept();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 500);
}

TEST_F(IapPanelTest, TheBannerButtonHidesTheMediumBanner) {
    RecordingAdsCall& ads = AddFacade();
    w.Frames(1);
    panel.HideMedBanner();
    EXPECT_THAT(ads.calls, ElementsAre("hideBigBanner"));
}

TEST_F(IapPanelTest, TheFacadesOwnRewardCallbackPaysThroughTheDispatcher) {
    // The fortune wheel's way: the type, then ShowRewardVideo, whose GiveReward pays.
    RecordingAdsCall& ads = AddFacade();
    w.Frames(1);
    Data_VN::AdType = 2;
    ads.ShowRewardVideo();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
}

// The whole chain over the ads manager and the simulated ads service: the button's video opens,
// pays its type, and the next request alternates to the rewarded interstitial, which pays when
// dismissed.
TEST(IapPanelWithTheAdsManager, AButtonsVideoPaysItsTypeThroughTheRealFacade) {
    Vantor_Mediation::test::AdsTestScene s;
    Data_VN::AdType = 0;
    IapPanel& panel = cd::GameObject::Create("Panel").AddComponent<IapPanel>();
    s.w.Frames(1);
    s.Events();

    panel.ShowRewardedAd(2);
    s.w.Seconds(40.0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_TRUE(s.Has(s.Events(), "event = ad RewardReceived RewardedVideo Admob Get_1000_Coins_Type_2"));

    panel.ShowRewardedAd(0);
    s.w.Seconds(40.0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1500);
    EXPECT_TRUE(s.Has(s.Events(), "event = ad RewardReceived RewardedVideo Admob Get_500_Coins"));
    Data_VN::AdType = 0;
}

}  // namespace
