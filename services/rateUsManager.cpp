#include "services/rateUsManager.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "services/ReviewHandling.h"

namespace {

bool AlreadyRated() {
    return cd::PrefsStore::Current().GetInt(ReviewHandling::RateUsStatus, 0) != 0;
}

}  // namespace

void rateUsManager::Awake() {
    if (AlreadyRated()) return;
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = cd::Ref<rateUsManager>(*this);
    DontDestroyOnLoad(gameObject());
}

void rateUsManager::activeRateUs() {
    if (AlreadyRated()) return;
    rateUsObject->SetActive(true);
    cd::Time::SetTimeScale(0.3f);
    // (The audio listener's volume goes to 0 here once the game has an audio listener.)
}

CD_REFLECT(rateUsManager) {
    type.Field("rateUsObject", &rateUsManager::rateUsObject)
        .Op("activeRateUs", &rateUsManager::activeRateUs)
        .StaticField("instance", &rateUsManager::instance);
}
