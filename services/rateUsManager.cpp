/*
 * Keeps a single manager alive across scene loads and opens its popup on request, as long as the
 * stored rating status is 0.
 */
#include "services/rateUsManager.h"

#include "platform/audio/AudioListener.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/ReviewHandling.h"

namespace {

bool AlreadyRated() {
    return cd::World::Current().Service<cd::PrefsStore>().GetInt(ReviewHandling::RateUsStatus, 0) != 0;
}

}  // namespace

void rateUsManager::Awake() {
    // Leaves before the duplicate check, so on a rated device `instance` is not set here.
    if (AlreadyRated()) return;
    if (instance) {
        // A scene loaded later brings its own copy; the first one stays and the newcomer goes.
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
    cd::AudioListener::volume = 0.0f;
}

CD_REFLECT(rateUsManager) {
    type.Field("rateUsObject", &rateUsManager::rateUsObject)
        .Op("activeRateUs", &rateUsManager::activeRateUs)
        .StaticField("instance", &rateUsManager::instance);
}
