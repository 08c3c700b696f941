/*
 * Flattens the object trees under the registered canvases into one list of elements, cut into
 * batches, and answers hit tests and coordinate questions from it. Build starts a batch for each
 * active root canvas, fills the batches in turn by walking their objects depth first, then sorts
 * batch indices into drawing order. A nested canvas that overrides sorting is queued as a further
 * batch during the walk; batches_ and pending_ grow together, so one index serves both. The
 * queries read what the last Build left, so they follow it.
 */
#include "platform/ui/UILayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_transform_2d.hpp>
#include <limits>

#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIKind.h"

namespace cd {

namespace {

float Fraction(float value) {
    // A NaN or infinite alpha becomes 0, so it cannot spread through the product of the groups.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// The groups on one object: whether one of them cuts off the groups above.
bool ApplyGroups(const GameObject& object, UILayout::Groups& groups) {
    bool ignoreParents = false;
    for (const auto& component : object.components()) {
        if (!(UIKindsOf(*component) & kUICanvasGroup)) continue;
        auto* group = static_cast<const CanvasGroup*>(component.get());
        if (group->IsDestroyed() || !group->enabled()) continue;
        // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while the two flags can only go from true
        // to false.
        groups.alpha *= Fraction(group->alpha);
        groups.interactable = groups.interactable && group->interactable;
        groups.blocksRaycasts = groups.blocksRaycasts && group->blocksRaycasts;
        ignoreParents = ignoreParents || group->ignoreParentGroups;
    }
    return ignoreParents;
}

// Lower ranks are drawn earlier; a mode not named here ranks with the overlays, on top.
int RenderRank(RenderMode mode) {
    switch (mode) {
        case RenderMode::WorldSpace:
            return 0;
        case RenderMode::ScreenSpaceCamera:
            return 1;
        default:
            return 2;
    }
}

// A world-space canvas without a camera of its own takes touches through the main camera.
const Camera* MainCamera() {
    if (auto main = GameObject::FindWithTag("MainCamera"))
        if (auto camera = main->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera.get();
    return nullptr;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}

}  // namespace

UILayout::UILayout(World& world) : world_(world) {}

void UILayout::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would start two root batches, and so be laid out twice.
    for (const auto& known : canvases_)
        if (known.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UILayout::RemoveCanvas(Canvas& canvas) {
    // Entries whose reference has become empty are swept out in the same pass.
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(),
                       [&](const Ref<Canvas>& known) { return !known || known.get() == &canvas; }),
        canvases_.end());
}

UILayout::Groups UILayout::GroupsAt(const GameObject& object, bool includeSelf) {
    Groups groups;
    const Transform* walk = &object.transform();
    if (!includeSelf) walk = walk->parent();
    // The walk goes upwards, so a group that ignores its parents still applies its own values
    // before the loop stops. Visit goes downwards and has to reset what it inherited instead.
    for (; walk; walk = walk->parent())
        if (ApplyGroups(walk->gameObject(), groups)) break;
    return groups;
}

bool UILayout::HierarchyBefore(const GameObject& a, const GameObject& b) {
    const Transform* x = &a.transform();
    const Transform* y = &b.transform();
    // An object does not come before itself, which std::sort requires of its comparison.
    if (x == y) return false;
    int dx = Depth(x), dy = Depth(y);
    const int depthA = dx, depthB = dy;
    // The deeper object climbs first: at depths 4 and 2, x goes up two parents and both stand at
    // depth 2.
    for (; dx > dy; --dx) x = x->parent();
    for (; dy > dx; --dy) y = y->parent();
    if (x == y) return depthA < depthB;  // one holds the other: the parent comes first
    // At equal depth both climb in step, so the loop ends at siblings, or at two roots, whose
    // parents are both null.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (!x->parent()) return x->gameObject().GetInstanceID() < y->gameObject().GetInstanceID();
    return x->GetSiblingIndex() < y->GetSiblingIndex();
}

void UILayout::Build(glm::vec2 screenSize) {
    screen_ = screenSize;
    elements_.clear();
    batches_.clear();
    pending_.clear();
    drawOrder_.clear();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i].get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) StartRoot(*canvas);
    }
    // Canvases that override sorting are found while filling, and queued behind.
    for (size_t i = 0; i < batches_.size(); ++i) Fill(i);

    // Only indices are sorted. The batches stay where they are, so the batch number held in each
    // element remains right.
    for (uint32_t i = 0; i < batches_.size(); ++i) drawOrder_.push_back(i);
    std::sort(drawOrder_.begin(), drawOrder_.end(), [this](uint32_t a, uint32_t b) {
        const Batch& x = batches_[a];
        const Batch& y = batches_[b];
        // The mode outweighs sortingOrder: an overlay of order -5 is still drawn after a camera
        // canvas of order 10. Equal orders fall back to the hierarchy.
        if (RenderRank(x.mode) != RenderRank(y.mode)) return RenderRank(x.mode) < RenderRank(y.mode);
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        return HierarchyBefore(x.canvas->gameObject(), y.canvas->gameObject());
    });
}

