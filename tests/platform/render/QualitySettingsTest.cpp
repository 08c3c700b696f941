/*
 * Checks the table of quality presets by comparing neighbouring levels, then pinning a few fixed
 * values at both ends. The second test goes through the device: a level is set there, read back
 * clamped and used to look up the preset. No preset is changed, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/render/QualitySettings.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

TEST(QualitySettingsTest, EachLevelDrawsAtLeastAsMuchAsTheOneBelow) {
    for (int level = 1; level < QualitySettings::kLevelCount; ++level) {
        const QualityPreset& lower = QualitySettings::ForLevel(level - 1);
        const QualityPreset& preset = QualitySettings::ForLevel(level);
        EXPECT_EQ(preset.level, level);
        EXPECT_GE(preset.drawDistanceScale, lower.drawDistanceScale) << level;
        EXPECT_GE(static_cast<int>(preset.shadows), static_cast<int>(lower.shadows)) << level;
        EXPECT_GE(preset.msaaSamples, lower.msaaSamples) << level;
        EXPECT_GE(preset.particleDensity, lower.particleDensity) << level;
        // The None and Blob levels skip these two checks, so a preset without a shadow map may
        // leave its size and distance at zero.
        if (preset.shadows >= ShadowQuality::Hard) {
            EXPECT_GT(preset.shadowMapSize, 0) << level;
            EXPECT_GT(preset.shadowDistance, 0.0f) << level;
        }
    }
    EXPECT_EQ(QualitySettings::ForLevel(0).shadows, ShadowQuality::None);
    EXPECT_EQ(QualitySettings::ForLevel(1).shadows, ShadowQuality::Blob);
    EXPECT_EQ(QualitySettings::ForLevel(0).msaaSamples, 0);
    EXPECT_EQ(QualitySettings::ForLevel(6).drawDistanceScale, 1.0f)
        << "the top level draws the scene as designed";
}

TEST(QualitySettingsTest, TheCurrentPresetFollowsTheDevice) {
    test::TestWorld w;
    w.device().SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::ForLevel(w.device().GetQualityLevel()).level, 2);
    w.device().SetQualityLevel(99);  // clamped by the device, with a warning
    EXPECT_EQ(QualitySettings::ForLevel(w.device().GetQualityLevel()).level, 6);
    // This call bypasses the device, so ForLevel itself has to turn -3 into level 0.
    EXPECT_EQ(QualitySettings::ForLevel(-3).level, 0);
}

}  // namespace
}  // namespace cd
