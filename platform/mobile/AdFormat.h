#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cd {

// The ad formats the game serves; the console and services.json name them in lower case with
// dashes (`rewarded-interstitial`).
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MediumBanner, AppOpen };

inline constexpr std::array<AdFormat, 6> kAdFormats = {AdFormat::Interstitial,         AdFormat::Rewarded,
                                                       AdFormat::RewardedInterstitial, AdFormat::Banner,
                                                       AdFormat::MediumBanner,         AdFormat::AppOpen};

const char* AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);
// Every format but the two banners covers the game while it shows.
bool IsFullScreen(AdFormat format);

}  // namespace cd
