/*
 * Checks a process-wide clock that can be pinned to a UTC second, shifted, given a zone offset and
 * released, both directly and through console commands. Once pinned, it advances with the test
 * world's time, so results do not depend on the machine. Its state is static and outlives a world,
 * so each test holds a guard that resets it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/console/Console.h"
#include "platform/device/DeviceClock.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::HasSubstr;

constexpr int64_t kNoon = 1798286400;  // 2026-12-26 12:00 UTC

struct ClockReset {
    // Runs on scope exit, so a failed ASSERT that returns early still leaves the clock reset for
    // the next test.
    ~ClockReset() { DeviceClock::Reset(); }
};

TEST(DeviceClock, APinnedClockGoesOnWithTheWorldsRealTimeInWholeSeconds) {
    ClockReset reset;
    test::TestWorld w;
    DeviceClock::SetUtcNow(kNoon);
    w.Seconds(0.5);
    EXPECT_EQ(DeviceClock::UtcNowSeconds(), kNoon);
    // Now 1.1 seconds have passed in all; the fraction is dropped, giving one whole second.
    w.Seconds(0.6);
    EXPECT_EQ(DeviceClock::UtcNowSeconds(), kNoon + 1);
    DeviceClock::Shift(-86400);
    EXPECT_EQ(DeviceClock::UtcNowSeconds(), kNoon + 1 - 86400);
}

TEST(DeviceClock, TheLocalDayFollowsTheZoneOffset) {
    ClockReset reset;
    struct Case {
        int offsetHours;
        int64_t utc;
        int64_t day;
    };
    const int64_t today = kNoon / 86400;
    // The offset is added before dividing into days: noon plus 13 hours is 01:00 the next day,
    // noon minus 13 is 23:00 the day before. Midnight belongs to the new day, and second -1 falls
    // on day -1 because division rounds down, not toward zero.
    const Case cases[] = {{0, kNoon, today},
                          {13, kNoon, today + 1},
                          {-13, kNoon, today - 1},
                          {0, kNoon - 12 * 3600, today},
                          {0, kNoon - 12 * 3600 - 1, today - 1},
                          {0, -1, -1}};
    for (const Case& c : cases) {
        DeviceClock::SetLocalOffset(c.offsetHours * 3600);
        EXPECT_EQ(DeviceClock::LocalDay(c.utc), c.day) << c.utc << " at UTC" << c.offsetHours;
    }
}

TEST(DeviceClock, TheConsoleSetsMovesAndReleasesIt) {
    ClockReset reset;
    test::TestWorld w;
    std::ostringstream out;
    Console console{w.world, out};
    ASSERT_TRUE(console.RunLine("clock 1798286400").ok);
    EXPECT_EQ(DeviceClock::UtcNowSeconds(), kNoon);
    // A sign makes the number a shift; without one it sets the time.
    ASSERT_TRUE(console.RunLine("clock +60").ok);
    ASSERT_TRUE(console.RunLine("clock -3600").ok);
    EXPECT_EQ(DeviceClock::UtcNowSeconds(), kNoon + 60 - 3600);
    ASSERT_TRUE(console.RunLine("clock utc-offset -18000").ok);
    EXPECT_EQ(DeviceClock::LocalOffsetSeconds(), -18000);
    for (const char* line :
         {"clock", "clock soon", "clock 12x", "clock +", "clock utc-offset 90000", "clock zone 5"})
        EXPECT_THAT(console.RunLine(line).error, HasSubstr("clock")) << line;
    EXPECT_EQ(DeviceClock::UtcNowSeconds(), kNoon + 60 - 3600) << "a bad line changes nothing";
    ASSERT_TRUE(console.RunLine("clock real").ok);
    EXPECT_GT(DeviceClock::UtcNowSeconds(), kNoon - 86400 * 365 * 10) << "the machine's clock again";
}

}  // namespace
}  // namespace cd
