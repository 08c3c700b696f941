/*
 * Checks how the ad manager gates, loads, shows and replaces each ad format against a simulated ad
 * service, remote configuration and clock. A test builds an AdsTestScene from Options, often calls
 * Events or LogLines once to discard start-up output, calls the manager, advances time or frames,
 * and then reads statuses, held ads and reported lines. Statuses, backup flags and the reward
 * callback are static, so a test that reuses one scene for several cases must reset them itself.
 * The gates are covered by one table run against each operation; the other tests follow single
 * formats through loading, failure, hand-over, reward, expiry and remote settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/mobile/RemoteConfig.h"
#include "platform/mobile/SimulatedBannerView.h"
#include "platform/runtime/Time.h"
#include "services/AdsTestScene.h"

namespace Vantor_Mediation::test {
namespace {

using ::testing::ElementsAre;
using Status = AdsLoadingStatus;
using Options = AdsTestScene::Options;

// --- the memory gate --------------------------------------------------------------------------

TEST(Vantor_AdmobMemory, AtOrBelowTheThresholdNothingStartsAndShowsReturnAtOnce) {
    struct Case {
        int memoryMb;
        bool starts;
    };
    // The threshold is 1536 MB and belongs to the blocked side: 1536 must not start, 1537 must.
    for (const Case& c : {Case{1024, false}, Case{1536, false}, Case{1537, true}}) {
        SCOPED_TRACE(c.memoryMb);
        Options options;
        options.memoryMb = c.memoryMb;
        AdsTestScene s(options);
        // Reading the events also empties the list, so the check for no events further down sees
        // only what the calls in between reported.
        const auto events = s.Events();
        EXPECT_EQ(AdsTestScene::Has(events, AdsTestScene::App("VN_AdmobInitializing")), c.starts);
        EXPECT_EQ(Vantor_Admob::servicesInitialized, c.starts);
        EXPECT_EQ(s.admob->isAdmobInitialized, c.starts);
        // The rest applies to blocked devices only; on a started service these same calls would go
        // through.
        if (c.starts) continue;
        // Takes the frequency cap out of play, so the overlay staying away can only be the memory
        // gate's doing.
        s.admob->AdFrequency = 0;
        s.admob->showInterstitialAD();
        s.admob->showRewardVideo([] {});
        s.admob->showRewardInt([] {});
        s.admob->showBigBannerAD(cd::AdPosition::Center);
        EXPECT_FALSE(s.adWindow->activeSelf());
        // Plain analytics events are held back by the same gate, not just ad calls.
        Vantor_Admob::Event("Get_Car_By_Mobile");
        // Longer than the overlay and a load take, so work that was merely postponed would show up
        // too.
        s.w.Seconds(3.0);
        EXPECT_TRUE(s.Events().empty());
        EXPECT_EQ(s.services.toast().count(), 0);
    }
}

// --- the gates of every operation --------------------------------------------------------------

enum class Gate { Memory, Removed, Initialized, Server, Reachable };

// One operation with the evidence that it ran and the conditions that may stop it. The list has to
// be exact: a missing gate and a superfluous one both fail the test.
struct GateRow {
    const char* operation;
    std::function<void(Vantor_Admob&)> call;
    // What the call leaves behind once it passed its gates: an analytics line or a log text.
    std::string probe;
    // A gate left out here is a claim as well: with it closed, the operation must still leave its
    // probe.
    std::set<Gate> gates;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of GateRow;
// otherwise a failing case would be printed as raw bytes.
void PrintTo(const GateRow& row, std::ostream* out) {
    *out << row.operation;
}

// Closes or reopens a single condition, so that a caller can undo exactly what it did. The open
// values match a device with enough memory, ads not removed, the service up and a network present.
void Close(AdsTestScene& s, Gate gate, bool closed) {
    switch (gate) {
        case Gate::Memory:
            // Memory equal to TargetRam already counts as too little; 4096 is well above it.
            s.admob->SysRam = closed ? s.admob->TargetRam : 4096;
            break;
        case Gate::Removed:
            PreferenceManager::SetAdsStatus(closed ? 1 : 0);
            break;
        case Gate::Initialized:
            s.admob->isAdmobInitialized = !closed;
            break;
        case Gate::Server:
            s.admob->ServerAds = !closed;
            break;
        case Gate::Reachable:
            s.w.device().SetInternetReachability(closed
                                                     ? cd::NetworkReachability::NotReachable
                                                     : cd::NetworkReachability::ReachableViaLocalAreaNetwork);
            break;
    }
}

// Two probe words name a visible effect, the overlay or a toast; any other text is searched for in
// the events and the log.
bool Passed(AdsTestScene& s, const GateRow& row) {
    if (row.probe == "AdWindow") return s.adWindow->activeSelf();
    if (row.probe == "toast") return s.services.toast().count() > 0;
    // Both lists are fetched before the comparison, so both are emptied even when the first
    // already holds the probe.
    const auto events = s.Events();
    const auto lines = s.LogLines();
    return AdsTestScene::Has(events, row.probe) || AdsTestScene::Has(lines, row.probe);
}

// The table is built on first use and lives until the program ends, so the returned reference
// stays valid. Rows differ on purpose: loading an interstitial ignores the server switch, the two
// rewarded shows answer to memory alone, and the banner loads have no memory gate.
const std::vector<GateRow>& GateRows() {
    using G = Gate;
    static const std::vector<GateRow> rows = {
        {"loadInterstitialAD",
         [](Vantor_Admob& m) { m.loadInterstitialAD(); },
         AdsTestScene::App("VN_Admob_iAd_LoadRequest_H_Ecpm"),
         {G::Memory, G::Removed, G::Initialized, G::Reachable}},
        {"showInterstitialAD",
         [](Vantor_Admob& m) { m.showInterstitialAD(); },
         "AdWindow",
         {G::Memory, G::Removed, G::Initialized, G::Server}},
        {"loadRewardVideoAD",
         [](Vantor_Admob& m) { m.loadRewardVideoAD(); },
         AdsTestScene::App("VN_Admob_rAd_LoadRequest_H_Ecpm"),
         {G::Initialized, G::Reachable}},
        {"showRewardVideo",
         [](Vantor_Admob& m) { m.showRewardVideo([] {}); },
         AdsTestScene::App("VN_Admob_rAd_ShowCall_H_Ecpm"),
         {G::Memory}},
        {"loadRewardInt",
         [](Vantor_Admob& m) { m.loadRewardInt(); },
         AdsTestScene::App("VN_Admob_riAd_LoadRequest_H_Ecpm"),
         {G::Initialized, G::Reachable}},
        {"showRewardInt",
         [](Vantor_Admob& m) { m.showRewardInt([] {}); },
         AdsTestScene::App("VN_Admob_riAd_ShowCall_H_Ecpm"),
         {G::Memory}},
        {"showRewardednterstitialAD",
         [](Vantor_Admob& m) { m.showRewardednterstitialAD([] {}); },
         "toast",
         {G::Removed, G::Initialized, G::Server}},
        {"loadBanner1",
         [](Vantor_Admob& m) { m.loadBanner1(); },
         "FirstSmallBanner_M_Ecpm",
         {G::Removed, G::Reachable}},
        {"loadBanner2",
         [](Vantor_Admob& m) { m.loadBanner2(); },
         "SecondSmallBanner_M_Ecpm",
         {G::Removed, G::Reachable}},
        {"showBanner1",
         [](Vantor_Admob& m) { m.showBanner1(); },
         "GR >> FirstBanner_Medium_Ecpm_Show",
         {G::Memory, G::Removed, G::Initialized, G::Server}},
        {"showBanner2",
         [](Vantor_Admob& m) { m.showBanner2(); },
         "SecondBanner_Medium__Ecpm_Show",
         {G::Memory, G::Removed, G::Initialized, G::Server}},
        {"showBigBannerAD",
         [](Vantor_Admob& m) { m.showBigBannerAD(cd::AdPosition::Center); },
         AdsTestScene::App("VN_Admob_MB_ShowCall_M_Ecpm"),
         {G::Memory, G::Removed, G::Initialized, G::Server}},
        {"loadBigBannerAD",
         [](Vantor_Admob& m) { m.loadBigBannerAD(); },
         AdsTestScene::App("VN_Admob_MB_LoadRequest_M_Ecpm"),
         {G::Removed, G::Reachable}},
    };
    return rows;
}

// Holds no state of its own. Each table row becomes a separate test, so a failure names the
// operation, and the body builds a new scene for it.
class Vantor_AdmobGates : public ::testing::TestWithParam<GateRow> {};

// With no fill nothing is ever held, so every call that passes its gates leaves its probe, and
// the state it leaves behind settles back before the next case.
TEST_P(Vantor_AdmobGates, EachGateStopsExactlyTheOperationsItGuards) {
    const GateRow& row = GetParam();
    Options options;
    options.fill = 0.0;
    options.frequency = "0";
    AdsTestScene s(options);
    // The first case closes nothing and so proves that the probe can appear at all; without it, a
    // call that never worked would pass as blocked.
    const std::vector<std::pair<const char*, std::optional<Gate>>> cases = {
        {"all open", std::nullopt},         {"memory", Gate::Memory}, {"removed", Gate::Removed},
        {"initialized", Gate::Initialized}, {"server", Gate::Server}, {"reachable", Gate::Reachable},
    };
    for (const auto& [name, gate] : cases) {
        SCOPED_TRACE(name);
        // Drops what the wait at the end of the previous round produced, or an old line could be
        // taken for this round's probe.
        s.Events();
        s.LogLines();
        // A new toast starts at a count of zero, which is what Passed compares against.
        s.services.toast() = cd::SimulatedToast();
        if (gate) Close(s, *gate, true);
        row.call(*s.admob);
        // For loadBanner1 with memory closed, the row lists only Removed and Reachable, so this is
        // false and the probe is expected. With Removed closed it is true and the probe must be
        // absent.
        const bool blocked = gate && row.gates.count(*gate);
        EXPECT_EQ(Passed(s, row), !blocked);
        // Reopened before time moves on, so that whatever the call left pending finishes under
        // normal conditions.
        if (gate) Close(s, *gate, false);
        // Outlasts the 1.5 s overlay; were it still up, the next round would see AdWindow active
        // and count a blocked call as passed.
        s.w.Seconds(2.0);
    }
}

// The operation becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Operations, Vantor_AdmobGates, ::testing::ValuesIn(GateRows()),
                         [](const auto& info) { return std::string(info.param.operation); });

// --- the interstitial: frequency cap, overlay, state transitions -------------------------------

TEST(Vantor_AdmobInterstitial, FrequencyCapCountsScaledTimeAndRestartsAfterEveryAttempt) {
    Options options;
    options.fill = 0.0;  // nothing to show: the overlay still comes and the interval restarts
    AdsTestScene s(options);
    // The timings below are worked out from this default of 20 s.
    ASSERT_EQ(s.admob->AdFrequency, 20.0f);

    s.admob->showInterstitialAD();  // 3 s after start: within the first interval
    EXPECT_FALSE(s.adWindow->activeSelf());
    // Together with the 3 s of start-up this makes 20.5 s, just beyond the interval.
    s.w.Seconds(17.5);
    s.admob->showInterstitialAD();
    EXPECT_TRUE(s.adWindow->activeSelf());
    // Brackets the overlay's 1.5 s: still up after 1.45 s, gone after 1.55 s.
    s.w.Seconds(1.45);
    EXPECT_TRUE(s.adWindow->activeSelf());
    s.w.Seconds(0.1);
    EXPECT_FALSE(s.adWindow->activeSelf());
    // The counter restarted when the overlay ended, about 0.05 s ago. Had it restarted at the
    // call, it would stand near 1.55.
    EXPECT_LT(s.admob->CurrentTime, 0.1f);

    s.admob->showInterstitialAD();
    EXPECT_FALSE(s.adWindow->activeSelf());
    // With the scale at zero, 30 s of simulated time add nothing to the interval, so a paused game
    // does not earn the next ad.
    cd::Time::SetTimeScale(0.0f);
    s.w.Seconds(30.0);
    s.admob->showInterstitialAD();
    EXPECT_FALSE(s.adWindow->activeSelf()) << "scaled time stood still";
    cd::Time::SetTimeScale(1.0f);
    // The counter kept its small remainder from before the pause, so 20 s more carry it just past
    // the interval.
    s.w.Seconds(20.0);
    s.admob->showInterstitialAD();
    EXPECT_TRUE(s.adWindow->activeSelf());
}

TEST(Vantor_AdmobInterstitial, WithNoIntervalEveryCallShowsTheOverlay) {
    Options options;
    options.frequency = "0";
    options.fill = 0.0;
    AdsTestScene s(options);
    // Each round waits only for its own overlay to go, so the second and third calls come right
    // after the previous attempt and would be refused by any remaining interval.
    for (int i = 0; i < 3; ++i) {
        s.admob->showInterstitialAD();
        EXPECT_TRUE(s.adWindow->activeSelf());
        s.w.Seconds(1.6);
        EXPECT_FALSE(s.adWindow->activeSelf());
    }
}

TEST(Vantor_AdmobInterstitial, LoadShowAndCloseWalkTheStatesAndReportEachStep) {
    Options options;
    options.frequency = "0";
    AdsTestScene s(options);
    s.Events();
    s.admob->loadInterstitialAD();
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::Loading);
    // The list of held ads gains its entry with the request, before the ad has arrived.
    EXPECT_EQ(Vantor_Admob::Int_Backup.size(), 1u);
    s.w.Seconds(1.0);
    // Availability and status are separate: the ad can be shown from here on although the status
    // still says Loading.
    EXPECT_TRUE(s.admob->checkInterstitialAD());
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::Loading) << "Loaded comes with the impression";
    s.admob->loadInterstitialAD();  // one is held: no second request
    EXPECT_EQ(Vantor_Admob::Int_Backup.size(), 1u);

    s.admob->showInterstitialAD();
    // 1.5 s of overlay, then the ad itself; the frames after it run the steps that were queued by
    // its callbacks.
    s.w.Seconds(1.6);
    s.w.Frames(3);
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::NotLoaded);
    // Closing drops the ad from the list as well as resetting the status; an entry left behind
    // would make the next load decline.
    EXPECT_FALSE(s.admob->checkInterstitialAD());
    EXPECT_TRUE(Vantor_Admob::Int_Backup.empty());
    // An exact match in order, so an extra, missing or swapped report fails. The full-screen lines
    // come straight from the ad's callbacks, while the Displayed, Loaded and Closed ones wait for
    // a frame.
    EXPECT_THAT(
        s.Events(),
        ElementsAre(
            AdsTestScene::App("VN_Admob_iAd_LoadRequest_H_Ecpm"),
            AdsTestScene::App("Interstitial ad loaded with response : simulated interstitial ad #10 for unit "
                              "'live/interstitial'"),
            AdsTestScene::App("VN_Admob_iAd_WillDisplay_H_Ecpm"),
            "event = ad Show Interstitial Admob Admob_Interstitial",
            AdsTestScene::App("Interstitial ad full screen content opened."),
            AdsTestScene::App("Interstitial ad recorded an impression."),
            AdsTestScene::App("Interstitial ad paid 1000 USD."),
            // No frame runs while the ad is up: it closes before the open's steps.
            AdsTestScene::App("Interstitial ad full screen content closed."),
            AdsTestScene::App("VN_Admob_iAd_Displayed_H_Ecpm"),
            AdsTestScene::App("VN_Admob_iAd_Loaded_H_Ecpm"),
            AdsTestScene::App("VN_Admob_iAd_Closed_H_Ecpm")));

    s.admob->loadInterstitialAD();  // the closed ad was destroyed, so the next one may come
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::Loading);
}

TEST(Vantor_AdmobInterstitial, LoadFailureGoesToNoInventoryAndTheNextCallRetries) {
    Options options;
    options.fill = 0.0;
    AdsTestScene s(options);
    s.Events();
    s.admob->loadInterstitialAD();
    s.w.Seconds(1.0);
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::NoInventory);
    EXPECT_THAT(s.Events(), ElementsAre(AdsTestScene::App("VN_Admob_iAd_LoadRequest_H_Ecpm"),
                                        AdsTestScene::App("Interstitial ad failed to load an ad with error : "
                                                          "No fill. (code 3)")));
    // The fill is still zero, so this checks only that NoInventory does not keep a new request
    // from going out.
    s.admob->loadInterstitialAD();
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::Loading);
}

// --- backup hand-over --------------------------------------------------------------------------

TEST(Vantor_AdmobBackup, AFailedOpenDisablesThePrimaryFormatUntilTheBackupGivesItBack) {
    Options options;
    options.frequency = "0";
    AdsTestScene s(options);
    // Gives the hand-over somewhere to go. The next test leaves BackupId as the scene set it and
    // expects the opposite outcome.
    s.admob->ADMOB_ID.BackupId = "backup-network";
    // Loading still works with this setting; the failure comes when the ad is opened.
    s.services.ads().settings()[cd::AdFormat::Interstitial].failShow = true;
    s.services.ads().settings()[cd::AdFormat::Rewarded].failShow = true;
    // Only the interstitial has to be requested; a rewarded video is already held after start-up.
    s.admob->loadInterstitialAD();
    s.w.Seconds(1.0);
    s.Events();

    s.admob->showInterstitialAD();
    s.admob->showRewardVideo([] {});
    s.w.Seconds(2.0);
    // The flags move as a pair: the primary format goes off and its backup on. Both formats are
    // checked because each has its own pair.
    EXPECT_FALSE(Vantor_Admob::Interstitial_HighEcpm);
    EXPECT_TRUE(Vantor_Admob::BackupAds);
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::NoInventory);
    EXPECT_FALSE(Vantor_Admob::RewardVideo_High_Ecpm);
    EXPECT_TRUE(Vantor_Admob::BackupRewarded);
    EXPECT_EQ(VN_AdsCall::rewardADs_Status, Status::NoInventory);
    const auto events = s.Events();
    EXPECT_TRUE(AdsTestScene::Has(events, AdsTestScene::App("VN_Admob_iAd_NoInventery_H_Ecpm")));
    EXPECT_TRUE(AdsTestScene::Has(events, AdsTestScene::App("VN_Admob_rAd_NoInventery_H_Ecpm")));
    // The pending requests ran and declined: no new load went out.
    EXPECT_FALSE(AdsTestScene::Has(events, AdsTestScene::App("VN_Admob_iAd_LoadRequest_H_Ecpm")));
    EXPECT_FALSE(AdsTestScene::Has(events, AdsTestScene::App("VN_Admob_rAd_LoadRequest_H_Ecpm")));

    // While the backup owns the formats, the primary calls stop before reporting anything, even
    // the ShowCall line that showRewardVideo otherwise sends first.
    s.admob->loadInterstitialAD();
    s.admob->loadRewardVideoAD();
    s.admob->showRewardVideo([] {});
    EXPECT_TRUE(s.Events().empty());

    // The ad that failed to open is still held; once the backup gives the format back it is offered.
    s.admob->OnBackupAdShowComplete(s.admob->ADMOB_ID.Backup_Interstitial_ID);
    // Lets the next opening succeed. No load is made in between, so the WillDisplay line must come
    // from the ad that was already held.
    s.services.ads().settings()[cd::AdFormat::Interstitial].failShow = false;
    s.admob->showInterstitialAD();
    s.w.Seconds(1.6);
    EXPECT_TRUE(AdsTestScene::Has(s.Events(), AdsTestScene::App("VN_Admob_iAd_WillDisplay_H_Ecpm")));
}

// With nothing to hand the format to, a failed open must not cost the player every later ad of it.
TEST(Vantor_AdmobBackup, WithoutABackupNetworkAFailedOpenLeavesThePrimaryFormatWorking) {
    // The two flags are references to the manager's statics, so the checks after the loop read
    // their values at that moment and not copies from when the table was built.
    struct Case {
        cd::AdFormat format;
        const bool& primary;
        const bool& backup;
        // The second argument counts rewards; the interstitial has none to give and ignores it.
        std::function<void(Vantor_Admob&, int&)> show;
    };
    const std::vector<Case> cases = {
        {cd::AdFormat::Interstitial, Vantor_Admob::Interstitial_HighEcpm, Vantor_Admob::BackupAds,
         [](Vantor_Admob& m, int&) { m.showInterstitialAD(); }},
        {cd::AdFormat::Rewarded, Vantor_Admob::RewardVideo_High_Ecpm, Vantor_Admob::BackupRewarded,
         [](Vantor_Admob& m, int& paid) { m.showRewardVideo([&paid] { ++paid; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cd::AdFormatName(c.format));
        Options options;
        options.frequency = "0";
        AdsTestScene s(options);
        // Needed for the interstitial case, which has no ad after start-up; the rewarded video is
        // requested by the start itself.
        s.admob->loadInterstitialAD();
        s.w.Seconds(1.0);
        int paid = 0;
        int displayed = 0;
        for (int tap = 0; tap < 3; ++tap) {
            // Only the first tap fails to open. Taps two and three must then work, which gives two
            // displays, and two rewards for the video.
            s.services.ads().settings()[c.format].failShow = tap == 0;
            c.show(*s.admob, paid);
            s.w.Seconds(2.0);
            s.w.Frames(2);                  // the steps after a close or a failed open
            s.admob->loadInterstitialAD();  // as the game's callers do after a show
            s.w.Seconds(1.0);
            // Reading the events empties them, so a display is counted in the round it happened
            // and not again in the next.
            for (const auto& line : s.Events())
                if (line == AdsTestScene::App("VN_Admob_iAd_Displayed_H_Ecpm") ||
                    line == AdsTestScene::App("VN_Admob_rAd_Displayed_H_Ecpm"))
                    ++displayed;
        }
        // The format never left the primary side, the reverse of what the test with a backup
        // expects.
        EXPECT_TRUE(c.primary);
        EXPECT_FALSE(c.backup);
        EXPECT_EQ(displayed, 2) << "the two taps after the failed one";
        EXPECT_EQ(paid, c.format == cd::AdFormat::Rewarded ? 2 : 0);
    }
}

TEST(Vantor_AdmobBackup, CallbacksMoveTheFlagsAsTabled) {
    // One callback with the state expected after it. The loop sets the flags to the opposite
    // first, so each row proves a change and not a value that was there all along.
    struct Row {
        const char* name;
        std::function<void(Vantor_Admob&, const std::string&)> callback;
        bool interstitial;  // else the rewarded placement
        // For a completed rewarded ad this is Loading, the value seeded before the call, which
        // means the callback left it untouched.
        Status status;
        bool primary;
        bool rewardPaid;
    };
    // These wrappers give callbacks with different parameters one signature; the error text "x" is
    // only passed along.
    auto loaded = [](Vantor_Admob& m, const std::string& u) { m.OnBackupAdLoaded(u); };
    auto failedToLoad = [](Vantor_Admob& m, const std::string& u) { m.OnBackupAdFailedToLoad(u, "x"); };
    auto showFailure = [](Vantor_Admob& m, const std::string& u) { m.OnBackupAdShowFailure(u, "x"); };
    auto complete = [](Vantor_Admob& m, const std::string& u) { m.OnBackupAdShowComplete(u); };
    const std::vector<Row> rows = {
        {"loaded, interstitial", loaded, true, Status::Loaded, false, false},
        {"failed to load, interstitial", failedToLoad, true, Status::Loaded, false, false},
        {"show failure, interstitial", showFailure, true, Status::Loaded, true, false},
        {"complete, interstitial", complete, true, Status::NotLoaded, true, false},
        {"loaded, rewarded", loaded, false, Status::Loaded, false, false},
        {"failed to load, rewarded", failedToLoad, false, Status::Loaded, false, false},
        {"show failure, rewarded", showFailure, false, Status::Loaded, true, false},
        {"complete, rewarded", complete, false, Status::Loading, true, true},
    };
    // Built without the start sequence, so no load or configuration step moves the statuses while
    // the rows run.
    AdsTestScene s(Options{.start = false});
    s.root->SetActive(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one scene, and the flags are static, so each row has to begin from known
        // values.
        AdsTestScene::ResetStatics();
        VN_AdsCall::rewardADs_Status = Status::Loading;  // "complete" leaves the rewarded state alone
        VN_AdsCall::interstitial_Status = Status::Loading;
        // For "loaded, interstitial" the expected primary is false, so the primary flags start
        // true and the backup flags false; the callback has to flip both for its placement.
        Vantor_Admob::Interstitial_HighEcpm = Vantor_Admob::RewardVideo_High_Ecpm = !row.primary;
        Vantor_Admob::BackupAds = Vantor_Admob::BackupRewarded = row.primary;
        int paid = 0;
        // Refers to this row's own counter, so it has to be set again on each turn, after the
        // reset.
        Vantor_Admob::NotifyReward = [&paid] { ++paid; };
        const auto& ids = s.admob->ADMOB_ID;
        // The unit id alone tells the callback which placement it is for.
        row.callback(*s.admob, row.interstitial ? ids.Backup_Interstitial_ID : ids.Backup_RewardedVideo);
        EXPECT_EQ(row.interstitial ? VN_AdsCall::interstitial_Status : VN_AdsCall::rewardADs_Status,
                  row.status);
        EXPECT_EQ(
            row.interstitial ? Vantor_Admob::Interstitial_HighEcpm : Vantor_Admob::RewardVideo_High_Ecpm,
            row.primary);
        // Primary and backup must end up opposite: exactly one of them serves the placement.
        EXPECT_EQ(row.interstitial ? Vantor_Admob::BackupAds : Vantor_Admob::BackupRewarded, !row.primary);
        EXPECT_EQ(paid, row.rewardPaid ? 1 : 0);
        // The other placement is untouched.
        EXPECT_EQ(row.interstitial ? VN_AdsCall::rewardADs_Status : VN_AdsCall::interstitial_Status,
                  Status::Loading);
    }
    // Start, click and an unknown unit change nothing.
    AdsTestScene::ResetStatics();
    s.admob->OnBackupAdShowStart(s.admob->ADMOB_ID.Backup_Interstitial_ID);
    s.admob->OnBackupAdShowClick(s.admob->ADMOB_ID.Backup_RewardedVideo);
    s.admob->OnBackupAdLoaded("someone else's unit");
    // After the reset both primary flags are true and the status is NotLoaded, so these are the
    // untouched starting values.
    EXPECT_TRUE(Vantor_Admob::Interstitial_HighEcpm);
    EXPECT_TRUE(Vantor_Admob::RewardVideo_High_Ecpm);
    EXPECT_EQ(VN_AdsCall::interstitial_Status, Status::NotLoaded);
}

// --- rewarded formats --------------------------------------------------------------------------

TEST(Vantor_AdmobRewarded, TheVideoPaysWhenItOpensEvenIfClosedEarlyAndThenReloads) {
    AdsTestScene s;
    // Start-up has already loaded the video, which is why no load call precedes the show.
    ASSERT_TRUE(s.admob->checkRewardAD());
    EXPECT_EQ(VN_AdsCall::rewardADs_Status, Status::Loading);
    s.Events();
    int paid = 0;
    // Keeps the ad up until Close is called, so the reward can be checked while the video is still
    // on screen.
    s.services.ads().settings().closeByItself = false;
    s.admob->showRewardVideo([&paid] { ++paid; });
    s.w.Frames(3);
    // Paid with the ad still open: the reward hangs on the opening, not on watching to the end.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(VN_AdsCall::rewardADs_Status, Status::Loaded) << "the impression's step ran after the open's";
    // Closes without the service granting its own reward. The count staying at 1 shows that the
    // close neither adds a payment nor takes one back.
    ASSERT_TRUE(s.services.ads().Close(/*skipReward=*/true));
    s.w.Seconds(2.0);
    EXPECT_EQ(paid, 1);
    const auto events = s.Events();
    // Only the beginning has a fixed order worth checking; the close and the reload are looked up
    // separately below.
    EXPECT_THAT(std::vector<std::string>(events.begin(), events.begin() + 3),
                ElementsAre(AdsTestScene::App("VN_Admob_rAd_ShowCall_H_Ecpm"),
                            AdsTestScene::App("VN_Admob_rAd_WillDisplay_H_Ecpm"),
                            AdsTestScene::App("VN_Admob_rAd_Displayed_H_Ecpm")));
    EXPECT_TRUE(AdsTestScene::Has(events, AdsTestScene::App("VN_Admob_rAd_Closed_H_Ecpm")));
    EXPECT_TRUE(AdsTestScene::Has(events, AdsTestScene::App("VN_Admob_rAd_LoadRequest_H_Ecpm")));
    // The two seconds after the close were enough for the new request to be filled, without any
    // load call from the test.
    EXPECT_TRUE(s.admob->checkRewardAD()) << "reloaded after the close";
}

