#pragma once

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/RenderMode.h"

namespace cd {

// The root of a piece of UI. Screen-space canvases fill the screen (in canvas units set by a
// CanvasScaler on the same object); a world-space canvas is a flat rectangle laid out by its own
// RectTransform and placed by its Transform.
//
// Drawing order: world-space canvases, then screen-space camera ones, then overlays; within each,
// lower sortingOrder first, then hierarchy order. Touches go the other way: the topmost first. A
// canvas inside another is part of it unless it sets overrideSorting, which gives it its own
// place in that order. Switching a canvas off hides it and everything under it.
class Canvas : public Behaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The camera a screen-space camera canvas is drawn by, and that turns touches into rays for
    // a world-space canvas (a camera tagged MainCamera when empty).
    Ref<Camera> worldCamera{"worldCamera"};
    float planeDistance = 100.0f;  // how far in front of its camera a screen-space camera canvas sits

    // The canvas that lays this one out: itself unless it sits inside another canvas.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cd
