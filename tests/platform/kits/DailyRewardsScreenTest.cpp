/*
 * Plays the daily-rewards screen against a clock that the tests set by hand. A claim compares the
 * device's local date with the last claim kept in preferences, then announces the day through a
 * static event, pays any bound counter and offers a double. Because the record lives in
 * preferences, destroying and rebuilding the screen acts as a restart. The clock and the events
 * are shared by the whole process, so TearDown has to restore them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/DeviceClock.h"
#include "platform/kits/rewards/DailyRewardsScreen.h"
#include "platform/kits/rewards/StoredUtcTime.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// Stands in for the menu's coin counter, which counts a paid prize up on screen.
class DailyRewardsTestCounter : public cd::MonoBehaviour {
  public:
    // Keeps each amount in order of arrival, so a missing or extra payment shows.
    std::vector<int> counted;
    void UpdateScore(int value) { counted.push_back(value); }
};

}  // namespace

// Makes UpdateScore callable by name, which the prize binding needs.
CD_REFLECT(DailyRewardsTestCounter) {
    type.Op("UpdateScore", &DailyRewardsTestCounter::UpdateScore);
}

namespace cd {
namespace {

constexpr int64_t kDay = DeviceClock::kSecondsPerDay;
constexpr int64_t kHour = 3600;
constexpr int64_t kMidnight = 1798243200;  // 2026-12-26 00:00 UTC

// A daily-rewards screen on a pinned device clock, with what it tells the game recorded.
class DailyRewardsScreenTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    DailyRewardsScreen* screen = nullptr;
    GameObject* offer = nullptr;
    Text* status = nullptr;
    Button* claim = nullptr;
    std::vector<int> claimedDays;
    std::vector<int> doubled;
    // Kept so that TearDown can remove exactly these two subscriptions.
    Event<int>::Id claimId = 0, doubleId = 0;

    void SetUp() override {
        DeviceClock::SetLocalOffset(0);
        // The clock is pinned before the screen is made, since the screen works out the available
        // day from it.
        DeviceClock::SetUtcNow(kMidnight + 10 * kHour);
        claimId = DailyRewardsScreen::onClaimPrize.Subscribe([this](int day) { claimedDays.push_back(day); });
        doubleId =
            DailyRewardsScreen::onDoubleReward.Subscribe([this](int amount) { doubled.push_back(amount); });
        MakeScreen();
    }
    void TearDown() override {
        // The events are static and outlive the fixture, while the subscribers capture this. Left
        // in place, they would write to a destroyed object in the next test.
        DailyRewardsScreen::onClaimPrize.Unsubscribe(claimId);
        DailyRewardsScreen::onDoubleReward.Unsubscribe(doubleId);
        DeviceClock::Reset();
    }
    // A new screen on the same settings, as after a restart.
    void MakeScreen() {
        // Only the objects go. Preferences are left alone, so the new screen finds the earlier
        // claim.
        if (screen) w.world.DestroyImmediate(screen->gameObject());
        GameObject& root = GameObject::Create("Daily");
        GameObject& offerObject = GameObject::Create("Offer");
        offerObject.transform().SetParent(&root.transform());
        offerObject.SetActive(false);
        GameObject& statusObject = GameObject::Create("Status");
        statusObject.transform().SetParent(&root.transform());
        GameObject& claimObject = GameObject::Create("Claim");
        claimObject.transform().SetParent(&root.transform());
        // The root stays inactive while the screen is put together, so the component does not
        // start with empty lists and references. Activating it at the end starts it fully set up.
        root.SetActive(false);
        screen = &root.AddComponent<DailyRewardsScreen>();
        screen->rewardUnits = std::vector<std::string>(7, "Coins");
        // The first entry belongs to day 1, so day 2 pays 1000. The units above are matched by the
        // same position.
        screen->rewardAmounts = {500, 1000, 1500, 2000, 2500, 3000, 5000};
        offer = &offerObject;
        status = &statusObject.AddComponent<Text>();
        claim = &claimObject.AddComponent<Button>();
        screen->offerPanel = Ref<GameObject>(offerObject);
        screen->statusText = Ref<Text>(*status);
        screen->claimButton = Ref<Button>(*claim);
        root.SetActive(true);
    }
    void At(int day, int hour, int minute = 0) {
        // Counts from the first midnight in UTC: At(1, 7) is 31 hours after it. A negative day
        // works too and gives an earlier time.
        DeviceClock::SetUtcNow(kMidnight + day * kDay + hour * kHour + minute * 60);
    }
    // The day the claim paid, 0 when it was refused.
    int Claim() {
        // A refused claim raises no event, so an unchanged count means refusal. Zero can stand for
        // that because prize days start at 1.
        const size_t before = claimedDays.size();
        screen->ClaimPrize();
        return claimedDays.size() > before ? claimedDays.back() : 0;
    }
};

// Each row: when the player presses claim (day from the first, local time) and what it pays.
struct ClaimStep {
    int day;
    int hour;
    int minute;
    int paysDay;  // 0: refused
};
struct ClaimRun {
    const char* name;
    int utcOffsetHours;
    std::vector<ClaimStep> steps;
};

TEST_F(DailyRewardsScreenTest, ClaimsFollowTheCalendarDaysOfTheDeviceClock) {
    // Dates decide, not hours passed. From day 1 at 9:00 to day 2 at 23:00 is 38 hours, yet the
    // run goes on because the dates are neighbours. Claims on days 1 and 3 skip a date, so the run
    // starts again.
    const ClaimRun runs[] = {
        {"consecutive days", 0, {{0, 10, 0, 1}, {1, 9, 0, 2}, {2, 23, 0, 3}}},
        {"twice on one day", 0, {{0, 10, 0, 1}, {0, 10, 1, 0}, {0, 23, 59, 0}, {1, 0, 0, 2}, {1, 12, 0, 0}}},
        {"a missed day starts again", 0, {{0, 10, 0, 1}, {1, 10, 0, 2}, {3, 10, 0, 1}, {4, 10, 0, 2}}},
        {"after day 7 comes day 1",
         0,
         {{0, 8, 0, 1},
          {1, 8, 0, 2},
          {2, 8, 0, 3},
          {3, 8, 0, 4},
          {4, 8, 0, 5},
          {5, 8, 0, 6},
          {6, 8, 0, 7},
          {7, 8, 0, 1}}},
        // 23:30 UTC is already the next day five hours east.
        {"local days, not UTC days", 5, {{0, 10, 0, 1}, {0, 23, 30, 2}, {1, 12, 0, 0}}},
    };
    for (const ClaimRun& run : runs) {
        SCOPED_TRACE(run.name);
        // The same screen serves all the runs, so clearing the store must be enough to make it
        // forget the earlier claims.
        World::Current().Service<PrefsStore>().DeleteAll();
        DeviceClock::SetLocalOffset(run.utcOffsetHours * static_cast<int>(kHour));
        for (const ClaimStep& step : run.steps) {
            SCOPED_TRACE(testing::Message() << "day " << step.day << " " << step.hour << ":" << step.minute);
            At(step.day, step.hour, step.minute);
            // Asked before claiming, the screen must already announce the day that the claim then
            // pays, or 0 if it will refuse.
            EXPECT_EQ(screen->availableDay(), step.paysDay);
            EXPECT_EQ(Claim(), step.paysDay);
            // The button is off after either outcome: the day's prize has just been taken, or
            // there was none to take.
            EXPECT_FALSE(claim->interactable);
        }
    }
}

TEST_F(DailyRewardsScreenTest, TheRunOfDaysAndTheClaimedDaySurviveARestart) {
    ASSERT_EQ(Claim(), 1);
    MakeScreen();
    EXPECT_EQ(screen->streak(), 1);
    EXPECT_EQ(Claim(), 0) << "claimed today before the restart";
    At(1, 7);
    // Rebuilt after the clock has moved, so the button and the text must be right from the start,
    // with no claim pressed.
    MakeScreen();
    EXPECT_TRUE(claim->interactable);
    EXPECT_EQ(status->text, "Claim day 2: 1000 Coins");
    EXPECT_EQ(Claim(), 2);
    // It is 7:00, and the next date begins 17 hours later.
    EXPECT_EQ(status->text, "Next reward in 17:00:00");
}

TEST_F(DailyRewardsScreenTest, MovingTheClockBackGivesNoClaimAndSaysWhy) {
    At(3, 10);
    ASSERT_EQ(Claim(), 1);
    // Cleared so that the error line looked for below cannot come from the setup or the first
    // claim.
    w.log->Clear();
    for (int back : {1, 2, 30}) {
        SCOPED_TRACE(back);
        At(3 - back, 10);
        EXPECT_EQ(screen->availableDay(), 0);
        EXPECT_EQ(Claim(), 0);
        EXPECT_TRUE(w.log->Contains("DailyRewardsScreen: no claim: the device clock (")) << "an error line";
        // The claim was made on day 3, so day 4 is next. One day back, at 10:00, that leaves 24
        // hours and another 14 until midnight, or 38 in all.
        EXPECT_EQ(screen->secondsToNextClaim(), (back * 24 + 14) * kHour) << "opens when day 4 begins";
    }
    At(3, 22);
    EXPECT_EQ(Claim(), 0) << "back on the day of the claim: still claimed";
    At(4, 1);
    // Just 15 hours after the claim but on the next date, so it pays. The refused attempts have
    // not touched the stored claim or the run.
    EXPECT_EQ(Claim(), 2) << "the run of days goes on";
}

TEST_F(DailyRewardsScreenTest, AStoredClaimTimeInTheFutureOrUnreadableOpensNothingToday) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int64_t nextOpensIn;  // seconds from day 0 10:00
        const char* errorPart;
    };
    // A believable future time is kept and waited for: a claim on day 10 opens day 11, which is 10
    // days and 14 hours from day 0 at 10:00. The other three records are replaced by a claim made
    // now, so they open at the next midnight, 14 hours away.
    const Case cases[] = {
        {"ten days ahead: waited for",
         [] { StoredUtcTime::Save(DailyRewardsScreen::kLastClaimKey, kMidnight + 10 * kDay); },
         10 * kDay + 14 * kHour, "is behind the last claim"},
        {"unreadable text",
         [] { World::Current().Service<PrefsStore>().SetString(DailyRewardsScreen::kLastClaimKey, "soon"); },
         14 * kHour, "the last claim time 'soon' cannot be read; taken as a claim made now"},
        {"a number of another type",
         [] { World::Current().Service<PrefsStore>().SetInt(DailyRewardsScreen::kLastClaimKey, 5); },
         14 * kHour, "cannot be read"},
        {"years ahead: damage",
         [] { StoredUtcTime::Save(DailyRewardsScreen::kLastClaimKey, kMidnight + 4000 * kDay); }, 14 * kHour,
         "days ahead of the device clock; taken as a claim made now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Current().Service<PrefsStore>().DeleteAll();
        At(0, 10);
        c.store();
        // A run of four is stored beside the claim time, to show later whether it was kept or
        // dropped.
        World::Current().Service<PrefsStore>().SetInt(DailyRewardsScreen::kStreakKey, 4);
        // Cleared before the screen is built, since the message may already be written while it
        // starts.
        w.log->Clear();
        MakeScreen();
        EXPECT_EQ(Claim(), 0);
        EXPECT_TRUE(w.log->Contains(c.errorPart));
        EXPECT_EQ(screen->secondsToNextClaim(), c.nextOpensIn);
        const int64_t opens = kMidnight + 10 * kHour + c.nextOpensIn;
        // Checks the exact edge: one second early is refused, and the opening second itself pays.
        DeviceClock::SetUtcNow(opens - 1);
        EXPECT_EQ(Claim(), 0);
        DeviceClock::SetUtcNow(opens);
        // Only the first case waits longer than a day. Its stored run of 4 goes on to day 5, while
        // the repaired ones begin at day 1.
        EXPECT_EQ(Claim(), c.nextOpensIn > kDay ? 5 : 1) << "a repaired record starts the run again";
    }
}

TEST_F(DailyRewardsScreenTest, DoubleRewardPaysTheClaimedPrizeOnceMoreOnceAndHidesTheOffer) {
    At(0, 10);
    ASSERT_EQ(Claim(), 1);
    At(1, 10);
    ASSERT_EQ(Claim(), 2);
    EXPECT_TRUE(offer->activeSelf());
    screen->DoubleReward();
    // The double is the latest claim's 1000, neither the first day's 500 nor the sum of both.
    EXPECT_EQ(doubled, std::vector<int>{1000});
    EXPECT_FALSE(offer->activeSelf());
    screen->DoubleReward();
    EXPECT_EQ(doubled, std::vector<int>{1000}) << "one double per claim";
    EXPECT_TRUE(w.log->Contains("no daily reward claimed to double"));

    At(2, 10);
    ASSERT_EQ(Claim(), 3);
    // Closing the offer drops the pending prize as well as the panel, so the call after it has
    // nothing to pay.
    screen->CloseOffer();
    screen->DoubleReward();
    EXPECT_EQ(doubled, std::vector<int>{1000}) << "an offer turned down is gone";
}

TEST_F(DailyRewardsScreenTest, TheBoundCounterIsGivenTheAmountOfEachClaim) {
    auto& counter = GameObject::Create("Counter").AddComponent<DailyRewardsTestCounter>();
    ValueBinding<int> toCounter;
    toCounter.target = Ref<Component>(counter);
    toCounter.component = "DailyRewardsTestCounter";
    toCounter.operation = "UpdateScore";
    // Makes the binding hand over the amount paid in place of a fixed argument.
    toCounter.passesValue = true;
    screen->onPrizePaid = {toCounter};
    At(0, 10);
    Claim();
    // A second press on the same day. It is refused, so the counter must not be called.
    screen->ClaimPrize();
    At(1, 10);
    Claim();
    EXPECT_EQ(counter.counted, (std::vector<int>{500, 1000})) << "a refused claim counts nothing";
}

TEST_F(DailyRewardsScreenTest, ADayWithoutAPrizeInTheListPaysZeroWithoutFailing) {
    // Day 2 now has no entry. The claim still goes through and moves the run on, but its amount is
    // 0.
    screen->rewardAmounts = {500};
    At(0, 10);
    ASSERT_EQ(Claim(), 1);
    At(1, 10);
    EXPECT_EQ(Claim(), 2);
    EXPECT_EQ(screen->GetAmount(2), 0);
    screen->DoubleReward();
    // An amount of zero leaves nothing to double, so the event is not raised at all.
    EXPECT_TRUE(doubled.empty());
}

}  // namespace
}  // namespace cd
