#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/input/InputActionBinding.h"

namespace cd {

// Which keys, buttons and sticks drive which action, kept in input.json in the data folder:
//
//   { "version": 1, "deadZone": 0.2, "mouseSensitivity": 0.1,
//     "actions": { "steer": { "positive": ["D", "Right", "Pad LeftX"], "negative": ["A", "Left"],
//                             "sensitivity": 3, "gravity": 3, "snap": true },
//                  "handbrake": { "positive": ["Space", "Pad B"] }, ... } }
//
// Source names are those of InputSource. An action left out of the file keeps its default
// bindings; an action the game does not know is ignored with a warning. `deadZone` is the part of
// a stick's or trigger's travel that reads as 0; `mouseSensitivity` scales mouse movement (pixels)
// into look input.
class InputBindings {
  public:
    static constexpr const char* kFileName = "input.json";
    static constexpr int kVersion = 1;

    std::vector<InputActionBinding> actions;
    float deadZone = 0.2f;
    float mouseSensitivity = 0.1f;

    const InputActionBinding* Find(std::string_view action) const;

    // Keyboard, mouse and gamepad bindings for every action in InputActions.
    static InputBindings Defaults();
    // Throws InputBindingsError naming the key at fault. `unknownActions` gets the names of
    // actions in the file that the game does not have.
    static InputBindings FromJson(const nlohmann::json& json,
                                  std::vector<std::string>* unknownActions = nullptr);
    nlohmann::json ToJson() const;

    // The bindings in `file`. A missing file is written with the defaults; a file that cannot be
    // read or used gets a warning naming it and what is wrong, and the defaults are used while the
    // file is left as it is for the player to mend.
    static InputBindings LoadOrCreate(const std::filesystem::path& file);
};

}  // namespace cd
