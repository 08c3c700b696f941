#include "platform/mobile/AnalyticsSdk.h"

#include "platform/mobile/RecordingAnalyticsSdk.h"
#include "platform/runtime/EnumNames.h"

namespace cd {

namespace {

// Names for the console, which prints enums by name and takes a name or a number.
[[maybe_unused]] const bool analyticsEnumsNamed = [] {
    using S = AnalyticsSdk;
    // The tables are written by hand, so an enumerator added to or renamed in the header needs the
    // same change here.
    EnumNames<S::AdAction>::Register({
        {"Undefined", S::AdAction::Undefined},
        {"Clicked", S::AdAction::Clicked},
        {"Show", S::AdAction::Show},
        {"FailedShow", S::AdAction::FailedShow},
        {"RewardReceived", S::AdAction::RewardReceived},
        {"Request", S::AdAction::Request},
        {"Loaded", S::AdAction::Loaded},
    });
    EnumNames<S::AdType>::Register({
        {"Undefined", S::AdType::Undefined},
        {"Video", S::AdType::Video},
        {"RewardedVideo", S::AdType::RewardedVideo},
        {"Playable", S::AdType::Playable},
        {"Interstitial", S::AdType::Interstitial},
        {"OfferWall", S::AdType::OfferWall},
        {"Banner", S::AdType::Banner},
    });
    EnumNames<S::ProgressionStatus>::Register({
        {"Undefined", S::ProgressionStatus::Undefined},
        {"Start", S::ProgressionStatus::Start},
        {"Complete", S::ProgressionStatus::Complete},
        {"Fail", S::ProgressionStatus::Fail},
    });
    EnumNames<S::ErrorSeverity>::Register({
        {"Undefined", S::ErrorSeverity::Undefined},
        {"Debug", S::ErrorSeverity::Debug},
        {"Info", S::ErrorSeverity::Info},
        {"Warning", S::ErrorSeverity::Warning},
        {"Error", S::ErrorSeverity::Error},
        {"Critical", S::ErrorSeverity::Critical},
    });
    // The returned value only gives the constant something to hold; the registrations are the
    // point, and running them in its initializer means nobody has to call them.
    return true;
}();

}  // namespace

std::shared_ptr<AnalyticsSdk> AnalyticsSdk::CreateDefault(World&) {
    // No recorder is passed here, whereas AnalyticsServices hands its own to the same class.
    return std::make_shared<RecordingAnalyticsSdk>();
}

}  // namespace cd
