/*
 * Converts ad formats to their dashed names and back, with parsing built on the naming function so
 * that the two cannot disagree.
 */
#include "platform/mobile/AdFormat.h"

namespace cd {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumBanner:
            return "medium-banner";
        case AdFormat::AppOpen:
            return "app-open";
    }
    // Reached only by a value outside the enum; ParseAdFormat does not accept this text.
    return "unknown";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    // The match is exact and case-sensitive, and a format left out of kAdFormats would have a name
    // but never parse.
    for (AdFormat format : kAdFormats)
        if (name == AdFormatName(format)) return format;
    return std::nullopt;
}

bool IsFullScreen(AdFormat format) {
    return format != AdFormat::Banner && format != AdFormat::MediumBanner;
}

}  // namespace cd
