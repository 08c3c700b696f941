/*
 * Works out which state a control is in and shows it as a tint on its target graphic.
 * currentSelectionState walks the canvas groups itself and passes the answer to StateFor, while
 * RefreshVisuals takes that answer from its caller and then picks the colour. Focus, hovering and
 * pressing are not kept here: they live in the EventSystem service, which Select and OnPointerDown
 * write to and StateFor reads back. Nothing is remembered between refreshes, so a changed flag or
 * colour shows at the next RefreshVisuals.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIKind.h"

namespace cd {

namespace {

// The bool only gives the lambda a static to run from, so the names are registered during static
// initialisation. An enumerator added to one of these enums needs its line here too.
[[maybe_unused]] const bool enumNames = [] {
    EnumNames<SelectableTransition>::Register(
        {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
    EnumNames<NavigationMode>::Register(
        {{"None", NavigationMode::None}, {"Automatic", NavigationMode::Automatic}});
    EnumNames<SelectionState>::Register({{"Normal", SelectionState::Normal},
                                         {"Highlighted", SelectionState::Highlighted},
                                         {"Pressed", SelectionState::Pressed},
                                         {"Selected", SelectionState::Selected},
                                         {"Disabled", SelectionState::Disabled}});
    return true;
}();

// Clamped because a multiplier above 1 can push channels out of range: 0.7843 by 2 gives 1.5686,
// which becomes 1. Alpha is scaled along with the colour.
Color Scaled(Color c, float by) {
    return {std::clamp(c.r * by, 0.0f, 1.0f), std::clamp(c.g * by, 0.0f, 1.0f),
            std::clamp(c.b * by, 0.0f, 1.0f), std::clamp(c.a * by, 0.0f, 1.0f)};
}

// Starts at the object itself and climbs its parents; one enabled group that is not interactable
// is enough to refuse. With no groups at all the answer is true.
bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* walk = &object.transform(); walk; walk = walk->parent()) {
        bool stop = false;
        for (const auto& component : walk->gameObject().components()) {
            if (!(UIKindsOf(*component) & kUICanvasGroup)) continue;
            auto* group = static_cast<const CanvasGroup*>(component.get());
            if (group->IsDestroyed() || !group->enabled()) continue;
            if (!group->interactable) return false;
            // Only noted, not acted on at once, so the remaining groups on this same object still
            // get their say before the climb ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

}  // namespace

CD_REFLECT(Selectable) {
    type.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("selectedColor", &Selectable::selectedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("colorMultiplier", &Selectable::colorMultiplier)
        .Field("navigation", &Selectable::navigation)
        .Op("IsInteractable", &Selectable::IsInteractable)
        .Op("currentSelectionState", &Selectable::currentSelectionState)
        .Op("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllowInteraction(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
    return StateFor(GroupsAllowInteraction(gameObject()));
}

// The order of the tests is the priority. Disabled wins over everything, and a focused control
// shows Pressed while held, Selected while merely hovered, and Highlighted only when it lacks the
// focus.
SelectionState Selectable::StateFor(bool groupsAllow) const {
    if (!interactable || !groupsAllow) return SelectionState::Disabled;
    const EventSystem* events = World::Current().FindService<EventSystem>();
    // Without an event system nothing can be hovered or focused, so the control rests at Normal.
    if (!events || !isActiveAndEnabled()) return SelectionState::Normal;
    const GameObject& self = gameObject();
    const bool over = events->IsHovering(self);
    if (over && events->IsPressing(self)) return SelectionState::Pressed;
    if (events->currentSelectedGameObject() == &self) return SelectionState::Selected;
    if (over) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    World::Current().Service<EventSystem>().SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // With navigation None a press leaves the focus where it was; Select does not look at
    // navigation.
    if (IsInteractable() && navigation != NavigationMode::None)
        World::Current().Service<EventSystem>().SetSelectedGameObject(&gameObject());
}

void Selectable::RefreshVisuals(bool groupsAllow) {
    // Runs first and regardless of the target graphic, so a control with none still updates its
    // own parts.
    UpdateVisuals();
    if (Graphic* graphic = targetGraphic.get()) {
        if (transition != SelectableTransition::ColorTint) {
            // White multiplies to no change, which clears a tint left from before the transition
            // was switched off.
            graphic->SetTint(Color::white());
            return;
        }
        Color tint = normalColor;
        switch (StateFor(groupsAllow)) {
            case SelectionState::Highlighted:
                tint = highlightedColor;
                break;
            case SelectionState::Pressed:
                tint = pressedColor;
                break;
            case SelectionState::Selected:
                tint = selectedColor;
                break;
            case SelectionState::Disabled:
                tint = disabledColor;
                break;
            case SelectionState::Normal:
                break;
        }
        graphic->SetTint(Scaled(tint, colorMultiplier));
    }
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Goes straight to the normal colour, so a hover or press tint does not linger on a control
    // that has been switched off.
    if (Graphic* graphic = targetGraphic.get(); graphic && transition == SelectableTransition::ColorTint)
        graphic->SetTint(Scaled(normalColor, colorMultiplier));
}

}  // namespace cd
