#include "platform/mobile/AnalyticsServices.h"

#include <utility>

namespace cd {

// Initialization follows the declaration order in the class, so recorder_ must stay declared
// first.
AnalyticsServices::AnalyticsServices(World& world, std::shared_ptr<AnalyticsRecorder> recorder)
    : recorder_(recorder ? std::move(recorder) : std::make_shared<AnalyticsRecorder>()),
      app_(std::make_shared<RecordingAppAnalytics>(recorder_)),
      sdk_(std::make_shared<RecordingAnalyticsSdk>(recorder_)),
      installedRecorder_(world, recorder_),
      installedApp_(world, app_),
      installedSdk_(world, sdk_) {}

}  // namespace cd
