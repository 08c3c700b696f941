#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cd {

// Keyboard keys by the names the bindings file uses ("W", "Left Shift", "Return"). The codes and
// names are the desktop backend's (platform/backend/sdl/SdlKeyNames.cpp); names match without case.
std::optional<int> KeyCodeFromName(std::string_view name);
// The name of a key code, or empty for a code without one.
std::string KeyCodeName(int code);

}  // namespace cd
