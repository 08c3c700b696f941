#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "platform/console/Console.h"
#include "platform/runtime/SceneManager.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Data_VNTest : public ::testing::Test {
  protected:
    Data_VNTest() { Data_VN::AdType = 0; }
    ~Data_VNTest() override { Data_VN::AdType = 0; }

    static std::string RewardEvent(const std::string& placement) {
        return "event = ad RewardReceived RewardedVideo Admob " + placement;
    }
    int CountLog(const std::string& text) const {
        int count = 0;
        for (const auto& line : w.log->Lines()) count += line.text == text;
        return count;
    }

    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
};

// Every reward type in a scene without any of the screens and controllers that later rows act on
// (slot spin, mission counter, HUD, selection screen, store, game manager, daily rewards, fortune
// wheel): the coins that the dispatcher writes itself are paid, a row whose target is missing stops
// at that step and sends no event, and rows without an effect only log.
struct RewardCase {
    int type;
    int coinsAdded;
    const char* placement;  // nullptr: no event
};

const RewardCase kRewardCases[] = {
    {0, 500, "Get_500_Coins"},
    {1, 0, nullptr},  // no slot-spin screen
    {2, 1000, "Get_1000_Coins_Type_2"},
    {3, 0, nullptr},  // no mission reward counter
    {4, 0, nullptr},  // no HUD
    {5, 0, nullptr},  // no selection screen
    {6, 0, nullptr},  // no video store
    {7, 0, nullptr},
    {8, 0, nullptr},  // no game manager
    {9, 0, nullptr},
    {10, 0, nullptr},
    {11, 0, nullptr},
    {12, 0, nullptr},
    {13, 0, nullptr},
    {14, 0, nullptr},    // no daily-rewards screen
    {15, 0, nullptr},    // no HUD: the nitro charges are not touched either (next test)
    {16, 500, nullptr},  // coins first, then no selection screen to hide its panel
    {17, 0, nullptr},    // no fortune wheel
    {18, 0, nullptr},
    {19, 0, nullptr},
    {20, 0, nullptr},  // the HUD pays these itself; no HUD, no coins
    {21, 0, nullptr},
    {22, 0, nullptr},
    {23, 0, nullptr},
    {24, 0, nullptr},
    {25, 0, "Get_Car_OnVideo_By_Mobile"},
    {26, 0, "Get_BiCycle_OnVideo_By_Mobile"},
    {27, 0, "Get_Bike_OnVideo_By_Mobile"},
    {28, 0, "Get_Heli_OnVideo_By_Mobile"},
    {29, 0, nullptr},
    {-1, 0, nullptr},
    {1000, 0, nullptr},
};

TEST_F(Data_VNTest, EveryRewardTypePaysItsRowOrStopsWhereItsTargetIsMissing) {
    for (const RewardCase& c : kRewardCases) {
        SCOPED_TRACE("reward type " + std::to_string(c.type));
        PrefsManager::SetCoinsValue(100);
        w.log->Clear();
        Data_VN::AdType = c.type;

        Data_VN::RewardedAdWatched();

        EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + c.coinsAdded);
        if (c.placement)
            EXPECT_THAT(analytics.Take(), ElementsAre(RewardEvent(c.placement)));
        else
            EXPECT_THAT(analytics.Take(), IsEmpty());
        EXPECT_EQ(CountLog("Reward Received"), 1);
        EXPECT_EQ(Data_VN::AdType, c.type) << "the type is never cleared";
    }
}

TEST_F(Data_VNTest, AMissingTargetEndsTheRowWithAnErrorLineNamingIt) {
    Data_VN::AdType = 4;
    Data_VN::RewardedAdWatched();
    EXPECT_EQ(CountLog("Reward type 4 stopped: target missing: UiManagerObject_VN.FullTankWithVideo ("
                       "unknown type 'UiManagerObject_VN')") +
                  CountLog("Reward type 4 stopped: target missing: UiManagerObject_VN.FullTankWithVideo ("
                           "needs exactly one live UiManagerObject_VN, found 0)"),
              1);
    EXPECT_THAT(analytics.Take(), IsEmpty());
}

TEST_F(Data_VNTest, NitroRowWithoutTheHudLeavesTheChargesAlone) {
    PrefsManager::SetNosCounter(0);
    Data_VN::AdType = 15;
    Data_VN::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetNosCounter(), 0);
    EXPECT_THAT(analytics.Take(), IsEmpty());
}

TEST_F(Data_VNTest, AnUnwrittenTypePays500AndRepeatsUntilANewRequest) {
    Data_VN::RewardedAdWatched();
    Data_VN::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_THAT(analytics.Take(), ElementsAre(RewardEvent("Get_500_Coins"), RewardEvent("Get_500_Coins")));

    // Coins add to whatever the balance is when the reward arrives.
    PrefsManager::SetCoinsValue(7);
    Data_VN::AdType = 2;
    Data_VN::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1007);
}

TEST_F(Data_VNTest, ARewardOnABalanceNearTheLimitStopsAtTheLimit) {
    PrefsManager::SetCoinsValue(std::numeric_limits<int>::max() - 100);
    Data_VN::AdType = 2;
    Data_VN::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), std::numeric_limits<int>::max());
}

TEST_F(Data_VNTest, TheInstanceOutlivesSceneLoads) {
    auto& holder = cd::GameObject::Create("Data");
    holder.AddComponent<Data_VN>();
    cd::SceneManager::RegisterBuilder("Data_VNTest_next", [] { cd::GameObject::Create("Else"); });
    w.Frames(1);
    cd::SceneManager::LoadScene("Data_VNTest_next");
    w.Frames(2);
    EXPECT_EQ(w.world.FindByPath("/Data"), &holder);
    EXPECT_TRUE(w.world.FindObjectOfType<Data_VN>());
}

TEST_F(Data_VNTest, ScenarioScriptsSetTheTypeAndPayThroughTheConsole) {
    std::ostringstream out;
    cd::Console console(w.world, out);
    for (const char* line : {"set Data_VN.AdType 2", "call Data_VN.RewardedAdWatched", "get Data_VN.AdType",
                             "prefs COINSEARNED"})
        ASSERT_TRUE(console.RunLine(line)) << line;
    EXPECT_EQ(out.str(), "Data_VN.AdType = 2\nprefs COINSEARNED = 1000\n");
    EXPECT_FALSE(console.RunLine("set Data_VN.AdType lots"));
    EXPECT_EQ(Data_VN::AdType, 2);
}

}  // namespace
