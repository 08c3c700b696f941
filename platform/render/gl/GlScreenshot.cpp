/*
 * Copies the back buffer of framebuffer 0 into a tightly packed vector and leaves that framebuffer
 * bound for reading.
 */
#include "platform/render/gl/GlScreenshot.h"

#include <cstddef>

#include "platform/render/gl/GlApi.h"

namespace cd {

std::vector<uint8_t> GlScreenshot::ReadWindow(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Blending may have left other alpha values in the window.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

}  // namespace cd
