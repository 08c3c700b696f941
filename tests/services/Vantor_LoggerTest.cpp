/*
 * Pins down the exact texts that the logging calls send to analytics and write to the log. A test
 * calls static functions of the logger classes, then drains two recordings: analytics.Take() for
 * the events and LogLines() for the log. Draining hands over only what came since the last drain,
 * so the order of calls and checks inside a test matters. The static flags Vantor_Admob::Logs and
 * servicesInitialized steer what gets through, and the fixture resets them around each test. The
 * last test reaches the same functions through console commands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/runtime/MemoryLogSink.h"
#include "services/Vantor_Admob.h"
#include "services/Vantor_AdmobEvents.h"
#include "services/Vantor_Logger.h"
#include "services/Vantor_Logging.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace Vantor_Mediation {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pairs a fresh world, log and analytics for each test with the two static flags, which belong to
// no world and would otherwise carry over from one test to the next.
class Vantor_LoggerTest : public ::testing::Test {
  protected:
    // Clears the flags before the test body too, so that a value left behind by another suite in
    // the same process cannot change a result.
    Vantor_LoggerTest() {
        Vantor_Admob::Logs = false;
        Vantor_Admob::servicesInitialized = false;
    }
    // Runs even when a failed ASSERT ends the test body early, so a flag set to true does not
    // reach the next test.
    ~Vantor_LoggerTest() override {
        Vantor_Admob::Logs = false;
        Vantor_Admob::servicesInitialized = false;
    }

    // The texts of the log lines written since the last call.
    std::vector<std::string> LogLines() {
        // Lines that a test leaves unread turn up in its next call. The level is dropped here; a
        // test that needs it reads w.log directly.
        std::vector<std::string> texts;
        for (const auto& line : w.log->Take()) texts.push_back(line.text);
        return texts;
    }

    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
};

// Written out by hand from the naming rules ("VN_Admob_" + format + "_" + action + "_" + tier +
// "_Ecpm", three tiers H, M, L per action), one row per value in order; nullptr: no event.
const char* const kEventNames[95] = {
    /*  0 */ "VN_AdmobInitializing",
    /*  1 */ "VN_AdmobInitialized",
    /*  2 */ "VN_Admob_iAd_LoadRequest_H_Ecpm",
    /*  3 */ "VN_Admob_iAd_LoadRequest_M_Ecpm",
    /*  4 */ "VN_Admob_iAd_LoadRequest_L_Ecpm",
    /*  5 */ "VN_Admob_iAd_ShowCall_H_Ecpm",
    /*  6 */ "VN_Admob_iAd_ShowCall_M_Ecpm",
    /*  7 */ "VN_Admob_iAd_ShowCall_L_Ecpm",
    /*  8 */ "VN_Admob_iAd_WillDisplay_H_Ecpm",
    /*  9 */ "VN_Admob_iAd_WillDisplay_M_Ecpm",
    /* 10 */ "VN_Admob_iAd_WillDisplay_L_Ecpm",
    /* 11 */ "VN_Admob_iAd_Displayed_H_Ecpm",
    /* 12 */ "VN_Admob_iAd_Displayed_M_Ecpm",
    /* 13 */ "VN_Admob_iAd_Displayed_L_Ecpm",
    /* 14 */ "VN_Admob_iAd_NoInventery_H_Ecpm",
    /* 15 */ "VN_Admob_iAd_NoInventery_M_Ecpm",
    /* 16 */ "VN_Admob_iAd_NoInventery_L_Ecpm",
    /* 17 */ "VN_Admob_iAd_Closed_H_Ecpm",
    /* 18 */ "VN_Admob_iAd_Closed_M_Ecpm",
    /* 19 */ "VN_Admob_iAd_Closed_L_Ecpm",
    /* 20 */ "VN_Admob_iAd_Loaded_H_Ecpm",
    /* 21 */ "VN_Admob_iAd_Loaded_M_Ecpm",
    /* 22 */ "VN_Admob_iAd_Loaded_L_Ecpm",
    /* 23 */ "VN_Admob_AB_LoadRequest_H_Ecpm",
    /* 24 */ "VN_Admob_AB_LoadRequest_M_Ecpm",
    /* 25 */ "VN_Admob_AB_LoadRequest_L_Ecpm",
    /* 26 */ "VN_Admob_AB_ShowCall_H_Ecpm",
    /* 27 */ "VN_Admob_AB_ShowCall_M_Ecpm",
    /* 28 */ "VN_Admob_AB_ShowCall_L_Ecpm",
    /* 29 */ "VN_Admob_AB_Loaded_H_Ecpm",
    /* 30 */ "VN_Admob_AB_Loaded_M_Ecpm",
    /* 31 */ "VN_Admob_AB_Loaded_L_Ecpm",
    /* 32 */ "VN_Admob_AB_Displayed_H_Ecpm",
    /* 33 */ "VN_Admob_AB_Displayed_M_Ecpm",
    /* 34 */ "VN_Admob_AB_Displayed_L_Ecpm",
    /* 35 */ "VN_Admob_AB_NoInventory_H_Ecpm",
    /* 36 */ "VN_Admob_AB_NoInventory_M_Ecpm",
    /* 37 */ "VN_Admob_AB_NoInventory_L_Ecpm",
    /* 38 */ "VN_Admob_MB_LoadRequest_H_Ecpm",
    /* 39 */ "VN_Admob_MB_LoadRequest_M_Ecpm",
    /* 40 */ "VN_Admob_MB_LoadRequest_L_Ecpm",
    /* 41 */ "VN_Admob_MB_ShowCall_H_Ecpm",
    /* 42 */ "VN_Admob_MB_ShowCall_M_Ecpm",
    /* 43 */ "VN_Admob_MB_ShowCall_L_Ecpm",
    /* 44 */ "VN_Admob_MB_Loaded_H_Ecpm",
    /* 45 */ "VN_Admob_MB_Loaded_M_Ecpm",
    /* 46 */ "VN_Admob_MB_Loaded_L_Ecpm",
    /* 47 */ "VN_Admob_MB_Displayed_H_Ecpm",
    /* 48 */ "VN_Admob_MB_Displayed_M_Ecpm",
    /* 49 */ "VN_Admob_MB_Displayed_L_Ecpm",
    /* 50 */ "VN_Admob_MB_NoInventory_H_Ecpm",
    /* 51 */ "VN_Admob_MB_NoInventory_M_Ecpm",
    /* 52 */ "VN_Admob_MB_NoInventory_L_Ecpm",
    /* 53 */ "VN_Admob_rAd_LoadRequest_H_Ecpm",
    /* 54 */ "VN_Admob_rAd_LoadRequest_M_Ecpm",
    /* 55 */ "VN_Admob_rAd_LoadRequest_L_Ecpm",
    /* 56 */ "VN_Admob_rAd_ShowCall_H_Ecpm",
    /* 57 */ "VN_Admob_rAd_ShowCall_M_Ecpm",
    /* 58 */ "VN_Admob_rAd_ShowCall_L_Ecpm",
    /* 59 */ "VN_Admob_rAd_WillDisplay_H_Ecpm",
    /* 60 */ "VN_Admob_rAd_WillDisplay_M_Ecpm",
    /* 61 */ "VN_Admob_rAd_WillDisplay_L_Ecpm",
    /* 62 */ "VN_Admob_rAd_Displayed_H_Ecpm",
    /* 63 */ "VN_Admob_rAd_Displayed_M_Ecpm",
    /* 64 */ "VN_Admob_rAd_Displayed_L_Ecpm",
    /* 65 */ "VN_Admob_rAd_NoInventery_H_Ecpm",
    /* 66 */ "VN_Admob_rAd_NoInventery_M_Ecpm",
    /* 67 */ "VN_Admob_rAd_NoInventery_L_Ecpm",
    /* 68 */ "VN_Admob_rAd_Closed_H_Ecpm",
    /* 69 */ "VN_Admob_rAd_Closed_M_Ecpm",
    /* 70 */ "VN_Admob_rAd_Closed_L_Ecpm",
    /* 71 */ "VN_Admob_rAd_Loaded_H_Ecpm",
    /* 72 */ "VN_Admob_rAd_Loaded_M_Ecpm",
    /* 73 */ "VN_Admob_rAd_Loaded_L_Ecpm",
    /* 74 */ nullptr,
    /* 75 */ nullptr,
    /* 76 */ nullptr,
    /* 77 */ "VN_Admob_riAd_LoadRequest_H_Ecpm",
    /* 78 */ "VN_Admob_riAd_LoadRequest_M_Ecpm",
    /* 79 */ "VN_Admob_riAd_LoadRequest_L_Ecpm",
    /* 80 */ "VN_Admob_riAd_ShowCall_H_Ecpm",
    /* 81 */ "VN_Admob_riAd_ShowCall_M_Ecpm",
    /* 82 */ "VN_Admob_riAd_ShowCall_L_Ecpm",
    /* 83 */ "VN_Admob_riAd_NoInventery_H_Ecpm",
    /* 84 */ "VN_Admob_riAd_NoInventery_M_Ecpm",
    /* 85 */ "VN_Admob_riAd_NoInventery_L_Ecpm",
    /* 86 */ "VN_Admob_riAd_Displayed_H_Ecpm",
    /* 87 */ "VN_Admob_riAd_Closed_H_Ecpm",
    /* 88 */ nullptr,
    /* 89 */ "VN_Admob_riAd_Displayed_M_Ecpm",
    /* 90 */ "VN_Admob_riAd_Closed_M_Ecpm",
    /* 91 */ nullptr,
    /* 92 */ "VN_Admob_riAd_Displayed_L_Ecpm",
    /* 93 */ "VN_Admob_riAd_Closed_L_Ecpm",
    /* 94 */ nullptr,
};

