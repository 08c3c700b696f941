#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/device/Device.h"
#include "platform/runtime/World.h"
#include "rewards/WheelScreen.h"

namespace {

using namespace std::chrono_literals;
using cd::DeviceDate;
using rewards_test::WheelScreen;

// Only timed free spins, one an hour; the stored "TIMER_KEY" is what the case gives.
class FreeSpinTimer {
  public:
    WheelScreen s;

    void Open(const std::optional<std::string>& stored) {
        if (stored)
            cd::World::Current().Service<cd::PrefsStore>().SetString(TimerForSpin::TIMER_KEY, *stored);
        s.Open(Timed);
    }
    void Reopen() { s.Reopen(Timed); }
    static std::string Ago(DeviceDate::TimeSpan span) { return DeviceDate::ToText(DeviceDate::Now() - span); }

    TimerForSpin& timer() { return *s.wheel->timer4Spin; }
    bool Counting() { return timer().enabled(); }
    std::string StoredStamp() {
        return cd::World::Current().Service<cd::PrefsStore>().GetString(TimerForSpin::TIMER_KEY, "absent");
    }
    // Takes the free spin and collects its prize; true when the press started a spin.
    bool TakeFreeSpin() {
        s.wheel->onClickSpinNow();
        if (!s.wheel->spinning) return false;
        s.w.Seconds(WheelScreen::kToWinPanel);
        s.wheel->GiveReward();
        s.w.Seconds(WheelScreen::kCounterSeconds);
        return true;
    }

