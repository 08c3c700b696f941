#pragma once

#include "platform/render/gl/GlApi.h"

namespace cd {

// The sun's depth map: a depth texture read with comparison (so the hardware filters it).
class GlShadowMap {
  public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Makes it `size` texels a side and binds it for drawing depth.
    void BindForDrawing(int size);
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

  private:
    void Release();
    GLuint framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
};

}  // namespace cd
