/*
 * Puts both rating panels, ReviewHandling and RateUsHandler, through the same star choices by
 * means of templates. A choice lights the stars, stores that the prompt is done, brings time and
 * sound back and closes the panel half a second later; from three stars up it also shows the
 * review object, which leads to the store review. The remaining tests cover the app-open flag, the
 * event of a star button and the letter button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "services/RateUsHandler.h"
#include "services/ReviewHandling.h"
#include "services/ReviewManger.h"
#include "services/VN_appOpenHandler.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace {

// A rating panel as the scenes build it: the hand, five hidden stars, and the hidden review
// object that carries the ReviewManger.
template <class Handler>
struct RatingPanel {
    cd::GameObject& panel = cd::GameObject::Create("ReviewPannel");
    cd::GameObject& hand = cd::GameObject::Create("Hand");
    cd::GameObject& reviewObject = cd::GameObject::Create("ReviewObject");
    std::vector<cd::GameObject*> stars;
    // The handler is added to panel while the members are being initialised, so panel has to stay
    // declared above it.
    Handler& handler = panel.AddComponent<Handler>();

    RatingPanel() {
        // Hidden before the ReviewManger is added, so the review starts only when a handler shows
        // the object.
        reviewObject.SetActive(false);
        reviewObject.AddComponent<ReviewManger>();
        handler.Hand = hand;
        handler.ReviewPannel = panel;
        handler.ReviewObject = reviewObject;
        for (int i = 0; i < 5; ++i) {
            auto& star = cd::GameObject::Create("Star" + std::to_string(i));
            star.SetActive(false);
            stars.push_back(&star);
            // The handler's list and stars hold the same objects; stars is the test's own way to
            // count and destroy them.
            handler.AllStars.emplace_back(star);
        }
    }
    int LitStars() const {
        int lit = 0;
        for (auto* star : stars) lit += star->activeSelf();
        return lit;
    }
};

struct StarCase {
    float fillAmount;
    int stars;
    bool review;
};
const StarCase kStarCases[] = {
    {0.2f, 1, false}, {0.4f, 2, false}, {0.6f, 3, true}, {0.8f, 4, true}, {1.0f, 5, true},
};

class ReviewHandlingTest : public ::testing::Test {
  protected:
    // The volume is static and not part of the world, and the tests here set it to 0, so it is put
    // back even when a check fails.
    void TearDown() override { cd::AudioListener::volume = 1.0f; }

    template <class Handler>
    void ExpectEveryStarChoice(bool setsGameplayFlag) {
        for (const StarCase& c : kStarCases) {
            SCOPED_TRACE("fillAmount " + std::to_string(c.fillAmount));
            w.prefs->DeleteAll();
            // The same services serve all the rows and their count keeps growing, so each row
            // compares with the count at its own start.
            const int reviewsBefore = services.review().reviewsShown();
            RatingPanel<Handler> rating;
            w.Frames(1);
            // As the popup that opened the panel left it: slowed down and silent.
            cd::Time::SetTimeScale(0.3f);
            cd::AudioListener::volume = 0.0f;

            rating.handler.FillStars(c.fillAmount);

            EXPECT_EQ(rating.LitStars(), c.stars);
            EXPECT_EQ(rating.reviewObject.activeSelf(), c.review);
            // The stored value is 5 even for a single star: it marks the prompt as answered and
            // does not record the rating.
            EXPECT_EQ(w.prefs->GetInt(ReviewHandling::RateUsStatus, 0), 5);
            // Only the gameplay panel sets this second flag; for the other one it has to stay 0.
            EXPECT_EQ(PrefsManager::GetRateUs(), setsGameplayFlag ? 1 : 0);
            EXPECT_FALSE(rating.hand.activeSelf());
            EXPECT_EQ(cd::Time::timeScale(), 1.0f);
            EXPECT_EQ(cd::AudioListener::volume, 1.0f) << "the sound comes back";

            // The panel closes half a second of game time later.
            w.Seconds(0.45);
            EXPECT_TRUE(rating.panel.activeSelf());
            // The checks at 0.45 s and 0.55 s enclose the half second after which the panel
            // closes.
            w.Seconds(0.1);
            EXPECT_FALSE(rating.panel.activeSelf());

            // The store review card comes up only for the high ratings.
            w.Seconds(1.0);
            EXPECT_EQ(services.review().reviewsShown() - reviewsBefore, c.review ? 1 : 0);
            // RatingPanel has no destructor that removes its objects, so without this they would
            // pile up in the shared world.
            for (auto* star : rating.stars) cd::Object::Destroy(*star);
            cd::Object::Destroy(rating.panel);
            cd::Object::Destroy(rating.hand);
            cd::Object::Destroy(rating.reviewObject);
            w.Frames(1);
        }
    }

    int RateUsStatus() const { return w.prefs->GetInt(ReviewHandling::RateUsStatus, 0); }

    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
    cd::SimulatedServices services{w.world};
};

TEST_F(ReviewHandlingTest, EveryStarChoiceEndsThePromptAndHighOnesOpenTheStoreReview) {
    ExpectEveryStarChoice<ReviewHandling>(false);
}

TEST_F(ReviewHandlingTest, TheGameplayPanelAlsoStopsTheHudFromAskingAgain) {
    ExpectEveryStarChoice<RateUsHandler>(true);
}

TEST_F(ReviewHandlingTest, OnlyAHighRatingKeepsTheReturnFromTheStoreFreeOfAnAppOpenAd) {
    auto& ads = cd::GameObject::Create("Ads");
    auto& appOpen = ads.AddComponent<Vantor_Mediation::VN_appOpenHandler>();
    {
        RatingPanel<RateUsHandler> low;
        w.Frames(1);
        // 0.4 is two stars, which opens no store review, so the flag stays off.
        low.handler.FillStars(0.4f);
        EXPECT_FALSE(appOpen.AdShowing);
    }
    RatingPanel<RateUsHandler> high;
    w.Frames(1);
    high.handler.FillStars(0.6f);
    // The flag is true although no ad is on the screen; setting it is what keeps the app-open ad
    // away when the player comes back.
    EXPECT_TRUE(appOpen.AdShowing);
}

TEST_F(ReviewHandlingTest, StarButtonsNameTheirEventAndTheLetterButtonStoresTheRating) {
    RatingPanel<ReviewHandling> rating;
    w.Frames(1);
    rating.handler.starClick("Rate_3_Stars");
    EXPECT_EQ(analytics.Take(), std::vector<std::string>{"event = app Rate_3_Stars"});
    // A star button only reports the event name it is given; the rating mark is not stored by it.
    EXPECT_EQ(RateUsStatus(), 0);
    rating.handler.LetterClick();
    EXPECT_EQ(RateUsStatus(), 5);
}

}  // namespace
