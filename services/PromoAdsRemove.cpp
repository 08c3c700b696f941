/*
 * Opens the review panel along with the promotion if the stored rating status is still 0.
 */
#include "services/PromoAdsRemove.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/ReviewHandling.h"

void PromoAdsRemove::OnEnable() {
    if (!isReview || !ReviewPanel) return;
    if (cd::World::Current().Service<cd::PrefsStore>().GetInt(ReviewHandling::RateUsStatus, 0) != 0) return;
    ReviewPanel->SetActive(true);
    // The game runs at 30% speed behind the panel until ReviewHandling::FillStars sets the scale
    // back to 1.
    cd::Time::SetTimeScale(0.3f);
}

CD_REFLECT(PromoAdsRemove) {
    type.Field("ReviewPanel", &PromoAdsRemove::ReviewPanel).Field("isReview", &PromoAdsRemove::isReview);
}
