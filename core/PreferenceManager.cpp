#include "core/PreferenceManager.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/TypeBuilder.h"

namespace {
constexpr const char* kRemoveAds = "RemoveAds";
}

bool PreferenceManager::GetAdsStatus() { return cd::PrefsStore::Current().GetInt(kRemoveAds, 0) == 0; }
void PreferenceManager::SetAdsStatus(int value) { cd::PrefsStore::Current().SetInt(kRemoveAds, value); }

CD_REFLECT(PreferenceManager) {
    type.StaticOp("GetAdsStatus", &PreferenceManager::GetAdsStatus)
        .StaticOp("SetAdsStatus", &PreferenceManager::SetAdsStatus);
}
