/*
 * Keeps one multisampled framebuffer with colour and depth-stencil renderbuffers, rebuilt when the
 * requested size or sample count changes. A frame calls Bind, draws, then calls ResolveToWindow,
 * which relies on the size stored by the last Bind. The GL context has to be current throughout,
 * in the constructor and destructor too.
 */
#include "platform/render/gl/GlSceneTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cd {

GlSceneTarget::GlSceneTarget() {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

GlSceneTarget::~GlSceneTarget() {
    Release();
}

void GlSceneTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names keep a second Release from deleting twice and make the next Bind build afresh.
    framebuffer_ = color_ = depth_ = 0;
}

int GlSceneTarget::Bind(int width, int height, int samples) {
    // Clamped before the comparison below, so asking again for 8 samples where the limit is 4 does
    // not rebuild each frame. The inner max keeps the upper bound from falling under 1, which
    // std::clamp does not allow.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples_)));
    if (!framebuffer_ || width != width_ || height != height_ || samples != samples_) {
        Release();
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("multisampled framebuffer incomplete (status " + std::to_string(status) +
                                     ")");
        width_ = width;
        height_ = height;
        samples_ = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return samples_;
}

void GlSceneTarget::ResolveToWindow() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source has to be copied between rectangles of equal size, so the picture
    // cannot be scaled here.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cd
