#include "platform/mobile/AppAnalytics.h"

#include "platform/mobile/RecordingAppAnalytics.h"

namespace cd {

std::shared_ptr<AppAnalytics> AppAnalytics::CreateDefault(World&) {
    return std::make_shared<RecordingAppAnalytics>();
}

}  // namespace cd
