#pragma once

#include <memory>
#include <string_view>

namespace cd {

class World;

// The app analytics service as the game sees it: named events and user properties, and a switch
// for collection. A real SDK binding implements this; RecordingAppAnalytics stands in for it.
class AppAnalytics {
  public:
    virtual ~AppAnalytics() = default;

    // Collection starts enabled, as the real service does on a fresh install.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Any name is accepted as given; what the service makes of it is its own business.
    virtual void LogEvent(std::string_view name) = 0;

    // The game's code finds it in the world's services (World::Service<AppAnalytics>()); when none
    // is installed, the world makes this stand-in, recording into the world's AnalyticsRecorder.
    static std::shared_ptr<AppAnalytics> CreateDefault(World& world);
};

}  // namespace cd
