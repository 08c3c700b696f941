/*
 * Runs the simulated remote config through fetch, activation, caching, throttling and defaults,
 * then checks how a value's text reads as a boolean or a whole number. The tests start a call, let
 * the TestWorld run frames or seconds, and then look at what the callback stored. A server value
 * passes through two steps before GetValue shows it: a fetch brings it in, and an activation puts
 * it in force. The fixture's Fetch and Activate wrap one step each, including the wait, so their
 * order in a test is the order the config sees.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/mobile/SimulatedRemoteConfig.h"
#include "platform/runtime/Time.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using Status = RemoteConfig::LastFetchStatus;
using Reason = RemoteConfig::FetchFailureReason;
using TaskStatus = RemoteConfig::TaskStatus;

class SimulatedRemoteConfigTest : public ::testing::Test {
  protected:
    // The server holds one value from the start, but nothing is fetched yet, so a test still sees
    // the key without a remote value.
    SimulatedRemoteConfigTest() { config->SetServerValue("ADSSwitch", "false"); }

    // Fetches and waits for the answer; returns how the call ended and the status it saw.
    std::pair<TaskStatus, Status> Fetch(double cacheExpiration = 0.0) {
        // Stays empty until the callback runs, which has to happen within the second below because
        // the callback writes to this local. If no answer comes, the expectation fails and the
        // Canceled/Pending pair is returned, so the helper does not read an empty optional.
        std::optional<std::pair<TaskStatus, Status>> outcome;
        config->FetchAsync(cacheExpiration, [&](TaskStatus task) {
            outcome = {task, config->Info().lastFetchStatus};
        });
        w.Seconds(1.0);
        EXPECT_TRUE(outcome);
        return outcome.value_or(std::pair{TaskStatus::Canceled, Status::Pending});
    }
    std::optional<bool> Activate() {
        // Empty means no answer within one frame; false means an answer that nothing new was there
        // to activate.
        std::optional<bool> activated;
        config->ActivateAsync([&](bool fresh) { activated = fresh; });
        w.Frames(1);
        return activated;
    }

    // Declared before config, so the world is built first and destroyed last.
    test::TestWorld w;
    std::shared_ptr<SimulatedRemoteConfig> config = SimulatedRemoteConfig::Create();
};

TEST_F(SimulatedRemoteConfigTest, FetchedValuesAreReadOnlyOnceActivated) {
    std::optional<int64_t> answeredIn;
    config->FetchAsync(0.0, [&](TaskStatus) { answeredIn = Time::frameCount(); });
    EXPECT_EQ(config->Info().lastFetchStatus, Status::Pending);
    w.Seconds(1.0);
    ASSERT_TRUE(answeredIn);
    // Stored from inside the callback: a frame number above zero places the answer in a frame
    // after the call.
    EXPECT_GT(*answeredIn, 0);
    EXPECT_EQ(config->Info().lastFetchStatus, Status::Success);
    // The answer arrives at a frame, so it can be up to one frame later than the latency; 1e-9
    // covers rounding.
    EXPECT_NEAR(config->Info().fetchTime, config->settings().fetchLatencyMs / 1000.0,
                w.world.frameTime() + 1e-9);
    EXPECT_EQ(config->GetValue("ADSSwitch").source(), RemoteConfigValue::Source::Static);
    EXPECT_EQ(Activate(), true);
    EXPECT_EQ(config->GetValue("ADSSwitch").source(), RemoteConfigValue::Source::Remote);
    EXPECT_FALSE(config->GetValue("ADSSwitch").BooleanValue());
    EXPECT_EQ(Activate(), false) << "nothing new to activate";
}

TEST_F(SimulatedRemoteConfigTest, OfflineFetchFailsWithError) {
    w.device().SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Fetch(), std::pair(TaskStatus::Faulted, Status::Failure));
    EXPECT_EQ(config->Info().lastFetchFailureReason, Reason::Error);
    // A failed fetch brings in nothing, so activation answers false.
    EXPECT_EQ(Activate(), false);
}

TEST_F(SimulatedRemoteConfigTest, TooManyFetchesAreThrottledUntilTheWindowMovesOn) {
    // One fetch is allowed per 100 s. The first uses it up, and the second, about a second later,
    // is refused even though the device is online.
    config->settings().throttleFetches = 1;
    config->settings().throttleWindowSeconds = 100.0;
    const double firstAt = Time::realtimeSinceStartupAsDouble();
    EXPECT_EQ(Fetch().second, Status::Success);
    EXPECT_EQ(Fetch(), std::pair(TaskStatus::Faulted, Status::Failure));
    EXPECT_EQ(config->Info().lastFetchFailureReason, Reason::Throttled);
    // The window counts from the start of the first fetch, not from its answer or from the refused
    // attempt.
    EXPECT_DOUBLE_EQ(config->Info().throttledEndTime, firstAt + 100.0);
    // The two fetches already took about 2 s, so another 100 s passes firstAt + 100 for certain.
    w.clock->Advance(100.0);
    w.Frames(1);
    EXPECT_EQ(Fetch().second, Status::Success);
}

TEST_F(SimulatedRemoteConfigTest, AFetchThatEndsWhileAnotherIsOutSeesPending) {
    std::vector<Status> seen;
    // Both callbacks read the one shared status. The second fetch starts a frame later, so it is
    // still out when the first is answered, and the first callback sees Pending.
    config->FetchAsync(0.0, [&](TaskStatus) { seen.push_back(config->Info().lastFetchStatus); });
    w.Frames(1);
    config->FetchAsync(0.0, [&](TaskStatus) { seen.push_back(config->Info().lastFetchStatus); });
    w.Seconds(1.0);
    EXPECT_THAT(seen, ::testing::ElementsAre(Status::Pending, Status::Success));
}

TEST_F(SimulatedRemoteConfigTest, AFreshCacheAnswersWithoutAskingTheServer) {
    Fetch();
    Activate();
    config->SetServerValue("ADSSwitch", "true");
    // The last fetch is about a second old, well within 3600 s, so the call succeeds from the
    // cache and the new "true" stays unseen. An expiration of 0 further down makes the same cache
    // stale.
    EXPECT_EQ(Fetch(3600.0), std::pair(TaskStatus::Completed, Status::Success));
    EXPECT_EQ(Activate(), false);
    EXPECT_FALSE(config->GetValue("ADSSwitch").BooleanValue());
    Fetch(0.0);
    Activate();
    EXPECT_TRUE(config->GetValue("ADSSwitch").BooleanValue());
}

TEST_F(SimulatedRemoteConfigTest, DefaultsServeUntilAValueIsActivated) {
    bool done = false;
    config->SetDefaultsAsync({{"AdFrequencyTime", "20"}}, [&] { done = true; });
    w.Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(config->GetValue("AdFrequencyTime").LongValue(), 20);
    EXPECT_EQ(config->GetValue("AdFrequencyTime").source(), RemoteConfigValue::Source::Default);
    // Setting the server value changes nothing by itself; the default 20 gives way to 45 after the
    // fetch and the activation.
    config->SetServerValue("AdFrequencyTime", "45");
    Fetch();
    Activate();
    EXPECT_EQ(config->GetValue("AdFrequencyTime").LongValue(), 45);
}

// A text with the result expected from each reading; a text that cannot be read as asked gives
// false or 0.
struct ValueCase {
    const char* text;
    bool boolean;
    int64_t whole;
    bool warns;  // reading it as one of the two is not what it is
};

class RemoteValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RemoteValue, ReadsAsAskedOrWarnsAndGivesZero) {
    test::TestWorld w;
    const ValueCase& c = GetParam();
    RemoteConfigValue value("Key", c.text, RemoteConfigValue::Source::Remote);
    EXPECT_EQ(value.BooleanValue(), c.boolean);
    EXPECT_EQ(value.LongValue(), c.whole);
    // Checked after both readings, so one warning from either is enough. "1" and "0" read both
    // ways and stay quiet.
    EXPECT_EQ(w.log->Contains("remote config: 'Key'"), c.warns);
}

// "20" is a whole number but no boolean, so it gives false and 20 with a warning. "20.5" is not
// cut to 20, and the twenty nines exceed the int64_t range and give 0 instead of the largest
// value.
INSTANTIATE_TEST_SUITE_P(Texts, RemoteValue,
                         ::testing::Values(ValueCase{"true", true, 0, true}, ValueCase{"YES", true, 0, true},
                                           ValueCase{"1", true, 1, false}, ValueCase{"0", false, 0, false},
                                           ValueCase{"20", false, 20, true}, ValueCase{"-3", false, -3, true},
                                           ValueCase{"+7", false, 7, true}, ValueCase{"20.5", false, 0, true},
                                           ValueCase{"99999999999999999999", false, 0, true},
                                           ValueCase{"off", false, 0, true}));

TEST(RemoteValueStatic, AMissingKeyReadsAsZeroQuietly) {
    test::TestWorld w;
    RemoteConfigValue missing("Nothing", "", RemoteConfigValue::Source::Static);
    EXPECT_FALSE(missing.BooleanValue());
    EXPECT_EQ(missing.LongValue(), 0);
    // The whole log must be empty: with a Static source even the failed readings are not worth a
    // warning.
    EXPECT_TRUE(w.log->Lines().empty());
}

}  // namespace
}  // namespace cd
