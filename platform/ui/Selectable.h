#pragma once

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/MoveDirection.h"
#include "platform/ui/NavigationMode.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/SelectableTransition.h"
#include "platform/ui/SelectionState.h"

namespace cd {

// The base of the controls a player works: buttons, sliders, toggles. It takes input only while
// interactable — its own flag and every canvas group above it allowing it — and shows its state
// by tinting its target graphic (instantly; there is no fade).
class Selectable : public Behaviour, public PointerHandler {
  public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic{"targetGraphic"};
    Color normalColor = Color::white();
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1.0f;
    NavigationMode navigation = NavigationMode::Automatic;

    // Its own flag and the canvas groups above it (up to one that ignores its parents).
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // Gives it the gamepad/keyboard focus.
    void Select();

    // A gamepad/keyboard "submit" while it has the focus.
    virtual void OnSubmit() {}
    // A focus move while it has the focus; true when the control used it itself (a slider moving
    // its value) rather than letting the focus move on.
    virtual bool OnMove(MoveDirection /*direction*/) { return false; }

    void OnPointerDown(const PointerEventData& event) override;

    // Called as its canvas is laid out, before the objects under it: brings what it shows (tint,
    // a slider's fill and handle, a toggle's check mark) up to date. `groupsAllow` is whether the
    // canvas groups above it allow interaction.
    void RefreshVisuals(bool groupsAllow);

    // A target graphic left empty is the graphic on the same object, as the editor would set it.
    void Awake() override;
    void OnDisable() override;

  protected:
    Selectable() = default;
    virtual void UpdateVisuals() {}

  private:
    SelectionState StateFor(bool groupsAllow) const;
};

}  // namespace cd
