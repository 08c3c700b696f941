#pragma once

#include <cstdint>
#include <vector>

namespace cd {

// Reads the window's framebuffer (what the frame drew, overlays included) before it is shown.
class GlScreenshot {
  public:
    // RGBA, the bottom row first; alpha set to opaque.
    static std::vector<uint8_t> ReadWindow(int width, int height);
};

}  // namespace cd