// The counterpart of the rewarded video: opening pays nothing, and the reward arrives in the
// frames after the dismissal.
TEST(Vantor_AdmobRewarded, TheRewardedInterstitialPaysWhenDismissed) {
    AdsTestScene s;
    ASSERT_TRUE(s.admob->checkRewardIntAD());
    s.services.ads().settings().closeByItself = false;
    int paid = 0;
    s.admob->showRewardInt([&paid] { ++paid; });
    s.w.Frames(3);
    EXPECT_EQ(paid, 0);
    // The status falls back as soon as the ad is open, and the close then moves it to Loading
    // through the automatic request.
    EXPECT_EQ(VN_AdsCall::rewardInterstitial_Status, Status::NotLoaded);
    ASSERT_TRUE(s.services.ads().Close());
    s.w.Frames(3);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(VN_AdsCall::rewardInterstitial_Status, Status::Loading) << "the next one was asked for";
    EXPECT_TRUE(AdsTestScene::Has(s.Events(), "event = ad Show RewardedVideo Admob Admob_RewardInter"));
}

// The two entry points answer with different texts, and the spaces in them are part of the
// comparison.
TEST(Vantor_AdmobRewarded, NothingHeldGivesTheToastAndNoReward) {
    Options options;
    options.fill = 0.0;
    AdsTestScene s(options);
    int paid = 0;
    s.admob->showRewardVideo([&paid] { ++paid; });
    EXPECT_EQ(s.services.toast().lastToast(), " No Video Ads Available");
    s.admob->showRewardednterstitialAD([&paid] { ++paid; });
    EXPECT_EQ(s.services.toast().lastToast(), " Ad Not Available ");
    // A reward queued for a later frame would be caught here; checking right after the calls would
    // miss it.
    s.w.Seconds(1.0);
    EXPECT_EQ(paid, 0);
}