void UILayout::StartRoot(Canvas& canvas) {
    Batch batch;
    batch.canvas = batch.rootCanvas = &canvas;
    batch.mode = canvas.renderMode;
    batch.sortingOrder = canvas.sortingOrder;
    batch.planeDistance = canvas.planeDistance;
    Pending start;
    start.start = &canvas.gameObject();
    start.root = true;
    // Only the groups above the canvas are gathered, because Visit applies the canvas object's
    // own; including them here would multiply their alpha in twice.
    start.groups = GroupsAt(canvas.gameObject(), false);
    if (batch.mode == RenderMode::WorldSpace) {
        auto own = canvas.GetComponent<RectTransform>();
        // Without a RectTransform the canvas counts as 100 by 100 units with a centred pivot.
        const glm::vec2 size = own ? own->sizeDelta : glm::vec2(100.0f);
        const glm::vec2 pivot = own ? own->pivot : glm::vec2(0.5f);
        batch.size = size;
        // The pivot becomes the origin: a 200 by 100 canvas with pivot 0.5, 0.5 gets a rectangle
        // starting at -100, -50.
        start.parentRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        // Flips y, from the canvas's y up to the batch's y down. planeToWorld flips it back, so
        // the two must change together.
        start.parentToSpace = glm::mat3(1, 0, 0, 0, -1, 0, 0, 0, 1);
        batch.planeToWorld =
            canvas.transform().localToWorldMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1));
        batch.camera = canvas.worldCamera.get();
    } else {
        auto scaler = canvas.GetComponent<CanvasScaler>();
        const float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screen_) : 1.0f;
        // A 1920 by 1080 screen at scale 2 makes a canvas of 960 by 540 units.
        const glm::vec2 size = screen_ / scale;
        batch.scale = scale;
        batch.size = size;
        start.parentRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // glm takes columns, so the last three numbers move the canvas's origin to the middle of
        // the screen. In the example above, the corner -480, 270 lands at -960 + 960, -540 + 540,
        // the top-left pixel.
        start.parentToSpace = glm::mat3(scale, 0, 0, 0, -scale, 0, screen_.x * 0.5f, screen_.y * 0.5f, 1);
        if (batch.mode == RenderMode::ScreenSpaceCamera) batch.camera = canvas.worldCamera.get();
    }
    batches_.push_back(batch);
    pending_.push_back(start);
}

void UILayout::Fill(size_t index) {
    // A copy, because Visit can push to pending_ and move its storage. For the same reason the
    // batch is reached by index on each line.
    const Pending start = pending_[index];
    batches_[index].first = static_cast<uint32_t>(elements_.size());
    Visit(*start.start, start.parent, start.parentToSpace, start.parentRect, start.groups, index, true);
    // Nested override canvases are queued rather than visited at once, so what was appended here
    // is one unbroken run of this batch.
    batches_[index].count = static_cast<uint32_t>(elements_.size()) - batches_[index].first;
}

