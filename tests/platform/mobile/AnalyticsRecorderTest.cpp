/*
 * Drives the analytics services in two ways: with a recorder that writes a real file in a
 * temporary folder, and through the world and the `events` console command. The app service and
 * the typed one feed a single recorder, so their events come out in the order they were sent. The
 * file tests read back what was written, also after a cut-off line, and check what happens when
 * writing fails. The console tests check that each event is printed once and that services
 * installed for a while give way to the earlier ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/mobile/AnalyticsSdk.h"
#include "platform/mobile/AppAnalytics.h"
#include "platform/runtime/MemoryLogSink.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace fs = std::filesystem;
using Sdk = AnalyticsSdk;

// Each test has its own folder. `mkdtemp` fills in the six X's in place, which is why the pattern
// is a writable string; if it fails, `dir` stays empty and the tests that use it stop at their
// first assertion.
class AnalyticsRecorderTest : public ::testing::Test {
  protected:
    AnalyticsRecorderTest() {
        std::string pattern = (fs::temp_directory_path() / "citydrive-analytics-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~AnalyticsRecorderTest() override {
        std::error_code error;
        // This overload puts a file system error in `error` instead of throwing it, and an
        // exception must not leave a destructor.
        fs::remove_all(dir, error);
    }

    // Reads from wherever `dir` points when called. A missing file gives no lines, and a last line
    // without a newline still counts as one.
    std::vector<std::string> FileLines() const {
        std::ifstream in(dir / AnalyticsRecorder::kFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    int Warnings() const {
        int count = 0;
        for (const auto& line : w.log->Lines())
            if (line.level == LogLevel::Warning &&
                line.text.find("analytics: cannot write") != std::string::npos)
                ++count;
        return count;
    }

    test::TestWorld w;
    fs::path dir;
};

TEST_F(AnalyticsRecorderTest, EachEventIsAJsonLineAppendedAcrossRuns) {
    ASSERT_FALSE(dir.empty());
    {
        // "data" does not exist yet, so opening has to create it. The block stands for one run:
        // its services and recorder are gone before the second block opens the same file.
        AnalyticsServices services(w.world, AnalyticsRecorder::Open(dir / "data"));
        ASSERT_TRUE(services.recorder().IsPersistent());
        services.app().LogEvent("Interstitial ad was clicked.");
        services.sdk().NewAdEvent(Sdk::AdAction::RewardReceived, Sdk::AdType::RewardedVideo, "Admob",
                                  "Get_500_Coins");
        services.sdk().NewProgressionEvent(Sdk::ProgressionStatus::Start, "challange", 3);
    }
    {
        AnalyticsServices services(w.world, AnalyticsRecorder::Open(dir / "data"));
        services.sdk().NewDesignEvent("Player_Enter_In_Second_City");
        services.sdk().NewErrorEvent(Sdk::ErrorSeverity::Error, "Exception at GetInBike \"no bike\"");
        // A byte that is not UTF-8 must not cost the line.
        services.app().LogEvent("bad\xff");
        // Memory keeps the raw byte; only the file gets the replacement character, the bytes EF BF
        // BD in the last expected line.
        EXPECT_EQ(services.recorder().Pending().back().fields["name"], "bad\xff");
    }
    dir /= "data";
    // Whole strings are compared, so the order of the keys counts too, and the score is a bare
    // number. The last line is not a raw literal because its \xEF escapes must be interpreted.
    EXPECT_THAT(
        FileLines(),
        ElementsAre(
            R"({"service":"AppAnalytics","kind":"app","name":"Interstitial ad was clicked."})",
            R"({"service":"AnalyticsSdk","kind":"ad","action":"RewardReceived","adType":"RewardedVideo","network":"Admob","placement":"Get_500_Coins"})",
            R"({"service":"AnalyticsSdk","kind":"progression","status":"Start","mode":"challange","score":3})",
            R"({"service":"AnalyticsSdk","kind":"design","name":"Player_Enter_In_Second_City"})",
            R"({"service":"AnalyticsSdk","kind":"error","severity":"Error","text":"Exception at GetInBike \"no bike\""})",
            "{\"service\":\"AppAnalytics\",\"kind\":\"app\",\"name\":\"bad\xEF\xBF\xBD\"}"));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AnalyticsRecorderTest, ALineCutOffByAKilledRunDoesNotSwallowTheNextEvent) {
    ASSERT_FALSE(dir.empty());
    // The temporary stream closes at the end of the statement, so the whole line and the cut one
    // are in the file before the recorder opens it.
    std::ofstream(dir / AnalyticsRecorder::kFileName)
        << R"({"service":"AppAnalytics","kind":"app","name":"A"})"
        << "\n{\"service\":\"App";
    AnalyticsRecorder::Open(dir)->Record({"AppAnalytics", "app", {{"name", "B"}}});
    const auto lines = FileLines();
    // Three lines: A, the stub, and B. Had B been appended straight to the stub there would be
    // two, and B would not parse.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "B");
}

TEST_F(AnalyticsRecorderTest, AnUnwritableFileWarnsOnceAndEventsStayInMemory) {
    ASSERT_FALSE(dir.empty());
    // A folder where the file should be: refused even to root.
    fs::create_directories(dir / AnalyticsRecorder::kFileName);
    AnalyticsServices services(w.world, AnalyticsRecorder::Open(dir));
    EXPECT_FALSE(services.recorder().IsPersistent());
    services.app().LogEvent("First");
    services.sdk().NewDesignEvent("Second");
    // Two events but one warning: the failure is reported once, not per event.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_THAT(w.log->Lines().front().text, HasSubstr((dir / AnalyticsRecorder::kFileName).string()));
    EXPECT_EQ(services.recorder().Pending().size(), 2u);
}

TEST_F(AnalyticsRecorderTest, AWriteThatFailsLaterWarnsOnceAndRecordingGoesOn) {
    // On Linux /dev/full opens normally but writes to it fail for lack of space, so the recorder
    // starts out persistent and loses that only on writing.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    auto recorder = AnalyticsRecorder::OpenFile("/dev/full");
    ASSERT_TRUE(recorder->IsPersistent());
    recorder->Record({"AppAnalytics", "app", {{"name", "First"}}});
    recorder->Record({"AppAnalytics", "app", {{"name", "Second"}}});
    EXPECT_FALSE(recorder->IsPersistent());
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(recorder->Take().size(), 2u);
}

class AnalyticsConsoleTest : public ::testing::Test {
  protected:
    // The buffer is cleared first, so the result is this line's output alone.
    std::string Run(const char* line) {
        out.str("");
        auto result = console.RunLine(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.error;
        return out.str();
    }

    // What the game's code reaches.
    AppAnalytics& App() { return w.world.Service<AppAnalytics>(); }
    // Looked up in the world on each call, so a test that installs other services reaches those.
    AnalyticsSdk& Typed() { return w.world.Service<AnalyticsSdk>(); }

    test::TestWorld w;
    test::TestAnalytics analytics{w.world};
    std::ostringstream out;
    Console console{w.world, out};
};

TEST_F(AnalyticsConsoleTest, EventsPrintsWhatIsNewAcrossBothServicesInOrder) {
    App().LogEvent("VN_Admob_iAd_Loaded_H_Ecpm");
    Typed().NewAdEvent(Sdk::AdAction::RewardReceived, Sdk::AdType::RewardedVideo, "Admob", "Get_500_Coins");
    Typed().NewProgressionEvent(Sdk::ProgressionStatus::Start, "challange", 3);
    App().LogEvent("Interstitial ad full screen content opened.");
    Typed().NewDesignEvent("Player_Enter_In_Second_City");
    Typed().NewErrorEvent(Sdk::ErrorSeverity::Error, "Exception at GetInBike broken");
    Typed().NewAdEvent(Sdk::AdAction::Show, Sdk::AdType::Interstitial, "Admob", "Admob_Interstitial");
    EXPECT_EQ(Run("events"),
              "event = app VN_Admob_iAd_Loaded_H_Ecpm\n"
              "event = ad RewardReceived RewardedVideo Admob Get_500_Coins\n"
              "event = progression Start challange 3\n"
              "event = app Interstitial ad full screen content opened.\n"
              "event = design Player_Enter_In_Second_City\n"
              "event = error Error Exception at GetInBike broken\n"
              "event = ad Show Interstitial Admob Admob_Interstitial\n");
    // The first `events` used up all seven, so the second has nothing to print.
    EXPECT_EQ(Run("events"), "");
    // Nothing printed leaves the line before for `expect`.
    EXPECT_EQ(console.lastLine(), "event = ad Show Interstitial Admob Admob_Interstitial");
    Typed().NewProgressionEvent(Sdk::ProgressionStatus::Fail, "missionmode", 12);
    EXPECT_EQ(Run("events"), "event = progression Fail missionmode 12\n");
    const auto bad = console.RunLine("events now");
    EXPECT_FALSE(bad.ok);
    EXPECT_THAT(bad.error, HasSubstr("takes 0 argument(s), got 1 (usage: events)"));
}

TEST_F(AnalyticsConsoleTest, CollectionSwitchDropsAppEventsOnlyWhileOff) {
    EXPECT_TRUE(analytics.app.collectionEnabled());
    // The switch belongs to the app service, so the typed event passes. What the app service is
    // sent while off is lost, not held back until it is on again.
    analytics.app.SetAnalyticsCollectionEnabled(false);
    App().LogEvent("Dropped");
    Typed().NewDesignEvent("Kept");
    analytics.app.SetAnalyticsCollectionEnabled(true);
    App().LogEvent("Recorded");
    EXPECT_THAT(analytics.Take(), ElementsAre("event = design Kept", "event = app Recorded"));

    App().SetUserProperty("sign_up_method", "Google");
    EXPECT_EQ(analytics.app.UserProperty("sign_up_method"), "Google");
    EXPECT_EQ(analytics.app.UserProperty("other"), std::nullopt);
    EXPECT_THAT(analytics.Take(), IsEmpty());
}

TEST_F(AnalyticsConsoleTest, ServicesInstalledForAWhilePutTheEarlierOnesBack) {
    EXPECT_FALSE(analytics.sdk.initialized());
    {
        // Inside this block `App()` and `Typed()` reach the inner pair; when it ends, the outer
        // pair is back in the world.
        test::TestAnalytics inner{w.world};
        App().LogEvent("Inner");
        Typed().Initialize();
        EXPECT_TRUE(inner.sdk.initialized());
        EXPECT_THAT(inner.Take(), ElementsAre("event = app Inner"));
    }
    App().LogEvent("Outer");
    EXPECT_FALSE(analytics.sdk.initialized());
    // "Inner" went to the inner recorder, so only "Outer" is pending here.
    EXPECT_EQ(Run("events"), "event = app Outer\n");
}

}  // namespace
}  // namespace cd
