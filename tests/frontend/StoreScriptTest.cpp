/*
 * Follows rewarded videos through the garage's store: an offer is chosen, the ad facade is asked
 * for a video, and each finished video adds to that offer's stored count until it pays coins and
 * starts over. The tests enter through the button, through ShowRewardedAd or straight through
 * WatchStatus, then compare the stored counts, coins and labels. An offer must be chosen before
 * WatchStatus can count anything, and stored counts must be seeded before the scene starts for the
 * labels to show them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "frontend/GarageScene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace frontend_test {
namespace {

// The fixture's offers: 1 needs 2 videos for 300 coins, 2 needs 3 for 800.
std::string Label(GarageScene& s, const std::string& path) {
    return s.Object(path).GetComponent<cd::Text>()->text;
}

// The default -99 marks a key that was never written, which a plain 0 could not be told from.
int Stored(int offer) {
    return cd::World::Current().Service<cd::PrefsStore>().GetInt(StoreScript::WatchKey(offer), -99);
}

// Offer buttons pass 1 and 2; the first label reads "GetWatchVideo1", the first entry of the
// lists belongs to it, and its videos count under that same key.
TEST(StoreScript, OffersAreNumberedFromOneOnTheirKeysLabelsAndButtons) {
    GarageScene s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt("GetWatchVideo1", 1);
    // One video short of the 3 that offer 2 needs, so the single press below completes it: 40 +
    // 800 = 840 coins.
    cd::World::Current().Service<cd::PrefsStore>().SetInt("GetWatchVideo2", 2);
    PrefsManager::SetCoinsValue(40);
    s.Start();
    EXPECT_EQ(Label(s, "/Store/Offer1/Count"), "1 / 2");
    EXPECT_EQ(Label(s, "/Store/Offer2/Count"), "2 / 3");
    EXPECT_EQ(Label(s, "/Store/Offer1/Reward"), "300");
    EXPECT_EQ(Label(s, "/Store/Offer2/Reward"), "800");
    EXPECT_EQ(Label(s, "/Store/Money"), "40");
    EXPECT_EQ(s.store().nextvideoNo, 3);

    s.Object("/Store/Offer2/Watch").GetComponent<cd::Button>()->Press();
    EXPECT_EQ(s.store().CurrentVideoNo, 2);
    EXPECT_EQ(Data_VN::AdType, 6);
    EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"showRewardVideo"});
    Data_VN::RewardedAdWatched();  // what the video's reward ends in
    EXPECT_EQ(Stored(2), 0) << "the third video pays and starts the count again";
    EXPECT_EQ(Stored(1), 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 840);
    EXPECT_EQ(Label(s, "/Store/Offer2/Count"), "0 / 3");
    EXPECT_EQ(Label(s, "/Store/Cash"), "840");
    EXPECT_EQ(s.analytics.Take(),
              std::vector<std::string>{"event = ad RewardReceived RewardedVideo Admob StoreScript"});
    EXPECT_TRUE(s.w.log->Contains("Watch Status Called"));
}

TEST(StoreScript, TheNeededNumberOfVideosPaysOnceAndCountsAgain) {
    GarageScene s;
    s.Start();
    // Choosing once is enough: the offer stays current, so all five videos below count for it.
    s.store().ShowRewardedAd(1);
    std::vector<int> coins;
    std::vector<std::string> labels;
    for (int video = 0; video < 5; ++video) {
        s.store().WatchStatus();
        coins.push_back(PrefsManager::GetCoinsValue());
        labels.push_back(Label(s, "/Store/Offer1/Count"));
    }
    // Videos 2 and 4 each complete a pair and pay 300; video 5 opens a third round and pays
    // nothing yet.
    EXPECT_EQ(coins, (std::vector<int>{0, 300, 300, 600, 600}));
    EXPECT_EQ(labels, (std::vector<std::string>{"1 / 2", "0 / 2", "1 / 2", "0 / 2", "1 / 2"}));
}

TEST(StoreScript, NoOfferNoVideoAndNothingCounted) {
    // 0 and 3 lie just outside the valid range of 1 to 2.
    for (int offer : {0, 3, -1}) {
        SCOPED_TRACE(offer);
        GarageScene s;
        s.Start();
        // Differs from the 6 a valid offer sets, so finding 2 afterwards shows the refused call
        // left it alone.
        Data_VN::AdType = 2;
        s.store().ShowRewardedAd(offer);
        EXPECT_EQ(Data_VN::AdType, 2);
        EXPECT_TRUE(s.ads->Take().empty());
        EXPECT_TRUE(s.w.log->Contains("Video store: there is no offer " + std::to_string(offer) +
                                      " (offers are 1 to 2)"));
        // A store video paid before any offer was chosen counts for none.
        s.store().WatchStatus();
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
        EXPECT_EQ(Stored(1), -99);
    }
}

TEST(StoreScript, ADamagedCountStillPaysAtTheNeed) {
    struct Case {
        int stored;
        int coinsAfter;
        int storedAfter;
    };
    // A stored -7 counts as 0, so one video makes it 1, still short of 2. A stored 5 is past the
    // need: it pays 300 once and drops to 0, with no surplus kept. The largest int must pay the
    // same way, although adding 1 to it would overflow.
    for (const Case& c : {Case{-7, 0, 1}, Case{5, 300, 0}, Case{std::numeric_limits<int>::max(), 300, 0}}) {
        SCOPED_TRACE(c.stored);
        GarageScene s;
        cd::World::Current().Service<cd::PrefsStore>().SetInt("GetWatchVideo1", c.stored);
        s.Start();
        s.store().ShowRewardedAd(1);
        s.store().WatchStatus();
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.coinsAfter);
        EXPECT_EQ(Stored(1), c.storedAfter);
    }
}

TEST(StoreScript, WithoutTheFacadeNoVideoShows) {
    GarageScene s;
    s.Start();
    cd::Object::Destroy(*s.ads);
    s.w.Frames(1);
    s.store().ShowRewardedAd(1);
    // The offer is still chosen, yet no count is written, and the money label below keeps working
    // without the facade.
    EXPECT_EQ(s.store().CurrentVideoNo, 1);
    EXPECT_EQ(Stored(1), -99);
    s.store().UpdateCashText(25);
    EXPECT_EQ(Label(s, "/Store/Money"), "25");
}

}  // namespace
}  // namespace frontend_test
