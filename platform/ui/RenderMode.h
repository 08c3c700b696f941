#pragma once

namespace cd {

// Where a canvas is drawn: over everything in screen pixels, in screen pixels but by a camera
// (behind the overlays), or as a flat object in the 3D world.
enum class RenderMode : int {
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

}  // namespace cd
