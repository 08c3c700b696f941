#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/ui/RenderMode.h"
#include "platform/ui/UIRect.h"

namespace cd {

class Camera;
class Canvas;
class GameObject;
class RectTransform;
class World;

// The world's UI laid out for one screen size: every active object under an enabled canvas, its
// rectangle, where that rectangle is on screen, and what the canvas groups above it allow. The
// draw list, the event system and the sliders read it; it is laid out again for each of them
// (each pointer event, each frame drawn), so it is never stale, and without allocating once its
// lists have grown to the UI's size.
//
// Screen positions are pixels from the top-left corner of the screen, y down. Objects are laid
// out in their own space (canvas units, y up, the pivot at the origin).
class UILayout {
  public:
    // One laid-out object.
    struct Element {
        GameObject* object = nullptr;
        RectTransform* rectTransform = nullptr;  // null: it fills its parent
        glm::mat3 toSpace{1.0f};  // own space → its batch's space (screen pixels, or a world canvas's plane)
        UIRect rect;              // in its own space
        float alpha = 1.0f;       // the canvas groups' alphas multiplied
        bool interactable = true;
        bool blocksRaycasts = true;
        bool raycastTarget = false;  // it has an enabled graphic that catches touches
        int batch = 0;
        int parent = -1;  // element index; -1 for the first of a batch
    };

    // A run of elements drawn together: a root canvas, or a canvas inside one that overrides
    // sorting (without its own subtree's override canvases, which are batches of their own).
    struct Batch {
        Canvas* canvas = nullptr;      // the canvas whose sortingOrder places it
        Canvas* rootCanvas = nullptr;  // the root canvas it lies in
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        int sortingOrder = 0;
        uint32_t first = 0;  // its elements, in hierarchy order
        uint32_t count = 0;
        float scale = 1.0f;    // screen pixels per canvas unit (screen space)
        glm::vec2 size{0.0f};  // the root canvas in canvas units
        // World space: its space (x right, y down, canvas units) into the world. Identity otherwise.
        glm::mat4 planeToWorld{1.0f};
        // The canvas's camera: the one that draws a screen-space camera canvas, or that takes a
        // world-space canvas's touches (null: the camera tagged MainCamera takes them).
        Camera* camera = nullptr;
        float planeDistance = 100.0f;
    };

    // What canvas groups allow at an object (its own groups and those above it).
    struct Groups {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    explicit UILayout(World& world);

    void Build(glm::vec2 screenSize);
    glm::vec2 screenSize() const { return screen_; }
    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<Batch>& batches() const { return batches_; }
    // Batch indices from the first drawn to the last (the topmost).
    const std::vector<uint32_t>& drawOrder() const { return drawOrder_; }

    // The topmost element with a graphic that catches touches under the screen point, or -1.
    int Raycast(glm::vec2 screenPoint) const;
    // The element of an object, or -1 when it was not laid out (inactive, not under a canvas).
    int IndexOf(const GameObject& object) const;
    // A screen point in an object's own space (false when it was not laid out, or a world-space
    // canvas has no camera or faces away).
    bool ScreenPointToLocal(const GameObject& object, glm::vec2 screenPoint, glm::vec2& local) const;
    bool ToBatchSpace(const Batch& batch, glm::vec2 screenPoint, glm::vec2& point) const;
    UIRect LocalRectOf(const GameObject& object) const;
    // The box around an element in its batch's space (screen pixels for a screen-space canvas).
    static UIRect BoundsOf(const Element& element);
    // The box around an object on screen; empty when it was not laid out on a screen-space canvas.
    UIRect ScreenRectOf(const GameObject& object) const;

    static Groups GroupsAt(const GameObject& object, bool includeSelf = true);
    // Whether `a` comes before `b` in hierarchy order (parents before children, siblings in order,
    // roots in the order they were made).
    static bool HierarchyBefore(const GameObject& a, const GameObject& b);

    // Called by canvases as they are switched on and off.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

  private:
    struct Pending {
        GameObject* start = nullptr;
        int parent = -1;
        glm::mat3 parentToSpace{1.0f};
        UIRect parentRect;
        Groups groups;
        bool root = false;
    };

    void StartRoot(Canvas& canvas);
    void Fill(size_t batch);
    void Visit(GameObject& object, int parent, const glm::mat3& parentToSpace, const UIRect& parentRect,
               Groups groups, size_t batch, bool first);

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Element> elements_;
    std::vector<Batch> batches_;
    std::vector<Pending> pending_;  // one a batch
    std::vector<uint32_t> drawOrder_;
    glm::vec2 screen_{1920.0f, 1080.0f};
};

}  // namespace cd
