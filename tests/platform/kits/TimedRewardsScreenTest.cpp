/*
 * Checks that TimedRewardsScreen gives one reward per interval and that restarts, clock changes
 * and damaged stored values cannot win an extra one. The tests set DeviceClock by hand, so hours
 * pass without waiting, and a Recorder collects the prize indexes that ClaimPrize announces
 * through a static event. The time of the next claim is kept in PrefsStore and is taken up when
 * the screen becomes active, so a test that plants a stored value must do it before MakeScreen.
 * The clock and the event outlive a single test world, so both are put back after use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/device/DeviceClock.h"
#include "platform/kits/rewards/StoredUtcTime.h"
#include "platform/kits/rewards/TimedRewardsScreen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

constexpr int64_t kStart = 1798279200;  // 2026-12-26 10:00 UTC
constexpr int kInterval = 4 * 3600;

// The subscription holds this and the event is static, so the destructor must unsubscribe, or a
// later claim would write into a dead Recorder. claimed is declared before id so that the vector
// exists before the handler is registered.
struct Recorder {
    std::vector<int> claimed;
    Event<int>::Id id =
        TimedRewardsScreen::onClaimPrize.Subscribe([this](int index) { claimed.push_back(index); });
    ~Recorder() { TimedRewardsScreen::onClaimPrize.Unsubscribe(id); }
};

TimedRewardsScreen& MakeScreen() {
    GameObject& root = GameObject::Create("Timed");
    // Kept inactive while the fields are filled in, so that the screen does not start up without
    // its rewards, interval and status text.
    root.SetActive(false);
    auto& screen = root.AddComponent<TimedRewardsScreen>();
    screen.rewardUnits = {"Coins", "Coins", "Gems"};
    screen.rewardAmounts = {100, 250, 5};
    screen.claimIntervalSeconds = kInterval;
    screen.statusText = Ref<Text>(GameObject::Create("Status").AddComponent<Text>());
    root.SetActive(true);
    return screen;
}

class TimedRewardsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceClock::SetLocalOffset(0);
        DeviceClock::SetUtcNow(kStart);
    }
    // The set time is shared by the whole process and would otherwise leak into later tests.
    void TearDown() override { DeviceClock::Reset(); }
};

TEST_F(TimedRewardsScreenTest, OneClaimPerIntervalTheFirstAtOnce) {
    test::TestWorld w;
    Recorder recorder;
    TimedRewardsScreen& screen = MakeScreen();
    EXPECT_TRUE(screen.canClaim());
    screen.ClaimPrize();
    ASSERT_EQ(recorder.claimed.size(), 1u);
    // The test does not fix which reward is drawn, only that the index fits the three set up in
    // MakeScreen.
    EXPECT_GE(recorder.claimed[0], 0);
    EXPECT_LT(recorder.claimed[0], 3);
    EXPECT_EQ(screen.secondsToNextClaim(), kInterval);
    EXPECT_EQ(screen.statusText->text, "Next reward in 04:00:00");

    DeviceClock::SetUtcNow(kStart + kInterval - 1);
    screen.ClaimPrize();
    EXPECT_EQ(recorder.claimed.size(), 1u) << "one second early";
    EXPECT_TRUE(w.log->Contains("TimedRewardsScreen: the next reward opens in 00:00:01"));

    // The limit is inclusive: the claim opens at the exact second the interval ends.
    DeviceClock::SetUtcNow(kStart + kInterval);
    screen.ClaimPrize();
    EXPECT_EQ(recorder.claimed.size(), 2u);
}

TEST_F(TimedRewardsScreenTest, TheNextClaimTimeSurvivesARestartOfTheGame) {
    // Only this folder links the two runs; each has its own world and its own PrefsStore opened on
    // the same path.
    test::TempFolder folder;
    {
        std::shared_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        test::TestWorld w;
        w.Install<PrefsStore>(store);
        MakeScreen().ClaimPrize();
        // Writes the claim time to the folder, where the second run reads it back.
        store->Save();
        w.Install<PrefsStore>(w.prefs);
    }
    DeviceClock::SetUtcNow(kStart + 3600);
    std::shared_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
    test::TestWorld w;
    w.Install<PrefsStore>(store);
    Recorder recorder;
    TimedRewardsScreen& screen = MakeScreen();
    w.Frames(1);
    EXPECT_FALSE(screen.canClaim());
    // One of the four hours has passed: 14400 - 3600 = 10800 s, shown as 03:00:00.
    EXPECT_EQ(screen.secondsToNextClaim(), kInterval - 3600);
    EXPECT_EQ(screen.statusText->text, "Next reward in 03:00:00");
    screen.ClaimPrize();
    EXPECT_TRUE(recorder.claimed.empty());
    DeviceClock::SetUtcNow(kStart + kInterval);
    // The status text is refreshed by a running frame, with no claim needed.
    w.Frames(1);
    EXPECT_EQ(screen.statusText->text, "Claim your reward") << "the status follows the clock";
    screen.ClaimPrize();
    EXPECT_EQ(recorder.claimed.size(), 1u);
    w.Install<PrefsStore>(w.prefs);
}

TEST_F(TimedRewardsScreenTest, AClockSetBackMakesTheWaitLongerAndGivesNothing) {
    test::TestWorld w;
    Recorder recorder;
    TimedRewardsScreen& screen = MakeScreen();
    screen.ClaimPrize();
    ASSERT_EQ(recorder.claimed.size(), 1u);
    for (int64_t back : {int64_t{60}, int64_t{86400}, int64_t{40} * 86400}) {
        SCOPED_TRACE(back);
        // Cleared each round, so the error line found below has to come from this round's claim.
        w.log->Clear();
        DeviceClock::SetUtcNow(kStart - back);
        EXPECT_FALSE(screen.canClaim());
        screen.ClaimPrize();
        EXPECT_EQ(recorder.claimed.size(), 1u);
        EXPECT_TRUE(w.log->Contains("TimedRewardsScreen: no claim: the device clock (")) << "an error line";
        // The stored time stays at kStart + 14400, so going back 60 s makes the wait 14460 s.
        EXPECT_EQ(screen.secondsToNextClaim(), kInterval + back);
    }
    DeviceClock::SetUtcNow(kStart + kInterval);
    screen.ClaimPrize();
    EXPECT_EQ(recorder.claimed.size(), 2u) << "the stored time, not the clock's jumps, opens it";
}

TEST_F(TimedRewardsScreenTest, AnUnreadableOrFarFutureNextClaimTimeIsReplacedByOneIntervalFromNow) {
    struct Case {
        const char* name;
        // Runs later, inside the loop, so it writes to the prefs of that case's own world and not
        // to one alive when the table is built.
        std::function<void()> store;
        const char* errorPart;
    };
    const Case cases[] = {
        {"text",
         [] { World::Current().Service<PrefsStore>().SetString(TimedRewardsScreen::kNextClaimKey, "12x"); },
         "the next claim time '12x' cannot be read; the next claim opens at 2026-12-26 14:00:00 UTC"},
        {"empty",
         [] { World::Current().Service<PrefsStore>().SetString(TimedRewardsScreen::kNextClaimKey, ""); },
         "cannot be read"},
        {"a float",
         [] { World::Current().Service<PrefsStore>().SetFloat(TimedRewardsScreen::kNextClaimKey, 1.0f); },
         "cannot be read"},
        {"years ahead",
         [] { StoredUtcTime::Save(TimedRewardsScreen::kNextClaimKey, kStart + int64_t{5000} * 86400); },
         "days ahead of the device clock; the next claim opens at 2026-12-26 14:00:00 UTC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        Recorder recorder;
        c.store();
        TimedRewardsScreen& screen = MakeScreen();
        // The bad value is found and replaced while the screen becomes active, before any frame or
        // claim.
        EXPECT_TRUE(w.log->Contains(c.errorPart));
        screen.ClaimPrize();
        // With nothing stored the first claim is free, but a damaged value costs a full interval,
        // so spoiling the entry gains nothing.
        EXPECT_TRUE(recorder.claimed.empty());
        EXPECT_EQ(screen.secondsToNextClaim(), kInterval);
        DeviceClock::SetUtcNow(kStart + kInterval);
        screen.ClaimPrize();
        EXPECT_EQ(recorder.claimed.size(), 1u);
        // The expected 14:00:00 is counted from kStart at 10:00, so the clock must be back there
        // before the next case.
        DeviceClock::SetUtcNow(kStart);
    }
}

TEST_F(TimedRewardsScreenTest, GetRewardLooksUpUnitAndAmountByIndex) {
    test::TestWorld w;
    TimedRewardsScreen& screen = MakeScreen();
    EXPECT_EQ(screen.GetReward(2)->unit, "Gems");
    EXPECT_EQ(screen.GetReward(2)->reward, 5);
    EXPECT_EQ(screen.GetAmount(1), 250);
    // Three rewards have indexes 0 to 2; an index past the end or below zero gives an empty
    // result.
    EXPECT_FALSE(screen.GetReward(3));
    EXPECT_FALSE(screen.GetReward(-1));
    EXPECT_TRUE(TimedRewardsScreen::Instance == &screen);
    // The units are still there, but without amounts there is nothing to pay out, so the claim is
    // only logged.
    screen.rewardAmounts.clear();
    screen.ClaimPrize();
    EXPECT_TRUE(w.log->Contains("no rewards to give"));
}

}  // namespace
}  // namespace cd
