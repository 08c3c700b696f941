/*
 * Keeps one constant preset per quality level and hands out references into that table, so callers
 * neither own nor free what they get.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <array>

#include "platform/device/Device.h"

namespace cd {

namespace {

static_assert(QualitySettings::kLevelCount == Device::kQualityLevelCount);

// ForLevel finds a row by its position, so each row must stand at the index its first number
// gives.
constexpr std::array<QualityPreset, QualitySettings::kLevelCount> kPresets = {{
    {0, "Very Low", 0.4f, ShadowQuality::None, 0, 0.0f, 0, 0.25f},
    {1, "Low", 0.5f, ShadowQuality::Blob, 0, 40.0f, 0, 0.5f},
    {2, "Medium", 0.6f, ShadowQuality::Blob, 0, 60.0f, 0, 0.75f},
    {3, "High", 0.75f, ShadowQuality::Hard, 1024, 50.0f, 2, 1.0f},
    {4, "Very High", 0.85f, ShadowQuality::Soft, 2048, 80.0f, 4, 1.0f},
    {5, "Ultra", 1.0f, ShadowQuality::Soft, 2048, 120.0f, 4, 1.0f},
    {6, "Maximum", 1.0f, ShadowQuality::Soft, 4096, 150.0f, 8, 1.0f},
}};

}  // namespace

// A level of -3 gives row 0 and 9 gives row 6.
const QualityPreset& QualitySettings::ForLevel(int level) {
    return kPresets[static_cast<size_t>(std::clamp(level, 0, kLevelCount - 1))];
}

}  // namespace cd
