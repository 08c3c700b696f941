#include "platform/mobile/AnalyticsServices.h"

#include <utility>

namespace cd {

AnalyticsServices::AnalyticsServices(std::unique_ptr<AnalyticsRecorder> recorder)
    : recorder_(recorder ? std::move(recorder) : std::make_unique<AnalyticsRecorder>()),
      app_(*recorder_),
      sdk_(*recorder_),
      previousRecorder_(&AnalyticsRecorder::Current()),
      previousApp_(&AppAnalytics::Current()),
      previousSdk_(&AnalyticsSdk::Current()) {
    AnalyticsRecorder::SetCurrent(recorder_.get());
    AppAnalytics::SetCurrent(&app_);
    AnalyticsSdk::SetCurrent(&sdk_);
}

AnalyticsServices::~AnalyticsServices() {
    AnalyticsSdk::SetCurrent(previousSdk_);
    AppAnalytics::SetCurrent(previousApp_);
    AnalyticsRecorder::SetCurrent(previousRecorder_);
}

}  // namespace cd