// A failed load must not leave the format at Loading for the rest of the run.
TEST(Vantor_AdmobRewarded, ALoadFailureAllowsALaterRetry) {
    Options options;
    options.fill = 0.0;
    AdsTestScene s(options);
    // The loads made during start-up have already failed, and the status is back at a value from
    // which a load may start.
    EXPECT_EQ(VN_AdsCall::rewardADs_Status, Status::NotLoaded);
    EXPECT_EQ(VN_AdsCall::rewardInterstitial_Status, Status::NotLoaded);
    // Later requests now succeed, so the retry can be told apart from the failures before it.
    s.services.ads().settings()[cd::AdFormat::Rewarded].fillRate = 1.0;
    s.services.ads().settings()[cd::AdFormat::RewardedInterstitial].fillRate = 1.0;
    s.admob->loadRewardVideoAD();
    s.admob->loadRewardInt();
    s.w.Seconds(1.0);
    EXPECT_TRUE(s.admob->checkRewardAD());
    EXPECT_TRUE(s.admob->checkRewardIntAD());
}

TEST(Vantor_AdmobExpiry, AnAdThatExpiredUnshownIsReplacedByTheNextLoad) {
    AdsTestScene s;
    s.admob->loadInterstitialAD();
    s.admob->loadRewardVideoAD();
    s.admob->loadRewardInt();
    s.w.Seconds(1.0);
    // Confirms that all three were available first; otherwise being unavailable after the wait
    // would say nothing about expiry.
    ASSERT_TRUE(s.admob->checkInterstitialAD());
    ASSERT_TRUE(s.admob->checkRewardAD());
    ASSERT_TRUE(s.admob->checkRewardIntAD());
    // One second beyond the 3600 s lifetime.
    s.w.Seconds(3601.0);  // loaded ads expire after an hour
    EXPECT_FALSE(s.admob->checkInterstitialAD());
    EXPECT_FALSE(s.admob->checkRewardAD());
    EXPECT_FALSE(s.admob->checkRewardIntAD());
    // A held ad normally makes a load decline. An expired one must not count as held, or the
    // format would stay empty from here on.
    s.admob->loadInterstitialAD();
    s.admob->loadRewardVideoAD();
    s.admob->loadRewardInt();
    s.w.Seconds(1.0);
    EXPECT_TRUE(s.admob->checkInterstitialAD());
    EXPECT_TRUE(s.admob->checkRewardAD());
    EXPECT_TRUE(s.admob->checkRewardIntAD());
}

