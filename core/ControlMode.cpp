#include "core/ControlMode.h"

#include "platform/runtime/EnumNames.h"

// Names for scene files and the console, which take a name or a number and print the name.
[[maybe_unused]] static const bool controlModeNamed = [] {
    cd::EnumNames<ControlMode>::Register({
        {"simple", ControlMode::simple},
        {"touch", ControlMode::touch},
    });
    return true;
}();
