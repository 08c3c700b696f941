// The console's `events`: what the analytics stand-ins recorded since the last `events`, oldest
// first, one `event = ...` line each. Registered for every console from here, so the console
// itself knows nothing of analytics.

#include "platform/console/CommandArgs.h"
#include "platform/console/Console.h"
#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

void PrintEvents(Console& console, const CommandArgs& args) {
    args.ExpectCount(0);
    for (const auto& event : console.world().Service<AnalyticsRecorder>().Take())
        console.Print(event.ConsoleLine());
}

[[maybe_unused]] const bool eventsRegistered = [] {
    Console::RegisterStandardCommand("events", PrintEvents, "events");
    return true;
}();

}  // namespace

}  // namespace cd
