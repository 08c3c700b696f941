#pragma once

#include <memory>
#include <string>

#include "platform/device/Window.h"
#include "platform/device/WindowOptions.h"

struct SDL_Window;

namespace cd {

// An SDL window with an OpenGL 3.3 core context (double-buffered, 24-bit depth, 8-bit stencil),
// resizable, current on the main thread while it lives.
class SdlWindow : public Window {
  public:
    // Starts SDL's video; false with the reason when there is no display to open a window on
    // (neither DISPLAY nor WAYLAND_DISPLAY set, or SDL cannot reach it).
    static bool StartVideo(std::string& why);
    static void StopVideo();
    // Opens the window once the video is started; null with the reason when it or its GL
    // context cannot be made.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& why);

    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    glm::ivec2 drawableSize() const override;
    bool fullscreen() const override;
    void SetFullscreen(bool fullscreen) override;
    bool vsync() const override;
    void SetVsync(bool on) override;
    void Present() override;
    void SetScreenSaverAllowed(bool allowed) override;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // The GL version and renderer, for the log.
    std::string Description() const;

  private:
    SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
    bool screenSaverAllowed_ = false;
    bool screenSaverKnown_ = false;
};

}  // namespace cd