void UILayout::Visit(GameObject& object, int parent, const glm::mat3& parentToSpace, const UIRect& parentRect,
                     Groups groups, size_t batch, bool first) {
    RectTransform* rectTransform = nullptr;
    bool ignoreParents = false;
    for (const auto& component : object.components()) {
        const uint8_t kinds = UIKindsOf(*component);
        if (!kinds || component->IsDestroyed()) continue;
        // This first pass only gathers facts: the rectangle, a nested canvas that ends the visit,
        // and whether inherited groups count. Nothing is appended before it is over.
        if (kinds & kUIRectTransform) {
            rectTransform = static_cast<RectTransform*>(component.get());
        } else if ((kinds & kUICanvas) && !first) {
            auto* canvas = static_cast<Canvas*>(component.get());
            // A disabled nested canvas hides its object and all that lies below it.
            if (!canvas->enabled()) return;
            if (canvas->overrideSorting) {
                // The copy keeps the mode, camera, scale and root canvas of the batch around it;
                // Fill sets its own first and count later. The groups queued are those from above,
                // since this object's own are applied when it is visited again with `first` set,
                // which also keeps it from being queued a second time.
                Batch nested = batches_[batch];
                nested.canvas = canvas;
                nested.sortingOrder = canvas->sortingOrder;
                batches_.push_back(nested);
                pending_.push_back({&object, parent, parentToSpace, parentRect, groups, false});
                return;
            }
        } else if ((kinds & kUICanvasGroup) && static_cast<CanvasGroup*>(component.get())->enabled()) {
            ignoreParents = ignoreParents || static_cast<CanvasGroup*>(component.get())->ignoreParentGroups;
        }
    }
    // Must come before ApplyGroups, which multiplies into whatever it is given.
    if (ignoreParents) groups = Groups{};
    ApplyGroups(object, groups);

    Element element;
    element.object = &object;
    element.rectTransform = rectTransform;
    element.batch = static_cast<int>(batch);
    element.parent = parent;
    element.alpha = groups.alpha;
    element.interactable = groups.interactable;
    element.blocksRaycasts = groups.blocksRaycasts;
    // A root canvas takes the rectangle and matrix StartRoot worked out, not its own anchors. A
    // nested canvas that starts a batch is placed like an ordinary child.
    if (first && pending_[batch].root) {
        element.toSpace = parentToSpace;
        element.rect = parentRect;
    } else if (rectTransform) {
        const Transform& transform = object.transform();
        glm::mat3 local = glm::translate(glm::mat3(1.0f), rectTransform->PivotPositionIn(parentRect));
        const glm::quat turn = transform.localRotation();
        // An unturned quaternion has w 1 and needs no rotation. Otherwise the angle is read from
        // where the x axis goes: a quarter turn about z sends 1, 0 to 0, 1, and atan2 gives 90
        // degrees in radians.
        if (turn.w < 1.0f) {
            const glm::vec3 across = turn * glm::vec3(1, 0, 0);
            local = glm::rotate(local, std::atan2(across.y, across.x));
        }
        const glm::vec3 scale = transform.localScale();
        if (scale.x != 1.0f || scale.y != 1.0f) local = glm::scale(local, glm::vec2(scale));
        // Built as move, turn, scale, so a point is scaled first, then turned about the pivot, and
        // moved last.
        element.toSpace = parentToSpace * local;
        element.rect = rectTransform->RectIn(parentRect);
    } else {
        element.toSpace = parentToSpace;
        element.rect = parentRect;
    }
    // The component keeps its rectangle from the latest layout.
    if (rectTransform) rectTransform->rect_ = element.rect;

    for (const auto& component : object.components()) {
        const uint8_t kinds = UIKindsOf(*component);
        if (!(kinds & (kUISelectable | kUIGraphic)) || component->IsDestroyed() ||
            !component->IsEnabledSelf())
            continue;
        // A layout thus also has an effect on the controls: each enabled one refreshes its looks
        // from what the groups allow.
        if (kinds & kUISelectable)
            static_cast<Selectable*>(component.get())->RefreshVisuals(groups.interactable);
        else if (static_cast<const Graphic*>(component.get())->raycastTarget)
            element.raycastTarget = true;
    }

    // The parent goes in before its children, so it has the lower index and is drawn beneath them.
    // Children are given local copies, as their own push_back may move elements_.
    const int index = static_cast<int>(elements_.size());
    const glm::mat3 toSpace = element.toSpace;
    const UIRect rect = element.rect;
    elements_.push_back(element);
    for (Transform* child : object.transform().children()) {
        GameObject& next = child->gameObject();
        if (!next.IsDestroyed() && next.activeInHierarchy())
            Visit(next, index, toSpace, rect, groups, batch, false);
    }
}

