/*
 * Plays a fixed list of console commands in order, echoes each one and stops at the first that
 * fails, then prints the frames and time used.
 */
#include "app/dev/DemoTour.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "platform/console/Console.h"
#include "platform/runtime/World.h"

namespace {

// The order matters: with the lamp's default delay of 2 seconds, the wait of 3 puts the two light
// reads on either side of the change to green.
constexpr std::array<std::string_view, 9> kSteps = {
    "scene Demo",
    "text /Canvas/Label",
    "get /Lamp DemoTicker.light",
    "wait 3",
    "get /Lamp DemoTicker.light",
    "active /Canvas/Banner",
    "press \"/Canvas/Press Button\"",
    "text /Canvas/Label",
    "prefs demo.presses",
};

}  // namespace

bool DemoTour::Run(cd::Console& console, std::ostream& out, std::ostream& errors) {
    out << "demo: a tour of the demo scene on the virtual clock" << std::endl;
    for (std::string_view step : kSteps) {
        out << "> " << step << std::endl;
        if (auto result = console.RunLine(step); !result) {
            errors << "demo: " << result.error << std::endl;
            return false;
        }
    }
    const auto& time = console.world().time();
    out << fmt::format("demo: done after {} frames, {:.2f} s", time.frameCount, time.realtimeSinceStartup)
        << std::endl;
    return true;
}
