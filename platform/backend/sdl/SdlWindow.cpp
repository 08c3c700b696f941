/*
 * Opens a desktop window with its OpenGL context and wraps SDL's calls for size, fullscreen, vsync
 * and buffer swaps. StartVideo has to succeed before Open, and StopVideo belongs after the window
 * is gone. Failures on the way come back as a reason in `why` rather than as exceptions. Once Open
 * returns, the object owns both the window and the context and frees them in its destructor.
 */
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/render/gl/GlApi.h"

namespace cd {

namespace {

// A variable that is present but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool SdlWindow::StartVideo(std::string& why) {
    // Checked before SDL is started, so there is nothing to stop on this path.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

void SdlWindow::StopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& why) {
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop kind of fullscreen covers the screen without changing its video mode.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        // No SdlWindow owns the window yet, so it must be destroyed by hand here.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The constructor is private, which rules out make_unique. The context is already current at
    // this point, as SetVsync needs, because the swap interval applies to the current context.
    std::unique_ptr<SdlWindow> made(new SdlWindow(window, context));
    made->SetVsync(options.vsync);
    return made;
}

SdlWindow::~SdlWindow() {
    // The context goes first, while the window it was made for still exists.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

glm::ivec2 SdlWindow::drawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop fullscreen flag includes this bit, so the test holds for both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::vsync() const {
    // Adaptive vsync reads as -1, so any value but 0 counts as on.
    return SDL_GL_GetSwapInterval() != 0;
}

void SdlWindow::SetVsync(bool on) {
    // Adaptive vsync first where the driver has it, plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetScreenSaverAllowed(bool allowed) {
    // The first call always reaches SDL, since its current setting is not known here. After that a
    // repeated value returns early, so calling this every frame is cheap.
    if (screenSaverKnown_ && allowed == screenSaverAllowed_) return;
    screenSaverKnown_ = true;
    screenSaverAllowed_ = allowed;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

std::string SdlWindow::Description() const {
    const auto text = [](GLenum name) {
        // glGetString can return null, for instance on an error, and a std::string must not be
        // built from null.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace cd
