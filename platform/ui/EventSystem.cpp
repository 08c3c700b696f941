/*
 * Turns pointer positions into handler calls and focus keys into changes of the selected control.
 * Each pointer event rebuilds the layout, finds the graphic under the point and the nearest object
 * at or above it with a handler, and updates the pointer's press state before the handlers hear of
 * it, so a handler that asks back sees the new state. Press, hover and hit are kept per pointer
 * id, while the focus and the last screen size are shared by all pointers. Hit and the neighbour
 * search read the layout as last built, so their callers rebuild it first.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "platform/runtime/World.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIKind.h"
#include "platform/ui/UILayout.h"

namespace cd {

namespace {

// Gives the component as a handler only while it can take input. The kind flag is a cheap filter
// ahead of the cast, which has to be dynamic because PointerHandler is a separate base and not a
// kind of Component.
PointerHandler* AsHandler(const std::shared_ptr<Component>& component) {
    if (!(UIKindsOf(*component) & kUIPointerHandler)) return nullptr;
    if (component->IsDestroyed() || !component->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(component.get());
}

bool HasHandler(const GameObject& object) {
    for (const auto& component : object.components())
        if (AsHandler(component)) return true;
    return false;
}

// Every handler on the object gets the call; one added or removed by a call takes part from the
// next event.
template <class Call>
void ForEachHandler(const Ref<GameObject>& target, Call call) {
    // An empty target is normal here: a press on bare background or a hover that ends passes one,
    // and nothing is called.
    GameObject* object = target.get();
    if (!object) return;
    // By position, as a call may add components (and so move the list); each is held while called.
    const size_t count = object->components().size();
    // The count taken up front keeps components added by a call out of this event; the second test
    // stops the loop early when a call has shortened the list.
    for (size_t i = 0; i < count && i < object->components().size(); ++i) {
        const std::shared_ptr<Component> component = object->components()[i];
        if (PointerHandler* handler = AsHandler(component)) call(*handler);
    }
}

// Returns the first live, enabled control on the object. Its own interactable switch is not looked
// at, so a greyed-out control still counts here; ForEachNavigable makes that test itself.
Selectable* SelectableOn(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (!(UIKindsOf(*component) & kUISelectable)) continue;
        auto* selectable = static_cast<Selectable*>(component.get());
        if (!selectable->IsDestroyed() && selectable->isActiveAndEnabled()) return selectable;
    }
    return nullptr;
}

// Unit step in screen pixels, where y grows downwards, so Up is negative. Next and Previous have
// no direction and give zero; Neighbour deals with them before it asks.
glm::vec2 Direction(MoveDirection move) {
    switch (move) {
        case MoveDirection::Left:
            return {-1.0f, 0.0f};
        case MoveDirection::Right:
            return {1.0f, 0.0f};
        case MoveDirection::Up:
            return {0.0f, -1.0f};
        case MoveDirection::Down:
            return {0.0f, 1.0f};
        default:
            return {0.0f, 0.0f};
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

// Rebuilds on every call, so that hits and focus moves follow objects that moved or changed since
// the last event. The size is kept for the calls that bring none, such as Navigate.
UILayout& EventSystem::Layout(glm::vec2 screenSize) {
    screen_ = screenSize;
    UILayout& layout = world_.Service<UILayout>();
    layout.Build(screenSize);
    return layout;
}

// Finds the pointer's record or adds one on first use. Records are never removed, but adding one
// can move the others, so a reference from here must not be used after handlers have run, as they
// may send events of their own.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& pointer : pointers_)
        if (pointer.id == id) return pointer;
    Pointer& made = pointers_.emplace_back();
    made.id = id;
    return made;
}

// The layout must have been built earlier, as the service is used here without a check. Both
// results are cleared first: over nothing both stay empty, and over a graphic with no handler
// above it only hit is set.
void EventSystem::Hit(glm::vec2 position, Ref<GameObject>& hit, Ref<GameObject>& handler) const {
    hit.Reset();
    handler.Reset();
    const UILayout& layout = *world_.FindService<UILayout>();
    const int index = layout.Raycast(position);
    if (index < 0) return;
    GameObject& object = *layout.elements()[static_cast<size_t>(index)].object;
    hit = Ref<GameObject>(object);
    for (Transform* walk = &object.transform(); walk; walk = walk->parent())
        if (HasHandler(walk->gameObject())) {
            handler = Ref<GameObject>(walk->gameObject());
            return;
        }
}

// Takes press and hit from the record as it stands, so callers must update or clear those fields
// on the right side of this call. The hovered object is the graphic's own object, not the handler
// above it.
PointerEventData EventSystem::EventFor(const Pointer& pointer, glm::vec2 delta) const {
    PointerEventData event;
    event.pointerId = pointer.id;
    event.position = pointer.position;
    event.delta = delta;
    event.pressPosition = pointer.pressPosition;
    event.screenSize = screen_;
    event.pointerPress = pointer.press;
    event.hovered = pointer.hit;
    return event;
}

void EventSystem::SetHover(Pointer& pointer, const Ref<GameObject>& handler, const PointerEventData& event) {
    // Moving about within one handler's graphics changes the hit but not the handler, and so sends
    // no enter or exit.
    if (pointer.hover == handler) return;
    const Ref<GameObject> left = pointer.hover;
    // Stored before the calls, so IsHovering already gives the new answer inside them. The pointer
    // record is not touched again afterwards, since a handler may have caused it to move.
    pointer.hover = handler;
    ForEachHandler(left, [&](PointerHandler& h) { h.OnPointerExit(event); });
    ForEachHandler(handler, [&](PointerHandler& h) { h.OnPointerEnter(event); });
}

void EventSystem::PointerDown(int pointerId, glm::vec2 position, glm::vec2 screenSize) {
    // A press whose release never came ends here, where the new one starts.
    if (PointerFor(pointerId).down) PointerUp(pointerId, position, screenSize);
    // Comes after the forced release above, whose handlers may have changed the UI. For the same
    // reason the record is looked up again below.
    Layout(screenSize);
    Pointer& pointer = PointerFor(pointerId);
    const glm::vec2 delta = position - pointer.position;
    pointer.position = pointer.pressPosition = position;
    pointer.down = true;
    Ref<GameObject> handler;
    Hit(position, pointer.hit, handler);
    // The press belongs to this object until the release, wherever the pointer goes. It may be
    // empty, and the pointer still counts as down.
    pointer.press = handler;

    // A press anywhere but on the focused control takes the focus away (the control pressed takes it).
    GameObject* focusOwner = nullptr;
    for (Transform* walk = pointer.hit ? &pointer.hit->transform() : nullptr; walk && !focusOwner;
         walk = walk->parent())
        if (SelectableOn(walk->gameObject())) focusOwner = &walk->gameObject();
    // This only clears the focus. Pressing the focused control, or a graphic below it in the
    // hierarchy, keeps it, because the walk up finds the same owner.
    if (selected_.get() != focusOwner) selected_.Reset();

    const PointerEventData event = EventFor(pointer, delta);
    // Enter comes before down, so a finger that lands on a control sends both, in that order. The
    // local handler is used for the press, not the record, which may be stale after these calls.
    SetHover(pointer, handler, event);
    ForEachHandler(handler, [&](PointerHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position, glm::vec2 screenSize) {
    Layout(screenSize);
    Pointer& pointer = PointerFor(pointerId);
    const glm::vec2 delta = position - pointer.position;
    pointer.position = position;
    Ref<GameObject> handler;
    Hit(position, pointer.hit, handler);
    const PointerEventData event = EventFor(pointer, delta);
    // Copied before the hover calls, which may add a pointer and so move the record. Drags go to
    // the object that took the press, even when the pointer is now over another one.
    const bool down = pointer.down;
    const Ref<GameObject> press = pointer.press;
    SetHover(pointer, handler, event);
    if (down) ForEachHandler(press, [&](PointerHandler& h) { h.OnDrag(event); });
}

void EventSystem::PointerUp(int pointerId, glm::vec2 position, glm::vec2 screenSize) {
    Layout(screenSize);
    Pointer& pointer = PointerFor(pointerId);
    const glm::vec2 delta = position - pointer.position;
    pointer.position = position;
    Ref<GameObject> handler;
    Hit(position, pointer.hit, handler);
    const bool wasDown = pointer.down;
    const Ref<GameObject> press = pointer.press;
    // Built while the press is still recorded, so that the release and click handlers can read
    // which object took it. The record is cleared straight after, and PressedBy and IsPressing
    // then report the pointer as up during those calls.
    const PointerEventData event = EventFor(pointer, delta);
    pointer.down = false;
    pointer.press.Reset();
    if (wasDown) {
        ForEachHandler(press, [&](PointerHandler& h) { h.OnPointerUp(event); });
        // The click follows the release, and only when the object hit at the start of this event
        // is the one pressed. Press A, slide to B and let go: A gets the release, and neither gets
        // a click.
        if (press && press == handler)
            ForEachHandler(press, [&](PointerHandler& h) { h.OnPointerClick(event); });
    }
    // A finger that lifts is over nothing any more; a mouse stays where it is.
    Pointer& after = PointerFor(pointerId);
    SetHover(after, pointerId >= 0 ? Ref<GameObject>() : handler, event);
}

// The check is made on reading and leaves the stored focus alone, so a control switched off and on
// again has the focus back if nothing changed it in between.
Ref<GameObject> EventSystem::currentSelectedGameObject() const {
    GameObject* object = selected_.get();
    if (!object || !object->activeInHierarchy() || !SelectableOn(*object)) return Ref<GameObject>();
    return selected_;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (object && !object->IsDestroyed() && SelectableOn(*object))
        selected_ = Ref<GameObject>(*object);
    else
        selected_.Reset();
}

// Tests the pointer's last known position against a fresh layout, so the answer follows UI that
// appeared or went away under a resting pointer. An id that has sent no event yet gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (const Pointer& pointer : pointers_)
        if (pointer.id == pointerId) return Layout(screen_).Raycast(pointer.position) >= 0;
    return false;
}

Ref<GameObject> EventSystem::PressedBy(int pointerId) const {
    for (const Pointer& pointer : pointers_)
        if (pointer.id == pointerId && pointer.down) return pointer.press;
    return Ref<GameObject>();
}

// True if at least one pointer holds the object; with two fingers on a pedal, lifting one leaves
// it pressed.
bool EventSystem::IsPressing(const GameObject& object) const {
    for (const Pointer& pointer : pointers_)
        if (pointer.down && pointer.press == &object) return true;
    return false;
}

bool EventSystem::IsHovering(const GameObject& object) const {
    for (const Pointer& pointer : pointers_)
        if (pointer.hover == &object) return true;
    return false;
}

// In focus order: the topmost canvas first, each in hierarchy order.
template <class Visit>
static void ForEachNavigable(const UILayout& layout, Visit visit) {
    const auto& order = layout.drawOrder();
    // The draw order runs from back to front, so it is walked in reverse to begin with the topmost
    // batch. Elements inside a batch keep their forward order. World-space canvases are left out
    // of focus moves.
    for (auto batch = order.rbegin(); batch != order.rend(); ++batch) {
        const UILayout::Batch& b = layout.batches()[*batch];
        if (b.mode == RenderMode::WorldSpace) continue;
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
            const UILayout::Element& element = layout.elements()[i];
            if (!element.interactable) continue;
            Selectable* selectable = SelectableOn(*element.object);
            // Both switches must be on: the element's, tested above, and the control's own. A
            // control with navigation set to None can still be focused by other means, but no move
            // lands on it.
            if (!selectable || !selectable->interactable || selectable->navigation == NavigationMode::None)
                continue;
            if (!visit(*selectable, element)) return;
        }
    }
}

Selectable* EventSystem::FirstSelectable() const {
    Selectable* first = nullptr;
    ForEachNavigable(*world_.FindService<UILayout>(), [&](Selectable& selectable, const UILayout::Element&) {
        first = &selectable;
        return false;
    });
    return first;
}

// Next and Previous follow the focus order, and the four sides compare positions on screen. Null
// means there is nowhere to go, and Navigate then leaves the focus where it is.
Selectable* EventSystem::Neighbour(Selectable& from, MoveDirection move) const {
    const UILayout& layout = *world_.FindService<UILayout>();
    if (move == MoveDirection::Next || move == MoveDirection::Previous) {
        Selectable* first = nullptr;
        Selectable* last = nullptr;
        Selectable* before = nullptr;
        Selectable* after = nullptr;
        bool seen = false;
        // One pass collects all that either move needs. With A, B, C in order and from at B,
        // before ends as A, after as C, first as A and last as C.
        ForEachNavigable(layout, [&](Selectable& selectable, const UILayout::Element&) {
            if (!first) first = &selectable;
            if (&selectable == &from) {
                seen = true;
            } else if (seen && !after) {
                after = &selectable;
            } else if (!seen) {
                before = &selectable;
            }
            last = &selectable;
            return true;
        });
        // The control we come from may not be in the order, for instance when its navigation is
        // None; the move then starts at the first control, or gives null if there are none.
        if (!seen) return first;
        // Round the end to the other end.
        if (move == MoveDirection::Next) return after ? after : (first != &from ? first : nullptr);
        // From A in A, B, C there is nothing before, so Previous gives C. When from is the only
        // control, it is also the last, and the result is null.
        return before ? before : (last != &from ? last : nullptr);
    }

    const int index = layout.IndexOf(from.gameObject());
    // A focused object that has no element in the layout has no place to measure from.
    if (index < 0) return nullptr;
    const UIRect bounds = UILayout::BoundsOf(layout.elements()[static_cast<size_t>(index)]);
    const glm::vec2 direction = Direction(move);
    // From the middle of the edge facing the move, the control whose centre lies most nearly
    // that way, nearer ones first.
    const glm::vec2 edge = bounds.center() + direction * bounds.size() * 0.5f;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    ForEachNavigable(layout, [&](Selectable& selectable, const UILayout::Element& element) {
        if (&selectable == &from) return true;
        const glm::vec2 toward = UILayout::BoundsOf(element).center() - edge;
        const float along = glm::dot(direction, toward);
        // Drops controls level with or behind the edge. It also keeps the division below from
        // meeting a zero distance.
        if (along <= 0.0f) return true;
        // Dividing by the squared distance favours both near and straight ahead. Moving right, a
        // centre 100 px ahead scores 100/10000 = 0.01; one 200 px ahead, or 100 ahead and 100 to
        // the side, scores 0.005. On a tie the earlier one in focus order stays.
        const float score = along / glm::dot(toward, toward);
        if (score > bestScore) {
            bestScore = score;
            best = &selectable;
        }
        return true;
    });
    return best;
}

// Needs no screen size from the caller, as it lays out with the last one. With no usable focus the
// move is spent on focusing the first control, whatever its direction.
void EventSystem::Navigate(MoveDirection direction) {
    Layout(screen_);
    GameObject* current = currentSelectedGameObject().get();
    Selectable* from = current ? SelectableOn(*current) : nullptr;
    if (!from) {
        if (Selectable* first = FirstSelectable()) selected_ = Ref<GameObject>(first->gameObject());
        return;
    }
    // The control is asked first; when it returns true it has used the move itself, and the focus
    // stays.
    if (from->OnMove(direction)) return;
    if (Selectable* next = Neighbour(*from, direction)) selected_ = Ref<GameObject>(next->gameObject());
}

// Unlike Navigate, this does nothing without a focus and does not pick a first control.
void EventSystem::Submit() {
    GameObject* current = currentSelectedGameObject().get();
    if (Selectable* selectable = current ? SelectableOn(*current) : nullptr) selectable->OnSubmit();
}

}  // namespace cd
