/*
 * Reduces SDL events to the pointer and focus actions a UI understands. PointerOf handles the
 * mouse and fingers and brings both to drawable pixels, while KeyOf handles keyboard and
 * controller presses. Both give no value for an event they have no meaning for, so a caller can
 * offer the same event to each. Nothing is stored between calls.
 */
#include "platform/backend/sdl/SdlUiEvents.h"

#include <SDL2/SDL.h>

namespace cd {

glm::vec2 SdlUiEvents::ToDrawable(glm::vec2 point, glm::vec2 windowSize, glm::vec2 drawableSize) {
    // A window without width or height gives no scale to divide by, so the point comes back
    // unchanged.
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return point;
    // In an 800x600 window with a 1600x1200 drawable, the point (100, 50) becomes (200, 100).
    return point * drawableSize / windowSize;
}

std::optional<SdlUiEvents::Pointer> SdlUiEvents::PointerOf(const SDL_Event& event, glm::vec2 windowSize,
                                                           glm::vec2 drawableSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Without the touch check a tap would arrive twice, once as a finger and once as the
            // mouse. Other buttons than the left give no pointer.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            return Pointer{
                event.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up, kMousePointer,
                ToDrawable({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                           windowSize, drawableSize)};
        case SDL_MOUSEMOTION:
            // Moves are passed on whether or not a button is held.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return Pointer{
                Phase::Move, kMousePointer,
                ToDrawable({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                           windowSize, drawableSize)};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mask keeps the low 30 bits of SDL's 64-bit finger id, so it fits an int and is
            // never negative, which keeps it apart from the mouse's -1. Down, move and up of one
            // finger get the same id.
            const Phase phase = event.type == SDL_FINGERDOWN ? Phase::Down
                                : event.type == SDL_FINGERUP ? Phase::Up
                                                             : Phase::Move;
            // Finger positions are shares of the window.
            return Pointer{phase, static_cast<int>(event.tfinger.fingerId & 0x3fffffff),
                           glm::vec2(event.tfinger.x, event.tfinger.y) * drawableSize};
        }
        default:
            return std::nullopt;
    }
}

// Reports presses only; a key or button release gives no value.
std::optional<SdlUiEvents::Key> SdlUiEvents::KeyOf(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        switch (event.key.keysym.scancode) {
            case SDL_SCANCODE_LEFT:
                return Key::Left;
            case SDL_SCANCODE_RIGHT:
                return Key::Right;
            case SDL_SCANCODE_UP:
                return Key::Up;
            case SDL_SCANCODE_DOWN:
                return Key::Down;
            case SDL_SCANCODE_TAB:
                // Repeats are let through for Tab and the arrows, so holding one keeps moving the
                // focus.
                return (event.key.keysym.mod & KMOD_SHIFT) ? Key::Previous : Key::Next;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
                // A held Enter must not submit again and again, and Alt+Enter is not a submit at
                // all.
                if (event.key.repeat || (event.key.keysym.mod & KMOD_ALT)) return std::nullopt;
                return Key::Submit;
            case SDL_SCANCODE_ESCAPE:
                // One press cancels once, so holding Escape does not close several layers in a
                // row.
                if (event.key.repeat) return std::nullopt;
                return Key::Cancel;
            default:
                return std::nullopt;
        }
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return Key::Left;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return Key::Right;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return Key::Up;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return Key::Down;
            case SDL_CONTROLLER_BUTTON_A:
                return Key::Submit;
            case SDL_CONTROLLER_BUTTON_B:
                return Key::Cancel;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace cd
