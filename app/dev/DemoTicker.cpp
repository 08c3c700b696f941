/*
 * Runs the demo lamp as a timed routine, and registers its colour names and fields so that they
 * can be reached by name.
 */
#include "app/dev/DemoTicker.h"

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"

void DemoTicker::Start() {
    light = DemoLight::Amber;
    StartCoroutine(TurnGreen());
}

cd::Routine DemoTicker::TurnGreen() {
    co_await cd::WaitForSeconds(delay);
    light = DemoLight::Green;
    // `reveal` may be unset; then only the colour changes.
    if (reveal) reveal->SetActive(true);
    cd::Log::Info("demo: the lamp turned green");
}

namespace {
// The bool exists only so that its initialiser makes the registration.
[[maybe_unused]] const bool lightNames = [] {
    cd::EnumNames<DemoLight>::Register(
        {{"Red", DemoLight::Red}, {"Amber", DemoLight::Amber}, {"Green", DemoLight::Green}});
    return true;
}();
}  // namespace

CD_REFLECT(DemoTicker) {
    type.Field("delay", &DemoTicker::delay)
        .Field("light", &DemoTicker::light)
        .Field("reveal", &DemoTicker::reveal);
}
