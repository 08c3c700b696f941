/*
 * Checks that the ads setting is stored unchanged and that ads are allowed for zero alone.
 */
#include <gtest/gtest.h>

#include "core/PreferenceManager.h"
#include "tests/core/PrefsTestFixture.h"

namespace {

using PreferenceManagerTest = PrefsTestFixture;

TEST_F(PreferenceManagerTest, AdsAllowedOnlyWhileRemoveAdsIsZero) {
    // Nothing is stored yet, so a missing key must read as zero.
    EXPECT_TRUE(PreferenceManager::GetAdsStatus());

    struct Case {
        int stored;
        bool adsAllowed;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{-1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        PreferenceManager::SetAdsStatus(c.stored);
        // The fallback matches no case, so a missing key cannot pass.
        EXPECT_EQ(store().GetInt("RemoveAds", 12345), c.stored);
        EXPECT_EQ(PreferenceManager::GetAdsStatus(), c.adsAllowed);
    }
}

}  // namespace