// The loop number is both the enum value and the table index. Value 20, for example, must give the
// event "event = app VN_Admob_iAd_Loaded_H_Ecpm" and the log line "VN_
// VN_Admob_iAd_Loaded_H_Ecpm". An enumerator whose number moves therefore meets another row's
// text.
TEST_F(Vantor_LoggerTest, EveryValueSendsItsEventNameWithALogLineOrNothingAtAll) {
    for (int value = 0; value < 95; ++value) {
        Vantor_Logger::VN_LogSender(static_cast<Vantor_AdmobEvents>(value));
        if (const char* name = kEventNames[value]) {
            // ElementsAre also fixes the count at one event and one line. Both recordings are
            // drained in each pass, so a leftover is not blamed on a later value, and the streamed
            // number tells which value failed, as the loop goes on after a failed EXPECT.
            EXPECT_THAT(analytics.Take(), ElementsAre(std::string("event = app ") + name)) << value;
            EXPECT_THAT(LogLines(), ElementsAre(std::string("VN_ ") + name)) << value;
        } else {
            // Values such as 74 must stay silent on both sides: a log line without an event would
            // fail too.
            EXPECT_THAT(analytics.Take(), IsEmpty()) << value;
            EXPECT_THAT(LogLines(), IsEmpty()) << value;
        }
    }
}

