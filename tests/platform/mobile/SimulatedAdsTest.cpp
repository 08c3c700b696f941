/*
 * Runs the simulated ads in a test world whose clock and frames the tests move by hand, and checks
 * what a game would observe: load answers, show events, pauses and log warnings. StartLoad and
 * ShowAd turn a format value into the typed call, while the fixture writes events into one ordered
 * list, `seen`, and failed shows into `failures`. A load or show answers at a later frame, so a
 * test asks, runs frames or seconds, then checks. Closing an ad by hand delivers its events before
 * the call returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedBannerView.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Time.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Loaded = std::pair<std::shared_ptr<FullScreenAd>, std::optional<AdError>>;

// Gives the four typed loads one shape, with the ad or the error coming through `done`. FAIL
// returns without a value, so this has to stay a void function; `done` is then not called.
void StartLoad(SimulatedAds& ads, AdFormat format, std::function<void(Loaded)> done) {
    // `auto ad` takes whatever pointer type a load hands over, and the braces convert it to the
    // common FullScreenAd pointer.
    auto keep = [done](auto ad, std::optional<AdError> error) { done({std::move(ad), std::move(error)}); };
    switch (format) {
        case AdFormat::Interstitial:
            ads.LoadInterstitial("unit", {}, keep);
            break;
        case AdFormat::Rewarded:
            ads.LoadRewarded("unit", {}, keep);
            break;
        case AdFormat::RewardedInterstitial:
            ads.LoadRewardedInterstitial("unit", {}, keep);
            break;
        case AdFormat::AppOpen:
            ads.LoadAppOpen("unit", {}, keep);
            break;
        default:
            FAIL() << "not a full-screen format";
    }
}

// The casts are unchecked, so `format` must be the one `ad` was loaded with. Interstitial and
// app-open ads take no reward callback: `onReward` is dropped for them, which lets a table pass
// Reward() for every format.
void ShowAd(FullScreenAd& ad, AdFormat format, FullScreenAd::RewardCallback onReward = {}) {
    switch (format) {
        case AdFormat::Interstitial:
            static_cast<InterstitialAd&>(ad).Show();
            break;
        case AdFormat::Rewarded:
            static_cast<RewardedAd&>(ad).Show(std::move(onReward));
            break;
        case AdFormat::RewardedInterstitial:
            static_cast<RewardedInterstitialAd&>(ad).Show(std::move(onReward));
            break;
        case AdFormat::AppOpen:
            static_cast<AppOpenAd&>(ad).Show();
            break;
        default:
            FAIL() << "not a full-screen format";
    }
}

// Remembers in which frame its Update and LateUpdate last ran, and runs `onUpdate` in Update.
class FrameProbe : public MonoBehaviour {
  public:
    int64_t updated = -1;
    int64_t late = -1;
    std::function<void()> onUpdate;
    void Update() override {
        updated = Time::frameCount();
        // The exchange empties `onUpdate` before running it, so it runs in one Update only, and a
        // callback that sets a new `onUpdate` keeps it for the next frame.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { late = Time::frameCount(); }
};

// A world with the stand-ins, online, and a record of what the game would see, in order.
class SimulatedAdsTest : public ::testing::Test {
  protected:
    // Pause changes go into the same list as the ad events, so one comparison can check how the
    // two interleave.
    SimulatedAdsTest() {
        w.world.applicationPauseChanged().Subscribe(
            [this](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    }

    // Loads and waits one simulated second, so the format's latency has to be below that. Null
    // means the load failed or has not answered yet.
    std::shared_ptr<FullScreenAd> Load(AdFormat format) {
        std::optional<Loaded> out;
        StartLoad(ads, format, [&](Loaded result) { out = std::move(result); });
        w.Seconds(1.0);
        return out ? out->first : nullptr;
    }
    // Failures go to their own list, so an empty `seen` still proves that a refused show neither
    // opened nor paused anything. Call this before the show whose events matter.
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Subscribe([this] { seen.push_back("opened"); });
        ad.OnAdImpressionRecorded.Subscribe([this] { seen.push_back("impression"); });
        ad.OnAdPaid.Subscribe([this](const AdValue&) { seen.push_back("paid"); });
        ad.OnAdFullScreenContentClosed.Subscribe([this] { seen.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Subscribe(
            [this](const AdError& error) { failures.push_back(error.code); });
    }
    FullScreenAd::RewardCallback Reward() {
        return [this](const AdReward&) { seen.push_back("reward"); };
    }
    std::vector<std::string> PolicyWarnings() const {
        std::vector<std::string> found;
        for (const auto& line : w.log->Lines())
            if (line.level == LogLevel::Warning && line.text.starts_with("ad policy: "))
                found.push_back(line.text);
        return found;
    }

    // Order matters: members are built top to bottom, `services` needs the world, and `ads` is a
    // reference into `services`.
    test::TestWorld w;
    SimulatedServices services{w.world};
    SimulatedAds& ads = services.ads();
    std::vector<std::string> seen;
    std::vector<AdError::Code> failures;
};

// `fill` becomes the format's fill rate; the rows use only its ends, 0.0 and 1.0. An empty `error`
// means the load must succeed.
struct LoadCase {
    const char* name;
    AdFormat format;
    double fill;
    bool online;
    std::optional<AdError::Code> error;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadOutcome : public SimulatedAdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOutcome, FollowsFillRateAndReachability) {
    const LoadCase& c = GetParam();
    ads.settings()[c.format].fillRate = c.fill;
    if (!c.online) w.device().SetInternetReachability(NetworkReachability::NotReachable);
    bool answered = false;
    std::optional<AdError> error;
    std::shared_ptr<BannerView> banner;
    if (IsFullScreen(c.format)) {
        StartLoad(ads, c.format, [&](Loaded result) {
            answered = true;
            // Exactly one of the two is set. For a load that fails both sides are true, for one
            // that fills both are false.
            EXPECT_EQ(result.first == nullptr, result.second.has_value());
            error = result.second;
        });
    } else {
        banner =
            ads.CreateBanner("unit", c.format == AdFormat::Banner ? AdSize::Banner : AdSize::MediumRectangle,
                             AdPosition::Bottom);
        banner->OnBannerAdLoaded.Subscribe([&] { answered = true; });
        banner->OnBannerAdLoadFailed.Subscribe([&](const AdError& e) {
            answered = true;
            error = e;
        });
        banner->LoadAd({});
    }
    w.Seconds(1.0);
    // Without this, a load that never answered would leave `error` empty and pass as a success.
    ASSERT_TRUE(answered);
    EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LoadOutcome,
    ::testing::Values(LoadCase{"InterstitialFills", AdFormat::Interstitial, 1.0, true, std::nullopt},
                      LoadCase{"RewardedFillZero", AdFormat::Rewarded, 0.0, true, AdError::Code::NoFill},
                      LoadCase{"RewardedInterstitialOffline", AdFormat::RewardedInterstitial, 1.0, false,
                               AdError::Code::Network},
                      LoadCase{"AppOpenFills", AdFormat::AppOpen, 1.0, true, std::nullopt},
                      LoadCase{"BannerFills", AdFormat::Banner, 1.0, true, std::nullopt},
                      LoadCase{"BannerFillZero", AdFormat::Banner, 0.0, true, AdError::Code::NoFill},
                      LoadCase{"MediumBannerOffline", AdFormat::MediumBanner, 1.0, false,
                               AdError::Code::Network}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdsTest, LoadAnswersAfterItsLatencyAtTheAsyncPointOfThatFrame) {
    auto& probe = GameObject::Create("Probe").AddComponent<FrameProbe>();
    ads.settings()[AdFormat::Interstitial].latencyMs = 500;
    std::optional<double> answeredAt;
    // No frame may run before this load: the bounds at the end compare absolute time with the
    // latency, which works only if the load starts at time zero.
    StartLoad(ads, AdFormat::Interstitial, [&](Loaded) {
        answeredAt = Time::realtimeSinceStartupAsDouble();
        // After this frame's Update, before its LateUpdate.
        EXPECT_EQ(probe.updated, Time::frameCount());
        EXPECT_EQ(probe.late, Time::frameCount() - 1);
    });
    w.Seconds(0.45);
    EXPECT_FALSE(answeredAt);
    w.Seconds(0.1);
    ASSERT_TRUE(answeredAt);
    // The answer can't come early, and is at most one frame late because it waits for a frame to
    // run. The 1e-9 absorbs rounding.
    EXPECT_GE(*answeredAt, 0.5 - 1e-9);
    EXPECT_LT(*answeredAt, 0.5 + w.world.frameTime() + 1e-9);
}

// Asks at three points of the frame cycle. Asking from Update is the telling case: that frame's
// async point is still ahead, so with an ask in frame 7 the callback must let it pass and run in
// frame 8.
TEST_F(SimulatedAdsTest, RunInNextFrameNeverRunsInTheFrameThatAsked) {
    auto& probe = GameObject::Create("Probe").AddComponent<FrameProbe>();
    w.Frames(1);
    std::vector<std::pair<int64_t, int64_t>> askedRan;  // the frame that asked, the frame it ran in
    auto askNow = [&] {
        const int64_t asked = Time::frameCount();
        // `asked` is captured by value since askNow has returned by the time this runs; `askedRan`
        // is captured by reference and outlives it.
        ads.RunInNextFrame([&, asked] { askedRan.emplace_back(asked, Time::frameCount()); });
    };
    askNow();                                                           // between frames
    probe.onUpdate = askNow;                                            // before this frame's async point
    StartLoad(ads, AdFormat::Interstitial, [&](Loaded) { askNow(); });  // at an async point
    w.Seconds(1.0);
    ASSERT_EQ(askedRan.size(), 3u);
    for (const auto& [asked, ran] : askedRan) EXPECT_EQ(ran, asked + 1) << "asked in frame " << asked;
}

// With frames held, the ad's whole life fits into one Frames(1) call, which returns after the ad
// has closed. Without the hold the ad stays up while frames go on, as other tests here rely on.
TEST_F(SimulatedAdsTest, FullScreenAdPausesTheAppAndNoFrameRunsUntilItCloses) {
    services.HoldFramesWhileAdsShow();
    auto& probe = GameObject::Create("Probe").AddComponent<FrameProbe>();
    auto ad = Load(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    Watch(*ad);
    const double showSeconds = ads.settings()[AdFormat::Rewarded].showSeconds;
    int64_t openedFrame = 0;
    double openedAt = 0.0;
    ad->OnAdFullScreenContentOpened.Subscribe([&] {
        openedFrame = Time::frameCount();
        openedAt = Time::realtimeSinceStartupAsDouble();
    });
    // A real-time wait that falls due while the ad is up.
    std::optional<int64_t> waitRanIn;
    // No frame runs until the ad is gone, so this runs late, in the next frame and after "resume",
    // with the app no longer paused.
    ServiceTimer::After(1.0, [&] {
        waitRanIn = Time::frameCount();
        EXPECT_FALSE(w.world.applicationPaused());
        seen.push_back("wait");
    });
    ShowAd(*ad, AdFormat::Rewarded, Reward());
    EXPECT_TRUE(seen.empty()) << "nothing happens inside Show";
    w.Frames(1);
    EXPECT_EQ(openedFrame, Time::frameCount());
    EXPECT_FALSE(ads.OnScreen()) << "the ad was up between this frame and the next";
    EXPECT_THAT(seen, ElementsAre("opened", "pause", "impression", "paid", "reward", "closed", "resume"));
    w.Frames(1);
    EXPECT_EQ(probe.updated, openedFrame + 1);
    EXPECT_GE(Time::realtimeSinceStartupAsDouble() - openedAt, showSeconds);
    // The clock jumped by the length of the ad, but deltaTime is capped, so the game doesn't see
    // one huge step.
    EXPECT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_EQ(waitRanIn, openedFrame + 1);
    EXPECT_EQ(seen.back(), "wait");
}

// As on a phone, going to the background and back while an ad covers the game leaves it paused
// until the ad has closed, and a close while in the background leaves it paused until the return.
TEST_F(SimulatedAdsTest, WhileAnAdIsUpTheAppStaysPausedWhateverTheDeviceSays) {
    // Keeps the ad up until Close, so the steps and not the show time decide when it ends.
    ads.settings().closeByItself = false;
    auto ad = Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    AudioSystem& sound = w.world.Service<AudioSystem>();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool paused;
    };
    const std::vector<Step> steps = {
        {"the ad opens", [&] { ShowAd(*ad, AdFormat::Interstitial), w.Frames(1); }, true},
        {"app pause", [this] { w.device().SetApplicationPaused(true); }, true},
        {"app resume", [this] { w.device().SetApplicationPaused(false); }, true},
        {"app pause again", [this] { w.device().SetApplicationPaused(true); }, true},
        {"the ad closes in the background", [&] { ads.Close(); }, true},
        {"app resume after it", [this] { w.device().SetApplicationPaused(false); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        w.Frames(1);
        EXPECT_EQ(w.world.applicationPaused(), step.paused);
        EXPECT_EQ(sound.holding(), step.paused);
    }
    std::vector<std::string> changes;
    for (const auto& what : seen)
        if (what == "pause" || what == "resume") changes.push_back(what);
    // The device's own pauses and the close in the background all leave the app paused, so steps
    // two to five add no entries.
    EXPECT_THAT(changes, ElementsAre("pause", "resume")) << "the game sees one pause and one return";
}

// The game's sound holds under a full-screen ad and takes up where it was, whichever of the two
// end-of-frame steps (the frame hold's close, the sound's advance) was set up first.
class MusicUnderAnAd : public SimulatedAdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MusicUnderAnAd, TakesUpWhereItWas) {
    // Asking for the audio system before the frame hold is set up puts the sound's end-of-frame
    // step first; otherwise the hold's step comes first.
    if (GetParam()) w.world.Service<AudioSystem>();
    services.HoldFramesWhileAdsShow();
    auto& music = GameObject::Create("Music").AddComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>("music", 1, 1000, std::vector<int16_t>(120000, 100));
    music.loop = true;
    music.Play();
    auto ad = Load(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    const float before = music.time();
    ShowAd(*ad, AdFormat::Rewarded, Reward());
    w.Frames(3);  // the ad's frame, and two after it
    // Growth proves the music plays again after the ad, and the upper bound that it didn't play
    // through it. Three frames of, say, 1/60 s add up to 0.05 s, while music that ran on would
    // gain the ad's whole show time.
    EXPECT_GT(music.time(), before);
    EXPECT_LT(music.time() - before, 0.1f)
        << "the " << ads.settings()[AdFormat::Rewarded].showSeconds << " s of the ad went by in silence";
}

INSTANTIATE_TEST_SUITE_P(HookOrder, MusicUnderAnAd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundFirst" : "FrameHoldFirst"; });

// The game asks for its next ad in the close handler: that load, and any real-time wait begun
// there, counts from the close, not from the start of the frame the clock jumped in.
class CloseWaiter : public MonoBehaviour {
  public:
    std::optional<double> routineDoneAt;
    Routine RealWait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        routineDoneAt = ServiceTimer::Now();
    }
};

// Say the ad's frame starts at 10 s, the ad lasts 5 s and the latency is 0.5 s: both waits are due
// at 15.5 s. Counted from the frame's start they would be due at 10.5 s, already past when the ad
// closes, and would end at once.
TEST_F(SimulatedAdsTest, WaitsBegunWhenAnAdClosesCountFromTheClose) {
    services.HoldFramesWhileAdsShow();
    auto& waiter = GameObject::Create("Waiter").AddComponent<CloseWaiter>();
    auto ad = Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    const double latency = ads.settings()[AdFormat::Interstitial].latencyMs / 1000.0;
    std::optional<double> closedAt;
    std::optional<double> reloadedAt;
    ad->OnAdFullScreenContentClosed.Subscribe([&] {
        closedAt = ServiceTimer::Now();
        StartLoad(ads, AdFormat::Interstitial, [&](Loaded) { reloadedAt = ServiceTimer::Now(); });
        waiter.StartCoroutine(waiter.RealWait(static_cast<float>(latency)));
    });
    ShowAd(*ad, AdFormat::Interstitial);
    w.Frames(1);
    ASSERT_TRUE(closedAt);
    w.Frames(2);
    EXPECT_FALSE(reloadedAt) << "the reload arrived in the frame after the close";
    EXPECT_FALSE(waiter.routineDoneAt);
    w.Seconds(latency + 0.1);
    ASSERT_TRUE(reloadedAt);
    ASSERT_TRUE(waiter.routineDoneAt);
    for (double at : {*reloadedAt, *waiter.routineDoneAt}) {
        EXPECT_GE(at, *closedAt + latency - 1e-9);
        EXPECT_LT(at, *closedAt + latency + w.world.frameTime() + 1e-9);
    }
}

// `skip` is handed to Close. `afterPaid` lists what follows the fixed start of opened, pause,
// impression and paid, the four entries the test steps over.
struct RewardCase {
    const char* name;
    AdFormat format;
    bool rewardBeforeClose;
    bool skip;
    std::vector<std::string> afterPaid;
};

void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << c.name;
}

class RewardTiming : public SimulatedAdsTest, public ::testing::WithParamInterface<RewardCase> {};

// Frames aren't held here, so one frame opens the ad and leaves it up. No frame runs between Close
// and the checks, so even a reward that follows "resume" has to arrive within the call.
TEST_P(RewardTiming, RewardComesAsTheNetworkSays) {
    const RewardCase& c = GetParam();
    ads.settings().rewardBeforeClose = c.rewardBeforeClose;
    auto ad = Load(c.format);
    ASSERT_TRUE(ad);
    Watch(*ad);
    ShowAd(*ad, c.format, Reward());
    w.Frames(1);
    ASSERT_TRUE(ads.Close(c.skip));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 4, seen.end()), c.afterPaid);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RewardTiming,
    ::testing::Values(
        RewardCase{"RewardedBeforeClose", AdFormat::Rewarded, true, false, {"reward", "closed", "resume"}},
        RewardCase{"RewardedAfterClose", AdFormat::Rewarded, false, false, {"closed", "resume", "reward"}},
        RewardCase{"RewardedInterstitialBeforeClose",
                   AdFormat::RewardedInterstitial,
                   true,
                   false,
                   {"reward", "closed", "resume"}},
        RewardCase{"SkippedRewardedPaysNothing", AdFormat::Rewarded, true, true, {"closed", "resume"}},
        RewardCase{"InterstitialHasNoReward", AdFormat::Interstitial, true, false, {"closed", "resume"}}),
    [](const auto& info) { return std::string(info.param.name); });

// `hours` is added after Load returns, so the ad can be up to a second older than that. 0.99 h is
// 3564 s, which leaves room for that second below 3600 s.
struct ExpiryCase {
    AdFormat format;
    double hours;
    bool canShow;
};

class Expiry : public SimulatedAdsTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(Expiry, OldAdsCannotShow) {
    const ExpiryCase& c = GetParam();
    auto ad = Load(c.format);
    ASSERT_TRUE(ad);
    Watch(*ad);
    w.clock->Advance(c.hours * 3600.0);
    w.Frames(1);
    EXPECT_EQ(ad->CanShowAd(), c.canShow);
    // The show is tried even when CanShowAd says no, to see that the refusal arrives as a failure.
    ShowAd(*ad, c.format);
    w.Frames(1);
    if (c.canShow) {
        EXPECT_EQ(ads.OnScreen(), c.format);
    } else {
        EXPECT_THAT(failures, ElementsAre(AdError::Code::AdExpired));
        EXPECT_TRUE(seen.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Expiry,
                         ::testing::Values(ExpiryCase{AdFormat::Interstitial, 0.99, true},
                                           ExpiryCase{AdFormat::Interstitial, 1.0, false},
                                           ExpiryCase{AdFormat::Rewarded, 1.0, false},
                                           ExpiryCase{AdFormat::AppOpen, 3.99, true},
                                           ExpiryCase{AdFormat::AppOpen, 4.0, false}));

// A show that fails this way doesn't use the ad up: the same ad opens later without a new load.
// Clearing the setting after the load is enough, so it counts at the show.
TEST_F(SimulatedAdsTest, FailShowFailsToOpenAndKeepsTheAd) {
    ads.settings()[AdFormat::Interstitial].failShow = true;
    auto ad = Load(AdFormat::Interstitial);
    Watch(*ad);
    ShowAd(*ad, AdFormat::Interstitial);
    w.Frames(1);
    EXPECT_THAT(failures, ElementsAre(AdError::Code::ShowFailed));
    EXPECT_TRUE(seen.empty()) << "no open, no pause";
    EXPECT_TRUE(ad->CanShowAd());
    ads.settings()[AdFormat::Interstitial].failShow = false;
    ShowAd(*ad, AdFormat::Interstitial);
    w.Frames(1);
    EXPECT_EQ(ads.OnScreen(), AdFormat::Interstitial);
}

TEST_F(SimulatedAdsTest, AnAdShowsOnceAndOneAtATime) {
    auto first = Load(AdFormat::Interstitial);
    auto second = Load(AdFormat::Rewarded);
    Watch(*first);
    Watch(*second);
    ShowAd(*first, AdFormat::Interstitial);
    // Asked for before any frame has run, so the first ad isn't open yet; the second is refused
    // all the same and stays usable.
    ShowAd(*second, AdFormat::Rewarded, Reward());
    w.Frames(1);
    EXPECT_THAT(failures, ElementsAre(AdError::Code::AnotherAdShowing));
    EXPECT_TRUE(second->CanShowAd());
    ads.Close();
    w.Frames(1);
    EXPECT_FALSE(first->CanShowAd());
    ShowAd(*first, AdFormat::Interstitial);
    // Destroying an ad does not cut its subscribers off: the show below still reports AdDestroyed
    // to them.
    second->Destroy();
    EXPECT_FALSE(second->CanShowAd());
    ShowAd(*second, AdFormat::Rewarded, Reward());
    w.Frames(1);
    EXPECT_THAT(failures, ElementsAre(AdError::Code::AnotherAdShowing, AdError::Code::AdAlreadyShown,
                                      AdError::Code::AdDestroyed));
}

// The exception ends up in the log and the ad carries on: the app pauses as usual, and the ad
// closes and resumes it once its show time is over.
TEST_F(SimulatedAdsTest, AThrowingGameHandlerLeavesNoAdStuck) {
    auto ad = Load(AdFormat::Interstitial);
    ad->OnAdFullScreenContentOpened.Subscribe([] { throw std::runtime_error("the HUD is gone"); });
    ShowAd(*ad, AdFormat::Interstitial);
    w.Frames(1);
    EXPECT_TRUE(w.world.applicationPaused());
    EXPECT_TRUE(w.log->Contains("the HUD is gone"));
    w.Seconds(ads.settings()[AdFormat::Interstitial].showSeconds + 0.1);
    EXPECT_FALSE(ads.OnScreen());
    EXPECT_FALSE(w.world.applicationPaused());
}

struct PolicyCase {
    const char* name;
    AdFormat first;
    double gapSeconds;
    AdFormat second;
    const char* warning;  // empty: none
};

void PrintTo(const PolicyCase& c, std::ostream* out) {
    *out << c.name;
}

class PlacementPolicy : public SimulatedAdsTest, public ::testing::WithParamInterface<PolicyCase> {};

// Both ads are loaded up front, so no load time adds to the gap. The frames around the jump do add
// a little to `gapSeconds`, so the 2.0 row matches only the start of the figure, "shown 2".
TEST_P(PlacementPolicy, WarnsWhenAFlowWouldAnnoyThePlayer) {
    const PolicyCase& c = GetParam();
    auto first = Load(c.first);
    auto second = Load(c.second);
    ShowAd(*first, c.first, Reward());
    w.Frames(1);
    ads.Close();
    w.Frames(1);
    w.clock->Advance(c.gapSeconds);
    ShowAd(*second, c.second, Reward());
    w.Frames(1);
    // A warning doesn't block anything: the second ad shows in every row.
    ASSERT_EQ(ads.OnScreen(), c.second);
    if (*c.warning)
        EXPECT_THAT(PolicyWarnings(), ElementsAre(HasSubstr(c.warning)));
    else
        EXPECT_THAT(PolicyWarnings(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Flows, PlacementPolicy,
                         ::testing::Values(PolicyCase{"InterstitialTooSoon", AdFormat::Interstitial, 2.0,
                                                      AdFormat::Interstitial, "interstitial shown 2"},
                                           PolicyCase{"InterstitialAfterTheGap", AdFormat::Rewarded, 6.0,
                                                      AdFormat::Interstitial, ""},
                                           PolicyCase{"AppOpenRightAfter", AdFormat::Interstitial, 0.0,
                                                      AdFormat::AppOpen, "app-open ad shown right after"},
                                           PolicyCase{"RewardedRightAfterIsFine", AdFormat::Interstitial, 0.0,
                                                      AdFormat::Rewarded, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hiding a banner doesn't stop its load, and a hidden banner records no impression even once
// loaded; the impression comes at the first frame after Show.
TEST_F(SimulatedAdsTest, BannerLoadsHiddenShowsWhereToldAndDropsLoadsWhenDestroyed) {
    auto banner = ads.CreateBanner("unit", AdSize::Banner, AdPosition::Top);
    auto& view = static_cast<SimulatedBannerView&>(*banner);
    int loaded = 0, impressions = 0;
    banner->OnBannerAdLoaded.Subscribe([&] { ++loaded; });
    banner->OnAdImpressionRecorded.Subscribe([&] { ++impressions; });
    EXPECT_TRUE(view.IsVisible());
    banner->LoadAd({});
    banner->Hide();
    w.Seconds(1.0);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view.IsLoaded());
    EXPECT_FALSE(view.IsVisible());
    EXPECT_EQ(impressions, 0);
    banner->Show();
    banner->SetPosition(AdPosition::BottomRight);
    EXPECT_EQ(impressions, 0) << "events wait for the async point";
    w.Frames(1);
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(view.position(), AdPosition::BottomRight);
    EXPECT_THAT(banner->GetResponseInfo(), HasSubstr("banner"));
    // The banner is destroyed while this second load is pending; `loaded` staying at 1 shows that
    // the answer was dropped.
    banner->LoadAd({});
    banner->Destroy();
    w.Seconds(1.0);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(view.IsVisible());
}

TEST_F(SimulatedAdsTest, InitializeReportsTheCoreAdapterReadyLater) {
    std::optional<AdsSdk::AdapterStatusMap> adapters;
    // The map comes by reference, so it is copied to outlast the callback.
    ads.Initialize([&](const AdsSdk::AdapterStatusMap& map) { adapters = map; });
    EXPECT_FALSE(adapters);
    w.Frames(1);
    ASSERT_TRUE(adapters);
    ASSERT_TRUE(adapters->count(AdsSdk::kCoreAdapter));
    EXPECT_EQ(adapters->at(AdsSdk::kCoreAdapter).initializationState, AdapterStatus::State::Ready);
}

}  // namespace
}  // namespace cd
