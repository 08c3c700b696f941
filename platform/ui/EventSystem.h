#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/MoveDirection.h"
#include "platform/ui/PointerEventData.h"

namespace cd {

class Selectable;
class UILayout;
class World;

// Pointer, gamepad and keyboard input for the world's UI. The desktop player feeds it the
// pointers (mouse and touches, screen pixels from the top-left) and the focus keys; tests and
// the automation console can do the same, headless.
//
// A pointer going down hits the topmost graphic that catches touches (see UILayout::Raycast and
// the canvas groups' blocksRaycasts); the nearest object at or above it with a pointer handler
// takes the press, its drags and its release, and the click when the pointer comes up over it
// again: a button pressed that way is tapped. A control that is not interactable still takes the
// touch (nothing under it is reached) but does nothing with it.
//
// The focus is one selected control. Navigate moves it to the nearest interactable control in a
// direction (or to the next or previous one in order), or lets a slider move its value; Submit
// taps the focused control. With no focus, a move focuses the first control of the topmost canvas.
class EventSystem {
  public:
    explicit EventSystem(World& world);

    void PointerDown(int pointerId, glm::vec2 position, glm::vec2 screenSize);
    void PointerMove(int pointerId, glm::vec2 position, glm::vec2 screenSize);
    void PointerUp(int pointerId, glm::vec2 position, glm::vec2 screenSize);
    void Navigate(MoveDirection direction);
    void Submit();

    // The control with the focus; empty when none (or it went away or stopped taking input).
    Ref<GameObject> currentSelectedGameObject() const;
    // Focuses the object's control; an object without one (or null) clears the focus.
    void SetSelectedGameObject(GameObject* object);

    // Whether the pointer is over a graphic that catches touches (for game code that should ignore
    // touches the UI takes).
    bool IsPointerOverGameObject(int pointerId = -1);
    // The object that took the press of a pointer that is down, else empty.
    Ref<GameObject> PressedBy(int pointerId) const;
    bool IsPressing(const GameObject& object) const;
    bool IsHovering(const GameObject& object) const;

    // The screen size of the last pointer event (the reference resolution before any).
    glm::vec2 screenSize() const { return screen_; }

  private:
    struct Pointer {
        int id = 0;
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> press;  // the handler object that took the press
        Ref<GameObject> hover;  // the handler object the pointer is over
        Ref<GameObject> hit;    // the graphic's object under it
    };

    Pointer& PointerFor(int id);
    UILayout& Layout(glm::vec2 screenSize);
    // The object under a screen point with its nearest handler, as last laid out.
    void Hit(glm::vec2 position, Ref<GameObject>& hit, Ref<GameObject>& handler) const;
    void SetHover(Pointer& pointer, const Ref<GameObject>& handler, const PointerEventData& event);
    PointerEventData EventFor(const Pointer& pointer, glm::vec2 delta) const;
    Selectable* FirstSelectable() const;
    Selectable* Neighbour(Selectable& from, MoveDirection direction) const;

    World& world_;
    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    glm::vec2 screen_{1920.0f, 1080.0f};
};

}  // namespace cd
