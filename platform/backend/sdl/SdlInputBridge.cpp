/*
 * Turns each SDL event into state changes on an InputSystem and owns the game controllers it opens
 * along the way. Key and mouse presses, relative motion and the wheel are dropped while an overlay
 * has that device, but releases and the pointer position pass through. Controller events do not
 * look at the overlay flags at all.
 */
#include "platform/backend/sdl/SdlInputBridge.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/runtime/Log.h"

namespace cd {

SdlInputBridge::SdlInputBridge() = default;

SdlInputBridge::~SdlInputBridge() {
    // Controllers still plugged in at the end are closed here; those removed earlier have already
    // left the list.
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
}

void SdlInputBridge::Handle(const SDL_Event& event, InputSystem& input, bool keyboardTaken, bool mouseTaken,
                            int windowHeight) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // SDL sends key-down again while a key is held, and those repeats are skipped. A key
            // first pressed while the overlay had the keyboard thus stays up for the game until it
            // is pressed afresh.
            if (!event.key.repeat && !keyboardTaken) input.SetKey(event.key.keysym.scancode, true);
            break;
        case SDL_KEYUP:
            input.SetKey(event.key.keysym.scancode, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!mouseTaken) input.SetMouseButton(event.button.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            input.SetMouseButton(event.button.button, false);
            break;
        case SDL_MOUSEMOTION:
            // SDL counts y from the top, the input system from the bottom: in a window 720 high, y
            // 0 becomes 719 and y 719 becomes 0. The relative motion below keeps SDL's sign, with
            // down positive.
            input.SetMousePosition(
                {static_cast<float>(event.motion.x), static_cast<float>(windowHeight - 1 - event.motion.y)});
            if (!mouseTaken)
                input.AddMouseMotion(static_cast<float>(event.motion.xrel),
                                     static_cast<float>(event.motion.yrel));
            break;
        case SDL_MOUSEWHEEL:
            // With flipped scrolling SDL reports the wheel reversed, so negating it gives the same
            // sign for both settings.
            if (!mouseTaken)
                input.AddMouseWheel(static_cast<float>(
                    event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, good only for opening; in the removal event it is
            // the instance id, hence the search there.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                controllers_.push_back(controller);
                const char* name = SDL_GameControllerName(controller);
                Log::Info(std::string("input: game controller connected: ") + (name ? name : "unnamed"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto gone =
                std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* controller) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) ==
                           event.cdevice.which;
                });
            if (gone != controllers_.end()) {
                SDL_GameControllerClose(*gone);
                controllers_.erase(gone);
                // A pad pulled out mid-turn must not leave the wheel turned.
                for (int axis = 0; axis < InputSystem::kPadAxisCount; ++axis) input.SetPadAxis(axis, 0.0f);
                for (int button = 0; button < InputSystem::kPadButtonCount; ++button)
                    input.SetPadButton(button, false);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            input.SetPadButton(event.cbutton.button, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            input.SetPadButton(event.cbutton.button, false);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The axis runs from -32768 to 32767, so the lowest value divides to slightly below -1
            // and needs the clamp.
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            input.SetPadAxis(event.caxis.axis, std::clamp(value, -1.0f, 1.0f));
            break;
        }
        default:
            break;
    }
}

}  // namespace cd
