#include "core/PreferenceManager.h"

#include "platform/prefs/PrefsStore.h"

namespace {
constexpr const char* kRemoveAds = "RemoveAds";
}

bool PreferenceManager::GetAdsStatus() { return cd::PrefsStore::Current().GetInt(kRemoveAds, 0) == 0; }
void PreferenceManager::SetAdsStatus(int value) { cd::PrefsStore::Current().SetInt(kRemoveAds, value); }
