#pragma once

#include <memory>

#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/mobile/RecordingAnalyticsSdk.h"
#include "platform/mobile/RecordingAppAnalytics.h"
#include "platform/runtime/InstalledService.h"

namespace cd {

class AnalyticsSdk;
class AppAnalytics;
class World;

// Both analytics stand-ins over one recorder, installed in the world for as long as this lives;
// the ones installed before are put back at the end. `world` must outlive this.
class AnalyticsServices {
  public:
    // A null recorder gives an in-memory one.
    AnalyticsServices(World& world, std::shared_ptr<AnalyticsRecorder> recorder);
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    AnalyticsRecorder& recorder() { return *recorder_; }
    RecordingAppAnalytics& app() { return *app_; }
    RecordingAnalyticsSdk& sdk() { return *sdk_; }

  private:
    std::shared_ptr<AnalyticsRecorder> recorder_;
    std::shared_ptr<RecordingAppAnalytics> app_;
    std::shared_ptr<RecordingAnalyticsSdk> sdk_;
    InstalledService<AnalyticsRecorder> installedRecorder_;
    InstalledService<AppAnalytics> installedApp_;
    InstalledService<AnalyticsSdk> installedSdk_;
};

}  // namespace cd