TEST(Vantor_AdmobRewarded, CombinedShowPrefersAReadyInterstitialAndPaysAtOnce) {
    AdsTestScene s;
    s.admob->loadInterstitialAD();
    s.w.Seconds(1.0);
    s.Events();
    int paid = 0;
    s.admob->showRewardednterstitialAD([&paid] { ++paid; });
    // Paid within the call, before the interstitial has closed or a frame has run.
    EXPECT_EQ(paid, 1);
    // The exact match also shows that this route skips the other formats while an interstitial is
    // ready.
    EXPECT_THAT(s.Events(), ElementsAre(AdsTestScene::App("VN_Admob_iAd_WillDisplay_H_Ecpm")));
    // Gives the interstitial time to close, so that it no longer takes precedence on the next
    // call.
    s.w.Seconds(1.0);
    // Next time the rewarded interstitial is the one offered.
    s.Events();
    s.admob->showRewardednterstitialAD([&paid] { ++paid; });
    // Still the 1 from the first call: the rewarded interstitial does not pay from within the
    // call.
    EXPECT_EQ(paid, 1);
    EXPECT_THAT(s.Events(), ElementsAre("event = ad Show RewardedVideo Admob Admob_Rewarded_inter"));
}

// --- banners -----------------------------------------------------------------------------------

