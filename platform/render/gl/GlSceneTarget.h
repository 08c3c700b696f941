#pragma once

#include "platform/render/gl/GlApi.h"

namespace cd {

// The multisampled framebuffer the scene is drawn into when the quality level asks for
// multisampling; resolved into the window's framebuffer at the end of the frame.
class GlSceneTarget {
  public:
    GlSceneTarget();
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Makes the target `width` × `height` with `samples` (clamped to what the GPU offers) and
    // binds it for drawing. Returns the sample count in use.
    int Bind(int width, int height, int samples);
    // Copies the picture into framebuffer 0, averaging the samples.
    void ResolveToWindow() const;

  private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    GLint maxSamples_ = 0;
};

}  // namespace cd
