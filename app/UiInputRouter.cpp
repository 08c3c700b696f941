/*
 * Routes pointers and focus keys to the UI, and passes presses the UI did not take to the touch
 * controls. The choice is made once, on the press, and kept in down_ so that later moves and the
 * release reach the same receivers. Keys are handled apart from that, by the focus the EventSystem
 * holds.
 */
#include "app/UiInputRouter.h"

#include <algorithm>

#include "platform/kits/hud/TouchInput.h"
#include "platform/runtime/World.h"
#include "platform/ui/EventSystem.h"

namespace {

constexpr glm::vec2 kReference{1920.0f, 1080.0f};

}  // namespace

// Scales to the reference size and flips y. On a 1280x720 screen, (640, 180) becomes (960, 810),
// since (720 - 180) * 1080 / 720 = 810. A screen without area returns the point unchanged, which
// avoids dividing by zero.
glm::vec2 UiInputRouter::ToCanvas(glm::vec2 screen, glm::vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return screen;
    return {screen.x * kReference.x / screenSize.x, (screenSize.y - screen.y) * kReference.y / screenSize.y};
}

void UiInputRouter::Pointer(const cd::SdlUiEvents::Pointer& pointer, glm::vec2 screenSize) {
    using Phase = cd::SdlUiEvents::Phase;
    cd::EventSystem& events = world_.Service<cd::EventSystem>();
    auto it =
        std::find_if(down_.begin(), down_.end(), [&](const Down& d) { return d.id == pointer.pointerId; });
    const glm::vec2 canvas = ToCanvas(pointer.position, screenSize);
    switch (pointer.phase) {
        case Phase::Down: {
            if (it != down_.end()) return;  // a second press of one pointer: SDL lost its release
            events.PointerDown(pointer.pointerId, pointer.position, screenSize);
            // PressedBy is meaningful only after PointerDown above has let the UI claim the press.
            Down down{pointer.pointerId, !events.PressedBy(pointer.pointerId), pointer.position};
            if (down.touchControls) cd::TouchInput::PointerDown(pointer.pointerId, canvas);
            down_.push_back(down);
            break;
        }
        case Phase::Move:
            // Sent even with no button down, so the EventSystem also sees a hovering pointer.
            events.PointerMove(pointer.pointerId, pointer.position, screenSize);
            if (it != down_.end()) {
                it->last = pointer.position;
                if (it->touchControls) cd::TouchInput::PointerMove(pointer.pointerId, canvas);
            }
            break;
        case Phase::Up:
            // A release without a recorded press reaches neither receiver.
            if (it == down_.end()) return;
            events.PointerUp(pointer.pointerId, pointer.position, screenSize);
            if (it->touchControls) cd::TouchInput::PointerUp(pointer.pointerId, canvas);
            down_.erase(it);
            break;
    }
}

void UiInputRouter::ReleaseAll(glm::vec2 screenSize) {
    // Each Up erases its own entry, which ends the loop. It is sent at the pointer's last known
    // position.
    while (!down_.empty())
        Pointer({cd::SdlUiEvents::Phase::Up, down_.back().id, down_.back().last}, screenSize);
}

bool UiInputRouter::Key(cd::SdlUiEvents::Key key) {
    using K = cd::SdlUiEvents::Key;
    cd::EventSystem& events = world_.Service<cd::EventSystem>();
    const bool focused = static_cast<bool>(events.currentSelectedGameObject());
    switch (key) {
        case K::Submit:
            if (!focused) return false;
            events.Submit();
            return true;
        case K::Cancel:
            return false;
        case K::Next:
        case K::Previous:
            // Works without a focus too, so Tab can take the first one. The result tells whether a
            // control has the focus afterwards.
            events.Navigate(key == K::Next ? cd::MoveDirection::Next : cd::MoveDirection::Previous);
            return static_cast<bool>(events.currentSelectedGameObject());
        default:
            break;
    }
    // A scene with touch driving controls keeps the arrows for driving until a control has the focus.
    if (!focused && world_.FindObjectOfType<cd::TouchInput>()) return false;
    // The key's number is the index, so this order must match the first four values of K.
    constexpr cd::MoveDirection kMoves[] = {cd::MoveDirection::Left, cd::MoveDirection::Up,
                                            cd::MoveDirection::Right, cd::MoveDirection::Down};
    events.Navigate(kMoves[static_cast<int>(key)]);
    return static_cast<bool>(events.currentSelectedGameObject());
}
