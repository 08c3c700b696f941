#pragma once

#include <glm/glm.hpp>

namespace cd {

// The desktop player's window, as the player loop sees it; the SDL one is SdlWindow.
class Window {
  public:
    virtual ~Window() = default;
    // The size of what is drawn, in pixels.
    virtual glm::ivec2 drawableSize() const = 0;
    virtual bool fullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    // Whether showing a frame waits for the display's refresh.
    virtual bool vsync() const = 0;
    virtual void SetVsync(bool on) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // Whether the screen may blank or lock while the game runs.
    virtual void SetScreenSaverAllowed(bool allowed) = 0;
};

}  // namespace cd
