/*
 * Checks the console commands that steer the simulated ads, remote config, consent and review
 * services. Lines run through a console bound to a test world in which `SimulatedServices` is
 * installed, and the tests then look at the services' settings or at the ads and forms themselves.
 * Loading takes simulated time, so the world is stepped between asking for an ad or form and using
 * it. Lines that must fail are checked by their error text, and the last test runs commands in a
 * world without these services.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/mobile/SimulatedServices.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::HasSubstr;

class ServiceCommandsTest : public ::testing::Test {
  protected:
    // A failed line is reported but does not stop the test. Lines that are meant to fail go to
    // `console.RunLine` directly.
    void Run(const std::string& line) {
        auto result = console.RunLine(line);
        EXPECT_TRUE(result) << line << ": " << result.error;
    }

    test::TestWorld w;
    SimulatedServices services{w.world};
    std::ostringstream out;
    Console console{w.world, out};
};

TEST_F(ServiceCommandsTest, SetTheSimulatedServices) {
    Run("ads fill interstitial 0.25");
    Run("ads latency rewarded-interstitial 1200");
    Run("ads fail-show app-open on");
    Run("remote set AdFrequencyTime 45");
    Run("consent not-required");
    // Read from the services, not from the console's output, to show that the commands reached
    // them. The remote value is kept as text: 45 is stored as "45".
    const auto& ads = services.ads().settings();
    EXPECT_DOUBLE_EQ(ads[AdFormat::Interstitial].fillRate, 0.25);
    EXPECT_EQ(ads[AdFormat::RewardedInterstitial].latencyMs, 1200);
    EXPECT_TRUE(ads[AdFormat::AppOpen].failShow);
    EXPECT_EQ(services.remoteConfig().settings().serverValues.at("AdFrequencyTime"), "45");
    EXPECT_FALSE(services.consent().settings().required);
}

TEST_F(ServiceCommandsTest, ShowingAndCloseFollowTheAdOnScreen) {
    Run("ads showing");
    EXPECT_EQ(console.lastLine(), "ads showing = none");
    EXPECT_THAT(console.RunLine("ads close").error, HasSubstr("no full-screen ad is on screen"));
    std::shared_ptr<InterstitialAd> ad;
    services.ads().LoadInterstitial("unit", {}, [&](auto loaded, auto) { ad = loaded; });
    // The load answers later through its callback, and `ad` stays null until then; a second is
    // enough to cover the latency.
    w.Seconds(1.0);
    ASSERT_TRUE(ad);
    ad->Show();
    w.Frames(1);
    Run("ads showing");
    EXPECT_EQ(console.lastLine(), "ads showing = interstitial");
    Run("ads close");
    w.Frames(1);
    Run("ads showing");
    EXPECT_EQ(console.lastLine(), "ads showing = none");
}

TEST_F(ServiceCommandsTest, RewardTimingAndWaitingForThePlayerAreSwitchedBothWays) {
    const auto& ads = services.ads().settings();
    // Off first, then on: whatever the defaults are, the second pass has to change every one of
    // these settings. `ads` is a reference, so it shows the new values without being fetched
    // again.
    for (bool on : {false, true}) {
        Run(on ? "ads reward before-close" : "ads reward after-close");
        Run(on ? "ads close-by-itself on" : "ads close-by-itself off");
        Run(on ? "consent wait-for-player on" : "consent wait-for-player off");
        Run(on ? "review wait-for-player on" : "review wait-for-player off");
        EXPECT_EQ(ads.rewardBeforeClose, on);
        EXPECT_EQ(ads.closeByItself, on);
        EXPECT_EQ(services.consent().settings().waitForPlayer, on);
        EXPECT_EQ(services.review().settings().waitForPlayer, on);
    }
}

TEST_F(ServiceCommandsTest, AnAdThatDoesNotCloseByItselfStaysUpUntilClosed) {
    services.HoldFramesWhileAdsShow();
    Run("ads close-by-itself off");
    std::shared_ptr<InterstitialAd> ad;
    services.ads().LoadInterstitial("unit", {}, [&](auto loaded, auto) { ad = loaded; });
    w.Seconds(1.0);
    ASSERT_TRUE(ad);
    ad->Show();
    w.Seconds(30.0);
    Run("ads showing");
    EXPECT_EQ(console.lastLine(), "ads showing = interstitial");
    // No frame is stepped after the close, so the ad has to leave the screen within the command
    // itself.
    Run("ads close");
    Run("ads showing");
    EXPECT_EQ(console.lastLine(), "ads showing = none");
}

TEST_F(ServiceCommandsTest, ClickReachesOnlyTheAdOnScreen) {
    int interstitialClicks = 0;
    int bannerClicks = 0;
    EXPECT_THAT(console.RunLine("ads click interstitial").error,
                HasSubstr("no interstitial ad is on screen"));
    std::shared_ptr<InterstitialAd> ad;
    services.ads().LoadInterstitial("unit", {}, [&](auto loaded, auto) { ad = loaded; });
    // The banner needs no `Show`: once loaded it takes clicks until it is hidden.
    auto banner = services.ads().CreateBanner("unit", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    banner->OnAdClicked.Subscribe([&] { ++bannerClicks; });
    w.Seconds(1.0);
    ASSERT_TRUE(ad);
    // Subscribed before the refused attempts below, so a click that slipped through would be
    // counted and the final count would not be 1.
    ad->OnAdClicked.Subscribe([&] { ++interstitialClicks; });
    EXPECT_THAT(console.RunLine("ads click interstitial").error, HasSubstr("no interstitial ad is on screen"))
        << "loaded is not shown";
    ad->Show();
    w.Frames(1);
    EXPECT_THAT(console.RunLine("ads click rewarded").error, HasSubstr("no rewarded ad is on screen"));
    Run("ads click interstitial");
    Run("ads click banner");
    // The banner on screen is of another format, so it does not answer for the medium one.
    EXPECT_THAT(console.RunLine("ads click medium-banner").error,
                HasSubstr("no medium-banner ad is on screen"));
    banner->Hide();
    EXPECT_THAT(console.RunLine("ads click banner").error, HasSubstr("no banner ad is on screen"));
    EXPECT_EQ(interstitialClicks, 1);
    EXPECT_EQ(bannerClicks, 1);
}

TEST_F(ServiceCommandsTest, AnswerTheWaitingConsentFormAndReviewCard) {
    EXPECT_THAT(console.RunLine("consent answer consent").error, HasSubstr("no consent form is waiting"));
    EXPECT_THAT(console.RunLine("review answer not-now").error, HasSubstr("no review card is waiting"));
    // Set before the form and the card are shown; with waiting on, they stay open until `consent
    // answer` and `review answer` come.
    services.consent().SetWaitForPlayer(true);
    services.review().SetWaitForPlayer(true);
    std::shared_ptr<ConsentForm> form;
    // The form is loaded only after the update has had a second to finish. The review request is
    // an operation as well, and its result is checked before the launch uses it.
    services.consent().Update({}, nullptr);
    w.Seconds(1.0);
    services.consent().LoadForm([&](auto loaded, auto) { form = loaded; });
    auto request = services.review().RequestReviewFlow();
    w.Seconds(1.0);
    ASSERT_TRUE(form);
    ASSERT_TRUE(request->GetResult());
    form->Show(nullptr);
    auto launch = services.review().LaunchReviewFlow(*request->GetResult());
    w.Seconds(1.0);
    Run("consent answer do-not-consent");
    Run("review answer submitted");
    w.Frames(1);
    EXPECT_EQ(services.consent().lastAnswer(), SimulatedConsent::FormAnswer::DoNotConsent);
    // Refusing still gives Obtained: the status says that an answer was given, and `lastAnswer`
    // says which.
    EXPECT_EQ(services.consent().GetConsentStatus(), ConsentSdk::ConsentStatus::Obtained);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(services.review().lastAnswer(), SimulatedReview::ReviewAnswer::Submitted);
}

// `message` is a fragment the error must contain, not the whole text.
struct BadLine {
    const char* line;
    const char* message;
};

// Takes the console and services from the fixture above, built anew for each bad line.
class BadServiceCommand : public ServiceCommandsTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadServiceCommand, FailsWithAMessage) {
    auto result = console.RunLine(GetParam().line);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, HasSubstr(GetParam().message));
}

// The lines cover values out of range, unknown words, a request the format cannot meet and wrong
// argument counts. Counts leave out the command's own name: "remote set Key" has two arguments,
// set and Key, where three are needed.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadServiceCommand,
    ::testing::Values(BadLine{"ads fill interstitial 1.5", "from 0 to 1"},
                      BadLine{"ads fill sideways 1", "expected one of interstitial"},
                      BadLine{"ads latency banner -1", "0 or more milliseconds"},
                      BadLine{"ads fail-show banner on", "banners do not fail to show"},
                      BadLine{"ads fail-show interstitial maybe", "expected one of on, off"},
                      BadLine{"ads close now", "expected one of skip"}, BadLine{"ads", "at least 1"},
                      BadLine{"remote put Key 1", "expected one of set"},
                      BadLine{"remote set Key", "takes 3"},
                      BadLine{"consent maybe", "expected one of required, not-required"},
                      BadLine{"consent answer maybe", "expected one of consent, do-not-consent, dismiss"},
                      BadLine{"consent required now", "takes 1"},
                      BadLine{"review answer later", "expected one of submitted, not-now"},
                      BadLine{"ads reward sometimes", "expected one of before-close, after-close"},
                      BadLine{"ads click", "takes 2"},
                      BadLine{"ads close-by-itself maybe", "expected one of on, off"},
                      BadLine{"consent wait-for-player maybe", "expected one of on, off"},
                      BadLine{"review wait-for-player", "takes 2"},
                      BadLine{"review ask now", "expected one of answer, wait-for-player"}));

// A plain test, since the fixture would install the services. The commands still exist and must
// fail with a message that names the service.
TEST(ServiceCommandsWithoutServices, SayTheServiceIsNotRunning) {
    test::TestWorld w;
    std::ostringstream out;
    Console console(w.world, out);
    EXPECT_THAT(console.RunLine("ads fill interstitial 1").error, HasSubstr("no simulated ads service"));
    EXPECT_THAT(console.RunLine("remote set Key 1").error, HasSubstr("no simulated remote service"));
    EXPECT_THAT(console.RunLine("consent required").error, HasSubstr("no simulated consent service"));
    EXPECT_THAT(console.RunLine("review answer submitted").error, HasSubstr("no simulated review service"));
}

}  // namespace
}  // namespace cd
