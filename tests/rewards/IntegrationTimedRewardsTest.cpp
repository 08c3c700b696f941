/*
 * Drives two reward screens in a test world and checks who reacts to them and how the coin balance
 * moves. A claim on the timed screen reaches the integration through a static event and ends as
 * two log lines, while a doubled daily reward reaches the payer through another event and ends as
 * coins. Each test sets a known balance before it acts, so a payment shows as a difference.
 */
#include <gtest/gtest.h>

#include "core/PrefsManager.h"
#include "platform/device/DeviceClock.h"
#include "platform/kits/rewards/DailyRewardsScreen.h"
#include "platform/kits/rewards/TimedRewardsScreen.h"
#include "platform/runtime/GameObject.h"
#include "rewards/DailyRewardDouble.h"
#include "rewards/IntegrationTimedRewards.h"
#include "support/TestWorld.h"

namespace {

// The clock's state is static and outlives a test, so the destructor resets it. Declared before
// the world, it is pinned first and released last.
struct PinnedClock {
    PinnedClock() {
        cd::DeviceClock::SetLocalOffset(0);
        cd::DeviceClock::SetUtcNow(1798279200);
    }
    ~PinnedClock() { cd::DeviceClock::Reset(); }
};

TEST(IntegrationTimedRewards, AClaimWritesTheUnitAndTheAmountAndGrantsNothing) {
    PinnedClock clock;
    cd::test::TestWorld w;
    auto& screen = cd::GameObject::Create("Timed").AddComponent<cd::TimedRewardsScreen>();
    screen.rewardUnits = {"Coins"};
    screen.rewardAmounts = {250};
    auto& integration = cd::GameObject::Create("Integration").AddComponent<IntegrationTimedRewards>();
    PrefsManager::SetCoinsValue(700);
    // Drops whatever the setup logged, so that the count of two below covers the claim alone.
    w.log->Clear();

    screen.ClaimPrize();
    const auto lines = w.log->Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Coins");
    EXPECT_EQ(lines[1].text, "250");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 700);

    // Disabled, it does not listen; a reward it cannot find is an error line, not a crash.
    integration.SetEnabled(false);
    // Raised by hand, the event tests the subscription alone, without a second claim on the
    // screen.
    cd::TimedRewardsScreen::onClaimPrize.Invoke(0);
    EXPECT_TRUE(w.log->Take().empty());
    integration.SetEnabled(true);
    integration.OnClaimPrizeTimedRewards(3);
    EXPECT_TRUE(w.log->Contains("the timed-rewards screen has no reward 3"));
}

TEST(DailyRewardDouble, PaysWhatTheDailyScreenDoubledWhileEnabled) {
    PinnedClock clock;
    cd::test::TestWorld w;
    auto& screen = cd::GameObject::Create("Daily").AddComponent<cd::DailyRewardsScreen>();
    screen.rewardAmounts = {500, 1000};
    auto& payer = cd::GameObject::Create("Payer").AddComponent<DailyRewardDouble>();
    PrefsManager::SetCoinsValue(100);

    screen.ClaimPrize();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100) << "the claim itself is the menu's to pay";
    screen.DoubleReward();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);
    // The doubled 500 is paid once: 100 + 500 = 600, and a repeat adds nothing.
    screen.DoubleReward();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);

    payer.SetEnabled(false);
    cd::DailyRewardsScreen::onDoubleReward.Invoke(1000);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);
}

}  // namespace
