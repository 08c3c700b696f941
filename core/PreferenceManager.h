#pragma once

// The ads-removed switch. Ad loading and showing ask GetAdsStatus first.
class PreferenceManager {
  public:
    PreferenceManager() = delete;

    // True only while "RemoveAds" holds 0 (the fresh-install value); any other value, negative
    // included, means ads were removed.
    static bool GetAdsStatus();
    static void SetAdsStatus(int value);
};