TEST(Vantor_AdmobBanners, TheFirstMediumBannerSuccessAsksForASecondLoadOnce) {
    // Below the memory threshold nothing loads by itself, while the medium banner's load has no
    // memory gate: this load is the only one.
    AdsTestScene s(Options{.memoryMb = 1024});
    // The test makes this single call; the second request in the list below is issued by the
    // manager after the first success.
    s.admob->loadBigBannerAD();
    // Has to cover two loads, one after the other.
    s.w.Seconds(2.0);
    std::vector<std::string> medium;
    // Picks out the medium banner's reports, so lines of other kinds do not disturb the exact
    // comparison.
    for (const auto& line : s.Events())
        if (line.find("_MB_") != std::string::npos) medium.push_back(line);
    // Two request and loaded pairs and nothing more: a second success that asked again would add a
    // third request.
    EXPECT_THAT(medium, ElementsAre(AdsTestScene::App("VN_Admob_MB_LoadRequest_M_Ecpm"),
                                    AdsTestScene::App("VN_Admob_MB_Loaded_M_Ecpm"),
                                    AdsTestScene::App("VN_Admob_MB_LoadRequest_M_Ecpm"),
                                    AdsTestScene::App("VN_Admob_MB_Loaded_M_Ecpm")));
    EXPECT_TRUE(s.admob->checkBigBannerAD());
    EXPECT_EQ(VN_AdsCall::bigBanner_Status, Status::Loaded);
}

