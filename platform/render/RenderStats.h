#pragma once

namespace cd {

// What drawing a frame cost on the CPU and what it sent to the GPU.
struct RenderStats {
    double buildMilliseconds = 0.0;   // the scene walk: culling and the frame's lists
    double submitMilliseconds = 0.0;  // turning the lists into GL calls
    int drawCalls = 0;
    int triangles = 0;
    int passes = 0;
};

}  // namespace cd
