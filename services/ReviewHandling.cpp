#include "services/ReviewHandling.h"

#include "platform/audio/AudioListener.h"
#include "platform/mobile/AppAnalytics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_appOpenHandler.h"

namespace {

constexpr int kRated = 5;
constexpr float kStarsForReview = 0.6f;
constexpr float kPanelCloseDelay = 0.5f;

}  // namespace

void ReviewHandling::FillStars(float fillAmount) {
    // In float, as the star buttons pass it: 5 x 0.6f must light three stars, not four.
    const float lit = 5.0f * fillAmount;
    for (size_t i = 0; i < AllStars.size() && static_cast<float>(i) < lit; ++i) AllStars[i]->SetActive(true);

    if (fillAmount >= kStarsForReview) {
        // Coming back from the store must not show an app-open ad.
        if (auto handler = Vantor_Mediation::VN_appOpenHandler::Instance) handler->AdShowing = true;
        ReviewObject->SetActive(true);
        cd::World::Current().Service<cd::PrefsStore>().SetInt(RateUsStatus, kRated);
    } else {
        LetterClick();
    }
    StartCoroutine(ClosePanelSoon());

    Hand->SetActive(false);
    OnStarsChosen();
    // The rate-us popup muted the game and slowed it down; the choice gives both back.
    cd::AudioListener::volume = 1.0f;
    cd::Time::SetTimeScale(1.0f);
}

void ReviewHandling::starClick(std::string name) {
    cd::World::Current().Service<cd::AppAnalytics>().LogEvent(name);
}

void ReviewHandling::LetterClick() {
    cd::World::Current().Service<cd::PrefsStore>().SetInt(RateUsStatus, kRated);
}

cd::Routine ReviewHandling::ClosePanelSoon() {
    co_await cd::WaitForSeconds(kPanelCloseDelay);
    ReviewPannel->SetActive(false);
}

CD_REFLECT(ReviewHandling) {
    type.Field("Hand", &ReviewHandling::Hand)
        .Field("ReviewPannel", &ReviewHandling::ReviewPannel)
        .Field("ReviewObject", &ReviewHandling::ReviewObject)
        .Field("AllStars", &ReviewHandling::AllStars)
        .Op("FillStars", &ReviewHandling::FillStars)
        .Op("starClick", &ReviewHandling::starClick)
        .Op("LetterClick", &ReviewHandling::LetterClick);
}