TEST(Vantor_AdmobBanners, LoadFailuresSetTheStatesTheNextLoadRetriesFrom) {
    Options options;
    options.fill = 0.0;
    AdsTestScene s(options);
    // The first loads of start-up have failed by now. Small banners end in NoInventory and the
    // medium one in NotLoaded, and a load must be able to start from either.
    EXPECT_EQ(VN_AdsCall::smallBanner_Status, Status::NoInventory);
    EXPECT_EQ(VN_AdsCall::small2ndBanner_Status, Status::NoInventory);
    EXPECT_EQ(VN_AdsCall::bigBanner_Status, Status::NotLoaded);
    EXPECT_FALSE(s.admob->checkSmallFirstBannerAD());
    EXPECT_TRUE(AdsTestScene::Has(s.LogLines(), "FirstSmallBanner_M_Fail_Ecpm"));
    // Both banner formats have their own fill rate, so each has to be raised for its retry to
    // succeed.
    for (cd::AdFormat format : {cd::AdFormat::Banner, cd::AdFormat::MediumBanner})
        s.services.ads().settings()[format].fillRate = 1.0;
    s.admob->loadBanner1();
    s.admob->loadBigBannerAD();
    s.w.Seconds(1.0);
    EXPECT_TRUE(s.admob->checkSmallFirstBannerAD());
    EXPECT_EQ(VN_AdsCall::smallBanner_Status, Status::Loaded);
    EXPECT_TRUE(s.admob->checkBigBannerAD());
}