  private:
    static void Timed(FortuneWheel& wheel) {
        wheel.availableTurn = false;
        wheel.coinsTurn = false;
        wheel.timedTurn = true;
        wheel.prizes.assign(10, "100");
        wheel.timer4Spin->time = {1.0f, 0.0f, 0.0f};
    }
};

TEST(TimerForSpin, CountsDownFromTheStoredStampAndThenGivesTheSpin) {
    FreeSpinTimer t;
    t.Open(FreeSpinTimer::Ago(30min));
    EXPECT_EQ(TimerForSpin::nextFreeTurn, 1h);
    EXPECT_GT(t.timer().remainingTime, 29min + 59s);
    EXPECT_LE(t.timer().remainingTime, 30min);
    EXPECT_EQ(t.s.Label(), "Next Free Spin: 0:29:59");  // one frame in
    t.s.w.Seconds(60.0);
    EXPECT_EQ(t.s.Label(), "Next Free Spin: 0:28:59");
    EXPECT_FALSE(t.s.SpinButtonWorks());
    EXPECT_FALSE(t.TakeFreeSpin());
    t.s.w.Seconds(29 * 60.0);
    EXPECT_EQ(t.s.Label(), "Spin And Win");
    EXPECT_TRUE(t.s.SpinButtonWorks());
    EXPECT_FALSE(t.Counting());
    EXPECT_TRUE(t.TakeFreeSpin());
    EXPECT_EQ(WheelScreen::Coins(), 100);
}

TEST(TimerForSpin, TheFirstCountdownEverStoresItsStartAtOnce) {
    FreeSpinTimer t;
    t.Open(std::nullopt);
    EXPECT_EQ(t.StoredStamp(), DeviceDate::ToText(t.timer().timeStamp));
    t.s.w.Seconds(600.0);
    t.s.wheel->CheckSpinAvailable();  // runs on every payout: must not start the interval over
    EXPECT_LT(t.timer().remainingTime, 51min);
}

// A taken free spin starts the next interval, stored at once: neither an old stored stamp (from an
// earlier pause) nor a restart gives the spin again.
TEST(TimerForSpin, ATakenFreeSpinIsNotDueAgainAfterPayoutOrRestart) {
    FreeSpinTimer t;
    t.Open(FreeSpinTimer::Ago(5h));
    t.s.w.Frames(1);
    ASSERT_TRUE(t.TakeFreeSpin());
    EXPECT_EQ(t.s.wheel->spinType, 1);
    EXPECT_TRUE(t.Counting());
    EXPECT_GT(t.timer().remainingTime, 59min);
    EXPECT_FALSE(t.TakeFreeSpin());

    t.Reopen();
    t.s.w.Frames(1);
    EXPECT_GT(t.timer().remainingTime, 59min);
    EXPECT_FALSE(t.s.SpinButtonWorks());
    EXPECT_FALSE(t.TakeFreeSpin());
    EXPECT_EQ(WheelScreen::Coins(), 100);
}

// A due spin that was not taken is still due after the app is paused and started again.
TEST(TimerForSpin, ADueSpinSurvivesAPauseAndARestart) {
    FreeSpinTimer t;
    t.Open(FreeSpinTimer::Ago(2h));
    t.s.w.Frames(1);
    ASSERT_FALSE(t.Counting());
    t.s.w.device().SetApplicationPaused(true);
    t.s.w.device().SetApplicationPaused(false);
    t.s.w.Frames(1);
    t.Reopen();
    t.s.w.Frames(1);
    EXPECT_EQ(t.s.Label(), "Spin And Win");
    EXPECT_TRUE(t.TakeFreeSpin());
}

TEST(TimerForSpin, APauseStoresTheStamp) {
    FreeSpinTimer t;
    t.Open(FreeSpinTimer::Ago(10min));
    cd::World::Current().Service<cd::PrefsStore>().DeleteKey(TimerForSpin::TIMER_KEY);
    t.s.w.device().SetApplicationPaused(true);
    t.s.w.Frames(1);
    t.s.w.device().SetApplicationPaused(false);
    EXPECT_EQ(t.StoredStamp(), DeviceDate::ToText(t.timer().timeStamp));
}

// The device clock set back: the wait never grows past one interval, and no spin is given.
TEST(TimerForSpin, AClockMovedBackRestartsTheIntervalWithoutASpin) {
    FreeSpinTimer t;
    t.Open(FreeSpinTimer::Ago(2h));
    t.s.w.Frames(1);
    ASSERT_TRUE(t.TakeFreeSpin());
    DeviceDate::Shift(-24 * 3600.0);
    t.s.w.Frames(1);
    EXPECT_TRUE(t.s.Logged("The device clock went back past the free spin time stamp"));
    EXPECT_LE(t.timer().remainingTime, 1h);
    EXPECT_GT(t.timer().remainingTime, 59min);
    EXPECT_FALSE(t.TakeFreeSpin());
    // Set forward again to the true time: the stamp just written is a day old then, so the spin is
    // due; taking it starts a new interval.
    DeviceDate::Shift(24 * 3600.0);
    t.s.w.Frames(1);
    EXPECT_TRUE(t.TakeFreeSpin());
    EXPECT_FALSE(t.TakeFreeSpin());
}

// What the stored stamp may hold after a clock change or a damaged store.
struct StampCase {
    const char* name;
    std::string stored;
    const char* error;  // the start of the error line, "" for none
    bool dueAtOnce;
};

class StoredStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(StoredStampTest, GivesAClearLineAndASafeWait) {
    const StampCase& c = GetParam();
    FreeSpinTimer t;
    t.Open(c.stored);
    t.s.w.Frames(1);
    if (*c.error) {
        EXPECT_TRUE(t.s.Logged(c.error)) << c.stored;
    }
    EXPECT_EQ(!t.Counting(), c.dueAtOnce);
    if (!c.dueAtOnce) {
        EXPECT_GT(t.timer().remainingTime, 59min);
        EXPECT_EQ(t.StoredStamp(), DeviceDate::ToText(t.timer().timeStamp));
        return;
    }
    // One free spin, not an endless supply.
    EXPECT_TRUE(t.TakeFreeSpin());
    EXPECT_FALSE(t.TakeFreeSpin());
    EXPECT_GT(t.timer().remainingTime, 59min);
}

INSTANTIATE_TEST_SUITE_P(
    TimerForSpin, StoredStampTest,
    ::testing::Values(StampCase{"InTheFuture", FreeSpinTimer::Ago(-24h), "Free spin time stamp ", false},
                      StampCase{"Unreadable", "yesterday",
                                "Free spin time stamp 'yesterday' (TIMER_KEY) is unreadable", true},
                      StampCase{"Empty", "", "Free spin time stamp '' (TIMER_KEY) is unreadable", true},
                      StampCase{"NoSuchDay", "2/30/2026 1:00:00 PM", "Free spin time stamp '2/30/2026", true},
                      StampCase{"EarliestDate", "1/1/0001 12:00:00 AM", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerForSpin, AStampStoredAsANumberCountsAsUnreadable) {
    FreeSpinTimer t;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(TimerForSpin::TIMER_KEY, 12345);
    t.Open(std::nullopt);
    t.s.w.Frames(1);
    EXPECT_TRUE(t.s.Logged("Free spin time stamp '' (TIMER_KEY) is unreadable"));
    EXPECT_FALSE(t.Counting());
}

TEST(TimerForSpin, NothingRunsWithoutTimedSpins) {
    WheelScreen s;
    s.Open([](FortuneWheel& wheel) { wheel.timedTurn = false; });
    s.w.Seconds(1.0);
    EXPECT_EQ(s.Label(), "Get Spins");
    EXPECT_TRUE(s.SpinButtonWorks());
}

}  // namespace
