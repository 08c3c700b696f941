#include "platform/input/InputSource.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace cd {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The pad's names as the bindings file writes them; SDL's own names are the same in lower case.
constexpr std::array<std::pair<const char*, SDL_GameControllerButton>, 15> kPadButtons = {{
    {"A", SDL_CONTROLLER_BUTTON_A},
    {"B", SDL_CONTROLLER_BUTTON_B},
    {"X", SDL_CONTROLLER_BUTTON_X},
    {"Y", SDL_CONTROLLER_BUTTON_Y},
    {"Back", SDL_CONTROLLER_BUTTON_BACK},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE},
    {"Start", SDL_CONTROLLER_BUTTON_START},
    {"LeftStick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"RightStick", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"DpUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"DpDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"DpLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"DpRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
}};
constexpr std::array<std::pair<const char*, SDL_GameControllerAxis>, 6> kPadAxes = {{
    {"LeftX", SDL_CONTROLLER_AXIS_LEFTX},
    {"LeftY", SDL_CONTROLLER_AXIS_LEFTY},
    {"RightX", SDL_CONTROLLER_AXIS_RIGHTX},
    {"RightY", SDL_CONTROLLER_AXIS_RIGHTY},
    {"LeftTrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"RightTrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
}};
constexpr std::array<std::pair<const char*, int>, 5> kMouseButtons = {{
    {"Left", InputSource::kMouseLeft},
    {"Middle", InputSource::kMouseMiddle},
    {"Right", InputSource::kMouseRight},
    {"X1", 4},
    {"X2", 5},
}};
constexpr std::array<std::pair<const char*, int>, 3> kMouseAxes = {{
    {"X", InputSource::kMouseX},
    {"Y", InputSource::kMouseY},
    {"Wheel", InputSource::kMouseWheel},
}};

template <class Table>
auto FindByName(const Table& table, std::string_view name) -> std::optional<decltype(table[0].second)> {
    const std::string wanted = Lower(name);
    for (const auto& [entry, value] : table)
        if (Lower(entry) == wanted) return value;
    return std::nullopt;
}

template <class Table, class Value>
const char* FindName(const Table& table, Value value) {
    for (const auto& [entry, v] : table)
        if (v == value) return entry;
    return nullptr;
}

std::optional<std::string_view> AfterPrefix(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size()) return std::nullopt;
    if (Lower(name.substr(0, prefix.size())) != Lower(prefix)) return std::nullopt;
    return name.substr(prefix.size());
}

}  // namespace

std::optional<InputSource> InputSource::Parse(std::string_view name) {
    if (auto rest = AfterPrefix(name, "Mouse ")) {
        if (auto button = FindByName(kMouseButtons, *rest)) return InputSource{Kind::MouseButton, *button};
        if (auto axis = FindByName(kMouseAxes, *rest)) return InputSource{Kind::MouseAxis, *axis};
        return std::nullopt;
    }
    if (auto rest = AfterPrefix(name, "Pad ")) {
        if (auto button = FindByName(kPadButtons, *rest))
            return InputSource{Kind::PadButton, static_cast<int>(*button)};
        if (auto axis = FindByName(kPadAxes, *rest))
            return InputSource{Kind::PadAxis, static_cast<int>(*axis)};
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return InputSource{Kind::Key, static_cast<int>(code)};
}

std::string InputSource::Name() const {
    const char* found = nullptr;
    switch (kind) {
        case Kind::Key: {
            const char* key = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
            return key && *key ? key : "Key " + std::to_string(code);
        }
        case Kind::MouseButton:
            found = FindName(kMouseButtons, code);
            return found ? std::string("Mouse ") + found : "Mouse Button " + std::to_string(code);
        case Kind::MouseAxis:
            found = FindName(kMouseAxes, code);
            return found ? std::string("Mouse ") + found : "Mouse Axis " + std::to_string(code);
        case Kind::PadButton:
            found = FindName(kPadButtons, static_cast<SDL_GameControllerButton>(code));
            return found ? std::string("Pad ") + found : "Pad Button " + std::to_string(code);
        case Kind::PadAxis:
            found = FindName(kPadAxes, static_cast<SDL_GameControllerAxis>(code));
            return found ? std::string("Pad ") + found : "Pad Axis " + std::to_string(code);
    }
    return "?";
}

}  // namespace cd