TEST(Vantor_AdmobBanners, AReloadTakesTheFailedViewOffTheScreen) {
    Options options;
    options.fill = 0.0;
    AdsTestScene s(options);
    s.admob->loadBanner1();
    s.w.Seconds(1.0);
    // This extra owner keeps the old view alive after the manager replaces it, and the cast gives
    // access to IsDestroyed, which can then be asked after the reload.
    auto failed = std::dynamic_pointer_cast<cd::SimulatedBannerView>(s.admob->SmallBanner_L_Medium_Ecpm);
    ASSERT_TRUE(failed);
    s.services.ads().settings()[cd::AdFormat::Banner].fillRate = 1.0;
    s.admob->loadBanner1();
    s.w.Seconds(1.0);
    EXPECT_TRUE(failed->IsDestroyed());
    // Comparing the pointers is reliable because the old view still exists, so the new one cannot
    // have taken its address.
    EXPECT_NE(s.admob->SmallBanner_L_Medium_Ecpm, failed);
}

TEST(Vantor_AdmobBanners, ShowingABannerWithoutAViewLoadsOneHidden) {
    AdsTestScene s(Options{.start = false});
    s.root->SetActive(true);
    s.admob->isAdmobInitialized = true;  // as if the service were up, before its first loads
    s.admob->showBanner1();
    // The show call itself created the view. The log line checked next is the one loadBanner1
    // leaves in the gate table, so the view came from a load.
    ASSERT_TRUE(s.admob->SmallBanner_L_Medium_Ecpm);
    EXPECT_TRUE(AdsTestScene::Has(s.LogLines(), "FirstSmallBanner_M_Ecpm"));
}

TEST(Vantor_AdmobBanners, BuyingRemoveAdsTakesEveryBannerOffAtOnceAndForGood) {
    AdsTestScene s;
    s.admob->showBanner1();
    s.admob->showBanner2();
    s.admob->showBigBannerAD(cd::AdPosition::Center);
    // All three must be up first, or their absence below would prove nothing.
    ASSERT_EQ(s.BannersOnScreen(), std::vector<bool>({true, true, true}));
    PreferenceManager::SetAdsStatus(1);
    // One frame is enough: the manager notices the changed status by itself, without a hide call.
    s.w.Frames(1);
    EXPECT_EQ(s.BannersOnScreen(), std::vector<bool>({false, false, false}));
    // What the screens of the game ask for afterwards changes nothing.
    s.admob->showBanner1();
    s.admob->showBigBannerAD(cd::AdPosition::BottomLeft);
    // A minute gives a late load or a refresh the chance to bring a banner back.
    s.w.Seconds(60.0);
    EXPECT_EQ(s.BannersOnScreen(), std::vector<bool>({false, false, false}));
}

// --- remote configuration and the update panel --------------------------------------------------

TEST(Vantor_AdmobRemote, SuccessAppliesTheSwitchAndIntervalAndInitializesAgain) {
    // In testing mode the remote values are overridden: the switch "false" and the interval "7"
    // still give ads on and an interval of 0. Otherwise "7" becomes 7.0 and the switch is taken as
    // sent.
    struct Case {
        bool testingMode;
        const char* adsSwitch;
        const char* frequency;
        bool serverAds;
        float adFrequency;
    };
    for (const Case& c : {Case{false, "false", "7", false, 7.0f}, Case{false, "true", "30", true, 30.0f},
                          Case{true, "false", "7", true, 0.0f}}) {
        SCOPED_TRACE(std::string(c.adsSwitch) + " " + c.frequency + (c.testingMode ? " testing" : ""));
        Options options;
        options.testingMode = c.testingMode;
        options.adsSwitch = c.adsSwitch;
        options.frequency = c.frequency;
        AdsTestScene s(options);
        EXPECT_EQ(s.admob->ServerAds, c.serverAds);
        EXPECT_EQ(s.admob->AdFrequency, c.adFrequency);
        // One initialization belongs to the start and one follows the fetched configuration.
        EXPECT_EQ(AdsTestScene::CountOf(s.Events(), AdsTestScene::App("VN_AdmobInitializing")), 2);
        const auto lines = s.LogLines();
        EXPECT_TRUE(AdsTestScene::Has(lines, "RemoteConfig configured and ready!"));
        EXPECT_TRUE(AdsTestScene::Has(lines, "Fetch completed successfully!"));
        EXPECT_TRUE(AdsTestScene::Has(lines, "Current Data:"));
        // Testing mode also swaps the ad units, so a test build never requests the live ones.
        EXPECT_EQ(s.admob->ADMOB_ID.interstitialID,
                  c.testingMode ? "test/interstitial" : "live/interstitial");
    }
}

