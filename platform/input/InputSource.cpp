/*
 * Converts between the source names written in the bindings file and the kind and code pair the
 * input system reads. Both directions share the same tables for mouse and pad, so they agree on
 * spelling. Parse tests the device prefix first and hands names without one to the keyboard
 * lookup; Name searches the tables by code and falls back to a number.
 */
#include "platform/input/InputSource.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/input/KeyNames.h"

namespace cd {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The pad's names as the bindings file writes them, numbered as the desktop backend numbers the
// controls (its own names are the same in lower case; the backend checks the numbers at compile time).
constexpr std::array<std::pair<const char*, int>, 15> kPadButtons = {{
    {"A", 0},
    {"B", 1},
    {"X", 2},
    {"Y", 3},
    {"Back", 4},
    {"Guide", 5},
    {"Start", 6},
    {"LeftStick", 7},
    {"RightStick", 8},
    {"LeftShoulder", 9},
    {"RightShoulder", 10},
    {"DpUp", 11},
    {"DpDown", 12},
    {"DpLeft", 13},
    {"DpRight", 14},
}};
constexpr std::array<std::pair<const char*, int>, 6> kPadAxes = {{
    {"LeftX", 0},
    {"LeftY", 1},
    {"RightX", 2},
    {"RightY", 3},
    {"LeftTrigger", 4},
    {"RightTrigger", 5},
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

// Compares whole names with both sides lowered, so "leftx" finds LeftX but "left" does not.
template <class Table>
auto FindByName(const Table& table, std::string_view name) -> std::optional<decltype(table[0].second)> {
    const std::string wanted = Lower(name);
    for (const auto& [entry, value] : table)
        if (Lower(entry) == wanted) return value;
    return std::nullopt;
}

// The result points at a string literal in the table, so it outlives the call. A value without an
// entry gives null, which the caller must test.
template <class Table, class Value>
const char* FindName(const Table& table, Value value) {
    for (const auto& [entry, v] : table)
        if (v == value) return entry;
    return nullptr;
}

std::optional<std::string_view> AfterPrefix(std::string_view name, std::string_view prefix) {
    // Something has to follow the prefix: a bare "Mouse " counts as having none, and Parse goes on
    // to its later tests.
    if (name.size() <= prefix.size()) return std::nullopt;
    if (Lower(name.substr(0, prefix.size())) != Lower(prefix)) return std::nullopt;
    return name.substr(prefix.size());
}

}  // namespace

std::optional<InputSource> InputSource::Parse(std::string_view name) {
    if (auto rest = AfterPrefix(name, "Mouse ")) {
        if (auto button = FindByName(kMouseButtons, *rest)) return InputSource{Kind::MouseButton, *button};
        if (auto axis = FindByName(kMouseAxes, *rest)) return InputSource{Kind::MouseAxis, *axis};
        // Once the prefix fits, the name is settled here: an unknown control such as "Mouse Foo"
        // is refused and not tried as a key.
        return std::nullopt;
    }
    if (auto rest = AfterPrefix(name, "Pad ")) {
        if (auto button = FindByName(kPadButtons, *rest)) return InputSource{Kind::PadButton, *button};
        if (auto axis = FindByName(kPadAxes, *rest)) return InputSource{Kind::PadAxis, *axis};
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    const auto code = KeyCodeFromName(name);
    if (!code) return std::nullopt;
    return InputSource{Kind::Key, *code};
}

std::string InputSource::Name() const {
    const char* found = nullptr;
    switch (kind) {
        case Kind::Key: {
            const std::string key = KeyCodeName(code);
            return !key.empty() ? key : "Key " + std::to_string(code);
        }
        case Kind::MouseButton:
            found = FindName(kMouseButtons, code);
            // A code outside the table still gets a readable name, 9 giving "Mouse Button 9", but
            // Parse does not take such numbered names back.
            return found ? std::string("Mouse ") + found : "Mouse Button " + std::to_string(code);
        case Kind::MouseAxis:
            found = FindName(kMouseAxes, code);
            return found ? std::string("Mouse ") + found : "Mouse Axis " + std::to_string(code);
        case Kind::PadButton:
            found = FindName(kPadButtons, code);
            return found ? std::string("Pad ") + found : "Pad Button " + std::to_string(code);
        case Kind::PadAxis:
            found = FindName(kPadAxes, code);
            return found ? std::string("Pad ") + found : "Pad Axis " + std::to_string(code);
    }
    return "?";
}

}  // namespace cd
