/*
 * Keeps the ads switch as one integer in the current world's preference store, with nothing cached
 * here, and registers both accessors as static operations.
 */
#include "core/PreferenceManager.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace {

constexpr const char* kRemoveAds = "RemoveAds";

cd::PrefsStore& Store() {
    return cd::World::Current().Service<cd::PrefsStore>();
}

}  // namespace

bool PreferenceManager::GetAdsStatus() {
    // The fallback equals the value tested for, so a missing entry reads as true.
    return Store().GetInt(kRemoveAds, 0) == 0;
}
void PreferenceManager::SetAdsStatus(int value) {
    Store().SetInt(kRemoveAds, value);
}

CD_REFLECT(PreferenceManager) {
    type.StaticOp("GetAdsStatus", &PreferenceManager::GetAdsStatus)
        .StaticOp("SetAdsStatus", &PreferenceManager::SetAdsStatus);
}
