/*
 * Registers the probe's methods by name, so that bindings in scene files can find and call them.
 */
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd::test {

CD_REFLECT(UiProbe) {
    type.Op("GasDown", &UiProbe::GasDown)
        .Op("GasUp", &UiProbe::GasUp)
        .Op("Ping", &UiProbe::Ping)
        .Op("Add", &UiProbe::Add)
        .Op("SetLevel", &UiProbe::SetLevel)
        .Op("SetSound", &UiProbe::SetSound);
}

}  // namespace cd::test
