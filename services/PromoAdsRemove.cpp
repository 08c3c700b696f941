#include "services/PromoAdsRemove.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "services/ReviewHandling.h"

void PromoAdsRemove::OnEnable() {
    if (!isReview || cd::PrefsStore::Current().GetInt(ReviewHandling::RateUsStatus, 0) != 0 || !ReviewPanel)
        return;
    ReviewPanel->SetActive(true);
    cd::Time::SetTimeScale(0.3f);
}

CD_REFLECT(PromoAdsRemove) {
    type.Field("ReviewPanel", &PromoAdsRemove::ReviewPanel).Field("isReview", &PromoAdsRemove::isReview);
}