TEST_F(Vantor_LoggerTest, NumbersOutsideTheEnumerationDoNothing) {
    // -1 and 95 lie just outside the table's range of 0 to 94, and 1000 far beyond it. The cast
    // checks no range, so ignoring such numbers is up to VN_LogSender.
    for (int value : {-1, 95, 1000}) {
        Vantor_Logger::VN_LogSender(static_cast<Vantor_AdmobEvents>(value));
        EXPECT_THAT(analytics.Take(), IsEmpty()) << value;
        EXPECT_THAT(LogLines(), IsEmpty()) << value;
    }
}

TEST_F(Vantor_LoggerTest, LogsFlagSilencesTheLogLinesButNeverTheEvents) {
    // The flag is still false before the mediation manager exists: lines are written.
    Vantor_Logging::Log("RemoteConfig configured and ready!");
    const auto lines = w.log->Take();
    // An ASSERT, because lines[0] below may only be read when a line is there.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, cd::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "RemoteConfig configured and ready!");

    // True is the silencing value here, the reverse of what the flag's name suggests.
    Vantor_Admob::Logs = true;
    Vantor_Logging::Log("Fetching data...");
    Vantor_Logger::VN_LogEvent("Interstitial ad was clicked.");
    Vantor_Logger::VN_LogSender(Vantor_AdmobEvents::VN_Interstitial_Closed_High_Ecpm);
    Vantor_Logger::VN_MissionOrLevelStartedEventLog("challange", 2);
    EXPECT_THAT(LogLines(), IsEmpty());
    // Four calls give three events, in call order, because Vantor_Logging::Log only writes to the
    // log. VN_LogEvent passes its text on unchanged, while the level builder joins "challange" and
    // 2 into one name.
    EXPECT_THAT(analytics.Take(), ElementsAre("event = app Interstitial ad was clicked.",
                                              "event = app VN_Admob_iAd_Closed_H_Ecpm",
                                              "event = app VN_LevelStarted_challange_Level_2"));
}

