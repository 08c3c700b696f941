#include "platform/mobile/AppAnalytics.h"

#include "platform/mobile/RecordingAppAnalytics.h"

namespace cd {

namespace {

AppAnalytics* currentAnalytics = nullptr;

}  // namespace

AppAnalytics& AppAnalytics::Current() {
    if (currentAnalytics) return *currentAnalytics;
    static RecordingAppAnalytics fallback;
    return fallback;
}

void AppAnalytics::SetCurrent(AppAnalytics* analytics) {
    currentAnalytics = analytics;
}

}  // namespace cd