int UILayout::Raycast(glm::vec2 screenPoint) const {
    for (auto order = drawOrder_.rbegin(); order != drawOrder_.rend(); ++order) {
        const Batch& batch = batches_[*order];
        glm::vec2 point;
        if (!ToBatchSpace(batch, screenPoint, point)) continue;
        // Counts down from the last drawn element; with first 3 and count 2 it tries 4, then 3,
        // and an empty batch tries none. Alpha is not looked at, so an element faded to 0 still
        // catches touches.
        for (uint32_t i = batch.first + batch.count; i-- > batch.first;) {
            const Element& element = elements_[i];
            if (!element.raycastTarget || !element.blocksRaycasts) continue;
            const glm::vec3 local = glm::inverse(element.toSpace) * glm::vec3(point, 1.0f);
            if (element.rect.Contains(glm::vec2(local))) return static_cast<int>(i);
        }
    }
    return -1;
}

int UILayout::IndexOf(const GameObject& object) const {
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].object == &object) return static_cast<int>(i);
    return -1;
}

bool UILayout::ToBatchSpace(const Batch& batch, glm::vec2 screenPoint, glm::vec2& point) const {
    if (batch.mode != RenderMode::WorldSpace) {
        point = screenPoint;
        return true;
    }
    const Camera* camera = batch.camera ? batch.camera : MainCamera();
    // Written as negations so that a NaN screen size is refused along with zero and negative ones.
    if (!camera || camera->IsDestroyed() || !(screen_.x > 0.0f) || !(screen_.y > 0.0f)) return false;
    // The ray through the pixel, as the camera sees it (its aspect is the screen's).
    const Transform& eye = camera->transform();
    // Half the vertical angle: 60 degrees gives tan 30, about 0.577, and on a 1920 by 1080 screen
    // tanX is about 1.026.
    const float tanY = std::tan(glm::radians(std::clamp(camera->fieldOfView, 0.001f, 179.0f)) * 0.5f);
    const float tanX = tanY * screen_.x / screen_.y;
    // Pixels become -1..1 with y turned upwards: on that screen, pixel 480, 270 gives -0.5, 0.5.
    const float ndcX = screenPoint.x / screen_.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screenPoint.y / screen_.y * 2.0f;
    const glm::vec3 direction = eye.forward() + eye.right() * (ndcX * tanX) + eye.up() * (ndcY * tanY);
    const glm::mat4 toPlane = glm::inverse(batch.planeToWorld);
    // The eye is a position, with w 1, and takes the matrix's translation; the ray is a direction,
    // with w 0, and must not.
    const glm::vec3 origin = glm::vec3(toPlane * glm::vec4(eye.position(), 1.0f));
    const glm::vec3 along = glm::vec3(toPlane * glm::vec4(direction, 0.0f));
    if (std::abs(along.z) < 1e-6f) return false;
    // In plane space the canvas is z = 0, so this solves origin.z + distance * along.z = 0: an
    // origin at 10 with a step of -2 gives 5. A ray along the plane was refused above, and a plane
    // behind the eye gives a distance that is not positive.
    const float distance = -origin.z / along.z;
    if (!(distance > 0.0f)) return false;
    const glm::vec3 hit = origin + along * distance;
    point = glm::vec2(hit);
    return true;
}

bool UILayout::ScreenPointToLocal(const GameObject& object, glm::vec2 screenPoint, glm::vec2& local) const {
    const int index = IndexOf(object);
    if (index < 0) return false;
    const Element& element = elements_[static_cast<size_t>(index)];
    glm::vec2 point;
    if (!ToBatchSpace(batches_[static_cast<size_t>(element.batch)], screenPoint, point)) return false;
    local = glm::vec2(glm::inverse(element.toSpace) * glm::vec3(point, 1.0f));
    return true;
}

UIRect UILayout::LocalRectOf(const GameObject& object) const {
    const int index = IndexOf(object);
    return index < 0 ? UIRect{} : elements_[static_cast<size_t>(index)].rect;
}

UIRect UILayout::BoundsOf(const Element& element) {
    const UIRect& r = element.rect;
    // All four corners are needed because a turned rectangle's extremes can be at any of them: 100
    // by 20 turned a quarter has a box of 20 by 100.
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = glm::vec2(element.toSpace * glm::vec3(corner, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

UIRect UILayout::ScreenRectOf(const GameObject& object) const {
    const int index = IndexOf(object);
    if (index < 0) return {};
    const Element& element = elements_[static_cast<size_t>(index)];
    // Such a batch is measured in canvas units on its plane, not in screen pixels.
    if (batches_[static_cast<size_t>(element.batch)].mode == RenderMode::WorldSpace) return {};
    return BoundsOf(element);
}

}  // namespace cd