TEST_F(Vantor_LoggerTest, LevelBuildersWriteTheirLogLineAndEventName) {
    // Log line and event name are spelled out separately since neither is simply the other with a
    // prefix: the line has a space after "VN_", and the fail row differs further on.
    const struct {
        // Plain function pointers work because the builders are static; a builder with other
        // parameters would not fit this table.
        void (*builder)(std::string_view, int);
        const char* logLine;
        const char* eventName;
    } cases[] = {
        {&Vantor_Logger::VN_MissionOrLevelStartedEventLog, "VN_ LevelStarted_challange_Level_3",
         "VN_LevelStarted_challange_Level_3"},
        // Only the fail line says "_Level_Number_"; its event name does not.
        {&Vantor_Logger::VN_MissionOrLevelFailEventLog, "VN_ LevelFail_challange_Level_Number_3",
         "VN_LevelFail_challange_Level_3"},
        {&Vantor_Logger::VN_MissionOrLevelCompletedEventLog, "VN_ LevelComplete_challange_Level_3",
         "VN_LevelComplete_challange_Level_3"},
    };
    for (const auto& row : cases) {
        row.builder("challange", 3);
        EXPECT_THAT(LogLines(), ElementsAre(row.logLine));
        EXPECT_THAT(analytics.Take(), ElementsAre(std::string("event = app ") + row.eventName));
    }
    // A negative level is neither refused nor clamped: -12 appears with its sign after "_Level_".
    Vantor_Logger::VN_MissionOrLevelFailEventLog("missionmode", -12);
    EXPECT_THAT(analytics.Take(), ElementsAre("event = app VN_LevelFail_missionmode_Level_-12"));
}

TEST_F(Vantor_LoggerTest, AdmobEventRecordsOnlyOnceTheServicesWereStartedAndNeverLogs) {
    // Below the memory threshold the services are never started: Event records nothing, while
    // VN_LogEvent still records its event.
    Vantor_Admob::Event("Get_Car_By_Mobile");
    // Sent while servicesInitialized is still false. The single element expected next shows both
    // that this event got through and that the Event call before it left none.
    Vantor_Logger::VN_LogEvent("VN_AdmobInitializing");
    EXPECT_THAT(analytics.Take(), ElementsAre("event = app VN_AdmobInitializing"));

    Vantor_Admob::servicesInitialized = true;
    // Drops whatever the calls above wrote, so that the empty log at the end speaks for the second
    // Event call alone.
    w.log->Clear();
    Vantor_Admob::Event("Get_Car_By_Mobile");
    EXPECT_THAT(analytics.Take(), ElementsAre("event = app Get_Car_By_Mobile"));
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(Vantor_LoggerTest, ConsoleCallsTakeTheEnumByNumberOrName) {
    std::ostringstream out;
    cd::Console console(w.world, out);
    // The order counts: servicesInitialized has to be set before Vantor_Admob.Event is called, or
    // that event would be missing, and "events" comes last to print what was recorded.
    // RewardedAdReward_H_ECPM is a valid name that yields no event, so its command succeeds and
    // adds nothing to the output. The quotes keep "free roam" together as one argument.
    for (const char* line : {
             "call Vantor_Logger.VN_LogSender 20",
             "call Vantor_Logger.VN_LogSender VN_RewardedInterstitialAdClosed_M_ECPM",
             "call Vantor_Logger.VN_LogSender RewardedAdReward_H_ECPM",
             "call Vantor_Logger.VN_MissionOrLevelCompletedEventLog \"free roam\" 4",
             "set Vantor_Admob.servicesInitialized true",
             "call Vantor_Admob.Event Player_Enter_In_Second_City",
             "call Vantor_Logging.Log \"Fetching data...\"",
             "events",
         }) {
        auto result = console.RunLine(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.error;
    }
    // The whole text is compared, so extra output from any command would fail, as would a changed
    // order. The logged text goes to the sink and is checked apart.
    EXPECT_EQ(out.str(),
              "event = app VN_Admob_iAd_Loaded_H_Ecpm\n"
              "event = app VN_Admob_riAd_Closed_M_Ecpm\n"
              "event = app VN_LevelComplete_free roam_Level_4\n"
              "event = app Player_Enter_In_Second_City\n");
    EXPECT_TRUE(w.log->Contains("Fetching data..."));
    const auto bad = console.RunLine("call Vantor_Logger.VN_LogSender VN_Nothing");
    // An unknown enumerator name must fail the command and quote the word back, not fall back to
    // some value.
    EXPECT_FALSE(bad.ok);
    EXPECT_THAT(bad.error, ::testing::HasSubstr("got 'VN_Nothing'"));
}

}  // namespace
}  // namespace Vantor_Mediation
