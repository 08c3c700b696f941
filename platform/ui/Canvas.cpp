/*
 * Registers the canvas fields and render mode names with reflection, and keeps the world's
 * UILayout informed of which canvases are on. OnEnable adds the canvas and OnDisable takes it out
 * again.
 */
#include "platform/ui/Canvas.h"

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/UILayout.h"

namespace cd {

namespace {

[[maybe_unused]] const bool enumNames = [] {
    EnumNames<RenderMode>::Register({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                     {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                     {"WorldSpace", RenderMode::WorldSpace}});
    return true;
}();

}  // namespace

CD_REFLECT(Canvas) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the object's own canvas does not count. A nested canvas with
    // overrideSorting is still not a root.
    for (Transform* walk = transform().parent(); walk; walk = walk->parent())
        if (walk->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    World::Current().Service<UILayout>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // FindService makes nothing, so a canvas switched off when no layout is installed does not
    // bring a new one into being.
    if (UILayout* layout = World::Current().FindService<UILayout>()) layout->RemoveCanvas(*this);
}

}  // namespace cd
