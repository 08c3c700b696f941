/*
 * Checks the screen that shows the simulated services to the player: full-screen ads, banners,
 * toasts, and the consent and review dialogs. A test starts something on a service, lets time pass
 * so the answer arrives, then calls Update to refresh what the screen reports. Close and the
 * Answer calls carry the player's decision back to the service. The fixture's tests work on one
 * world, one set of services and one screen, while the last two need no fixture and check only the
 * arithmetic of banner placement and input coordinates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/ServiceScreen.h"
#include "app/UiInputRouter.h"
#include "platform/mobile/InterstitialAd.h"
#include "platform/mobile/RewardedAd.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedServices.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class ServiceScreenTest : public ::testing::Test {
  protected:
    // Ads must stay up until a test closes them, or the 60 s jump in the first test could end the
    // ad before the screen is asked about it.
    ServiceScreenTest() { services.ads().settings().closeByItself = false; }

    // The ad type picks the load call at compile time. The answer comes through a callback that
    // writes to the local pointer, so the world has to run before returning. The result is null if
    // the load failed or has not answered by then, which is why callers assert on it first.
    template <class Ad>
    std::shared_ptr<Ad> Loaded(bool rewarded) {
        std::shared_ptr<Ad> ad;
        auto done = [&](std::shared_ptr<Ad> loaded, std::optional<AdError>) { ad = std::move(loaded); };
        if constexpr (std::is_same_v<Ad, RewardedAd>)
            services.ads().LoadRewarded("test/rewarded", {}, done);
        else
            services.ads().LoadInterstitial("test/interstitial", {}, done);
        (void)rewarded;
        w.Seconds(1.0);
        return ad;
    }
    // The fixed 1280 x 720 size matters to the banner test, which expects the bottom edge at 720.
    void Update() { screen.Update(ServiceTimer::Now(), {1280.0f, 720.0f}); }

    // Declaration order is construction order: the services need the world, and the screen needs
    // the services.
    test::TestWorld w;
    SimulatedServices services{w.world};
    ServiceScreen screen{services};
};

TEST_F(ServiceScreenTest, AnInterstitialStaysUpUntilThePlayerClosesIt) {
    Update();
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_FALSE(screen.Close()) << "nothing to close";
    auto ad = Loaded<InterstitialAd>(false);
    ASSERT_TRUE(ad);
    int closed = 0;
    ad->OnAdFullScreenContentClosed.Subscribe([&] { ++closed; });
    ad->Show();
    w.Frames(1);
    w.clock->Advance(60.0);  // far past its show time: in the player it does not close by itself
    w.Frames(1);
    Update();
    ASSERT_TRUE(screen.fullScreen());
    EXPECT_EQ(screen.fullScreen()->title, "SIMULATED INTERSTITIAL AD \xE2\x80\x94 not a real ad");
    EXPECT_EQ(screen.fullScreen()->unitId, "test/interstitial");
    EXPECT_EQ(screen.fullScreen()->closeLabel, "Close");
    EXPECT_TRUE(w.world.applicationPaused());
    EXPECT_TRUE(screen.Close());
    // No frame runs after Close, so the closed event, the ad's removal and the end of the pause
    // must all happen inside that call.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(services.ads().OnScreen());
    EXPECT_FALSE(w.world.applicationPaused());
    Update();
    EXPECT_FALSE(screen.fullScreen());
}

TEST_F(ServiceScreenTest, ARewardedAdPaysOnlyWhenClosedAfterItsCountdown) {
    const double showSeconds = services.ads().settings()[AdFormat::Rewarded].showSeconds;
    // Closing early comes first, and each pass loads its own ad, so the two reward counts cannot
    // mix.
    for (const bool waitForIt : {false, true}) {
        SCOPED_TRACE(waitForIt ? "closed after the countdown" : "closed early");
        auto ad = Loaded<RewardedAd>(true);
        ASSERT_TRUE(ad);
        int rewards = 0;
        ad->Show([&](AdReward) { ++rewards; });
        w.Frames(1);
        Update();
        ASSERT_TRUE(screen.fullScreen());
        EXPECT_TRUE(screen.fullScreen()->rewarded);
        // The tolerance covers the frame that has already run since Show.
        EXPECT_NEAR(screen.fullScreen()->rewardIn, showSeconds, 0.1);
        EXPECT_EQ(screen.fullScreen()->closeLabel, "Close (no reward)");
        if (waitForIt) {
            // Only the clock moves here, no frame runs, so Update must work out the countdown from
            // the time it is given. The clock is now at least 0.5 s past the end, and the
            // remaining time must read exactly 0, not -0.5.
            w.clock->Advance(showSeconds + 0.5);
            Update();
            EXPECT_EQ(screen.fullScreen()->rewardIn, 0.0);
            EXPECT_EQ(screen.fullScreen()->closeLabel, "Close (reward earned)");
        }
        EXPECT_TRUE(screen.Close());
        EXPECT_EQ(rewards, waitForIt ? 1 : 0);
        w.clock->Advance(10.0);  // past the placement gap before the next one
    }
}

TEST_F(ServiceScreenTest, VisibleBannersAndRecentToastsAreListed) {
    auto banner = services.ads().CreateBanner("test/banner", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    w.Seconds(1.0);
    // Shown after the banner's one-second wait, so the toast is still fresh at the Update that
    // follows.
    services.toast().ShowShort("Saved");
    Update();
    ASSERT_EQ(screen.banners().size(), 1u);
    EXPECT_NE(screen.banners()[0].label.find("test/banner"), std::string::npos);
    EXPECT_FLOAT_EQ(screen.banners()[0].position.y + screen.banners()[0].size.y, 720.0f);
    EXPECT_EQ(screen.toast(), "Saved");
    banner->Hide();
    // The extra 0.1 s puts the toast just past its lifetime, and the next Update drops it together
    // with the hidden banner.
    w.clock->Advance(ServiceScreen::kToastSeconds + 0.1);
    Update();
    EXPECT_TRUE(screen.banners().empty());
    EXPECT_TRUE(screen.toast().empty());
}

TEST_F(ServiceScreenTest, AWaitingConsentFormOrReviewCardIsADialogThatAnswersIt) {
    services.consent().SetWaitForPlayer(true);
    services.review().SetWaitForPlayer(true);
    Update();
    EXPECT_FALSE(screen.dialog());
    EXPECT_FALSE(screen.AnswerDefault()) << "nothing to answer";

    std::shared_ptr<ConsentForm> form;
    // Consent information has to be updated before a form can be loaded, hence the second of
    // waiting between the two calls.
    services.consent().Update({}, nullptr);
    w.Seconds(1.0);
    services.consent().LoadForm([&](auto loaded, auto) { form = loaded; });
    auto request = services.review().RequestReviewFlow();
    w.Seconds(1.0);
    ASSERT_TRUE(form);
    ASSERT_TRUE(request->GetResult());
    int dismissed = 0;
    form->Show([&](std::optional<FormError>) { ++dismissed; });
    // Launched while the form is still unanswered, so that two prompts compete for the one dialog.
    auto launch = services.review().LaunchReviewFlow(*request->GetResult());
    w.Seconds(1.0);

    // Both wait: the consent form comes first.
    Update();
    ASSERT_TRUE(screen.dialog());
    EXPECT_EQ(screen.dialog()->title, "SIMULATED CONSENT FORM \xE2\x80\x94 not a real form");
    EXPECT_EQ(screen.dialog()->choices, (std::vector<std::string>{"Consent", "Do not consent", "Dismiss"}));
    EXPECT_EQ(screen.dialog()->choices[screen.dialog()->defaultChoice], "Dismiss");
    // Three choices make 0 to 2 valid. The refused index must leave the form waiting, since the
    // next line still answers it.
    EXPECT_FALSE(screen.Answer(3)) << "no such choice";
    EXPECT_TRUE(screen.AnswerDefault());
    EXPECT_FALSE(screen.dialog());
    w.Frames(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(services.consent().GetConsentStatus(), ConsentSdk::ConsentStatus::Required)
        << "dismissed without a choice";

    Update();
    ASSERT_TRUE(screen.dialog());
    EXPECT_EQ(screen.dialog()->title, "SIMULATED REVIEW PROMPT \xE2\x80\x94 not a real store prompt");
    EXPECT_EQ(screen.dialog()->choices, (std::vector<std::string>{"Submit review", "Not now"}));
    EXPECT_EQ(screen.dialog()->choices[screen.dialog()->defaultChoice], "Not now");
    // Answering the consent form must not have answered the review waiting behind it.
    EXPECT_FALSE(launch->IsDone());
    // Index 0 is "Submit review", not the default, so the recorded answer proves that the chosen
    // index reached the service.
    EXPECT_TRUE(screen.Answer(0));
    w.Frames(1);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewOperation::ErrorCode::NoError);
    EXPECT_EQ(services.review().lastAnswer(), SimulatedReview::ReviewAnswer::Submitted);
    Update();
    EXPECT_FALSE(screen.dialog());
}

TEST(ServiceScreenBannerTest, BannersSitWhereTheirPositionSaysWithinTheScreen) {
    const glm::vec2 screen(1280.0f, 720.0f);
    struct Case {
        AdPosition position;
        glm::vec2 topLeft;
    };
    // A 320 x 50 banner is scaled by 720 / 400 = 1.8 to 576 x 90. Centred it starts at x = (1280 -
    // 576) / 2 = 352, and at the bottom right its corner is (704, 630).
    const auto size = ServiceScreen::BannerRect(AdSize::Banner, AdPosition::Top, screen).size;
    EXPECT_FLOAT_EQ(size.x, 320.0f * 720.0f / 400.0f);
    EXPECT_FLOAT_EQ(size.y, 50.0f * 720.0f / 400.0f);
    for (const Case& c : {Case{AdPosition::Top, {(1280.0f - size.x) / 2, 0.0f}},
                          Case{AdPosition::BottomRight, {1280.0f - size.x, 720.0f - size.y}},
                          Case{AdPosition::TopLeft, {0.0f, 0.0f}},
                          Case{AdPosition::Center, {(1280.0f - size.x) / 2, (720.0f - size.y) / 2}}}) {
        const auto rect = ServiceScreen::BannerRect(AdSize::Banner, c.position, screen);
        EXPECT_FLOAT_EQ(rect.position.x, c.topLeft.x) << static_cast<int>(c.position);
        EXPECT_FLOAT_EQ(rect.position.y, c.topLeft.y) << static_cast<int>(c.position);
    }
    // A medium rectangle on a tiny screen is cut to the screen.
    const auto tiny =
        ServiceScreen::BannerRect(AdSize::MediumRectangle, AdPosition::Center, {200.0f, 100.0f});
    EXPECT_LE(tiny.size.x, 200.0f);
    EXPECT_LE(tiny.size.y, 100.0f);
}

// The canvas is 1920 x 1080 with y pointing up, while screen y points down. For (640, 180) on 1280
// x 720 the scale is 1.5, giving x = 960 and y = (720 - 180) * 1.5 = 810.
TEST(UiInputRouterTest, ScreenPixelsBecomeReferenceCanvasPixelsFromTheBottomLeft) {
    struct Case {
        glm::vec2 screen, size, canvas;
    };
    for (const Case& c :
         {Case{{0, 0}, {1280, 720}, {0, 1080}}, Case{{1280, 720}, {1280, 720}, {1920, 0}},
          Case{{640, 180}, {1280, 720}, {960, 810}}, Case{{100, 50}, {1920, 1080}, {100, 1030}}}) {
        const glm::vec2 got = UiInputRouter::ToCanvas(c.screen, c.size);
        EXPECT_FLOAT_EQ(got.x, c.canvas.x);
        EXPECT_FLOAT_EQ(got.y, c.canvas.y);
    }
    // Window points become drawable pixels by the ratio of the two sizes, here 2, and y is not
    // flipped at this step.
    const glm::vec2 drawable = SdlUiEvents::ToDrawable({100, 50}, {640, 360}, {1280, 720});
    EXPECT_FLOAT_EQ(drawable.x, 200.0f);
    EXPECT_FLOAT_EQ(drawable.y, 100.0f);
}

}  // namespace
}  // namespace cd
