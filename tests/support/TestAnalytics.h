#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/mobile/AnalyticsServices.h"

namespace cd::test {

// Fresh in-memory analytics stand-ins, installed in the test's world for the life of a test
// (collection enabled, the typed service not yet initialised); the ones before come back
// afterwards.
struct TestAnalytics {
    explicit TestAnalytics(World& world) : services(world, std::make_shared<AnalyticsRecorder>()) {}

    AnalyticsServices services;
    RecordingAppAnalytics& app = services.app();
    RecordingAnalyticsSdk& sdk = services.sdk();

    // The console lines (`event = ...`) of what was recorded since the last call, oldest first.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        for (const auto& event : services.recorder().Take()) lines.push_back(event.ConsoleLine());
        return lines;
    }
};

}  // namespace cd::test
