#pragma once

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"

namespace cd {

// What turns a frame's lists into pixels. The desktop player uses the OpenGL one; headless runs
// and tests have none (or one that records), so nothing needs a display to walk a scene.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws `frame` into the current framebuffer, adding its draw calls and triangles to `stats`.
    virtual void Render(const RenderFrame& frame, RenderStats& stats) = 0;
};

}  // namespace cd