TEST(Vantor_AdmobRemote, ANewerPublishedBuildShowsTheUpdatePanelAndPauses) {
    struct Case {
        // Distance of the published build from the running one: 0 is the same build, -1 an older
        // one, and only 1 counts as newer.
        int versionOffset;
        bool testingMode;
        bool panel;
    };
    for (const Case& c :
         {Case{0, false, false}, Case{-1, false, false}, Case{1, false, true}, Case{1, true, true}}) {
        SCOPED_TRACE(c.versionOffset);
        Options options;
        options.versionOffset = c.versionOffset;
        options.testingMode = c.testingMode;
        AdsTestScene s(options);
        EXPECT_EQ(s.updatePanel->activeSelf(), c.panel);
        // The panel pauses the game through the time scale, so the two must agree in each case.
        EXPECT_EQ(cd::Time::timeScale(), c.panel ? 0.0f : 1.0f);
        // The scale is global; left at zero it would carry over into the next case, where scaled
        // time would stand still.
        cd::Time::SetTimeScale(1.0f);
    }
}

TEST(Vantor_AdmobRemote, WithoutTheBuildInformationTheUpdateCheckIsSkipped) {
    // Has to happen before the scene is built, because the check runs during start-up.
    cd::BuidRuntimeInfo::SetResource(std::nullopt);
    Options options;
    // An offset of 1 already brings up the panel in the test above, so its absence here is due to
    // the missing build information.
    options.versionOffset = 1000;
    AdsTestScene s(options);
    EXPECT_FALSE(s.updatePanel->activeSelf());
    EXPECT_EQ(cd::Time::timeScale(), 1.0f);
}

// A remote configuration whose every fetch ends as told, at the next frame.
class ScriptedRemoteConfig final : public cd::RemoteConfig {
  public:
    // Set directly by the test and handed out unchanged by Info, so it must be filled in before
    // the start sequence fetches.
    ConfigInfo info;
    TaskStatus task = TaskStatus::Completed;

    // Completion is posted and not called directly, so the caller has returned before its callback
    // runs, as with a real asynchronous request.
    void SetDefaultsAsync(std::map<std::string, std::string>, std::function<void()> done) override {
        cd::World::Current().Post(std::move(done));
    }
    void FetchAsync(double, std::function<void(TaskStatus)> done) override {
        // The outcome is read when the posted step runs, not when the fetch was made; the object
        // must still exist by then.
        cd::World::Current().Post([this, done = std::move(done)] { done(task); });
    }
    void ActivateAsync(std::function<void(bool)> done) override {
        cd::World::Current().Post([done = std::move(done)] { done(true); });
    }
    ConfigInfo Info() const override { return info; }
    // Each key reads "false" from a remote source. Applied by mistake, that would turn the ads
    // off, so ServerAds staying true shows that the values were ignored.
    cd::RemoteConfigValue GetValue(std::string_view key) const override {
        return cd::RemoteConfigValue(std::string(key), "false", cd::RemoteConfigValue::Source::Remote);
    }
};

TEST(Vantor_AdmobRemote, FailureAndPendingKeepTheValuesAndInitializeAgain) {
    using Status = cd::RemoteConfig::LastFetchStatus;
    using Reason = cd::RemoteConfig::FetchFailureReason;
    using Task = cd::RemoteConfig::TaskStatus;
    // The fetch status, its reason and the task result are set separately because the manager
    // looks at more than one: a completed task may still report a pending fetch.
    struct Case {
        Status status;
        Reason reason;
        Task task;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {Status::Failure,
         Reason::Throttled,
         Task::Faulted,
         {"Fetch encountered an error.", "Fetch throttled until 42"}},
        {Status::Failure,
         Reason::Error,
         Task::Faulted,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {Status::Failure, Reason::Invalid, Task::Canceled, {"Fetch canceled."}},
        {Status::Pending,
         Reason::Invalid,
         Task::Completed,
         {"Fetch completed successfully!", "Latest Fetch call still pending."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Options options;
        options.versionOffset = 1;
        // The start is held back so that the scripted configuration is in place, with its outcome
        // set, before the manager asks for one.
        AdsTestScene s(Options{.start = false});
        auto& remote = s.w.Install<cd::RemoteConfig>(std::make_shared<ScriptedRemoteConfig>());
        remote.info.lastFetchStatus = c.status;
        remote.info.lastFetchFailureReason = c.reason;
        // Appears in the expected text "Fetch throttled until 42".
        remote.info.throttledEndTime = 42.0;
        remote.task = c.task;
        s.Start();
        std::vector<std::string> fetchLines;
        // Matches at the beginning of the line only, which leaves the fetch reports and drops the
        // rest of the log.
        for (const auto& line : s.LogLines())
            if (line.rfind("Fetch", 0) == 0 || line.rfind("Latest", 0) == 0) fetchLines.push_back(line);
        // The announcement of the fetch shares the prefix but says nothing about its outcome, so
        // it is removed before comparing.
        if (fetchLines.size() > 0 && fetchLines.front() == "Fetching data...")
            fetchLines.erase(fetchLines.begin());
        EXPECT_EQ(fetchLines, c.lines);
        // Still the values from before the fetch: ads on and the 20 s interval.
        EXPECT_TRUE(s.admob->ServerAds);
        EXPECT_EQ(s.admob->AdFrequency, 20.0f);
        // An unsuccessful fetch must not leave the game without ads, so the second initialization
        // follows here just as after a success.
        EXPECT_EQ(AdsTestScene::CountOf(s.Events(), AdsTestScene::App("VN_AdmobInitializing")), 2);
        EXPECT_FALSE(s.updatePanel->activeSelf());
    }
}

}  // namespace
}  // namespace Vantor_Mediation::test
