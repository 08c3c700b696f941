/*
 * Translates key names to codes and back through SDL's scancode names. An empty or unknown name
 * gives no value, and a code without a name gives an empty string.
 */
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include "platform/input/KeyNames.h"

namespace cd {

// The input folder numbers pad controls as SDL does, without including SDL.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_GUIDE == 5 &&
              SDL_CONTROLLER_BUTTON_START == 6 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);

std::optional<int> KeyCodeFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // SDL reads up to a terminating zero, which a string_view need not have, so the name is copied
    // first.
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return static_cast<int>(code);
}

std::string KeyCodeName(int code) {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return name ? name : "";
}

}  // namespace cd
