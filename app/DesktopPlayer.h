#pragma once

#include <iosfwd>
#include <string>

#include "app/AppOptions.h"

// The game in a window: SDL2 with an OpenGL 3.3 core context, the real clock driving the world,
// the scene drawn by the renderer in the frame's render phase, keyboard, mouse and gamepads
// feeding the input actions, and the automation console in an overlay (` or F1). F11 or
// Alt+Enter switch full screen. The frame rate keeps to the Device's targetFrameRate(); losing focus
// or being minimised pauses the app (no frames run) until it comes back. Automated runs
// (--screenshot, --frames) pause only when minimised, so they finish on a shared display.
//
// Render hooks run inside a Dear ImGui frame, so overlays added there may draw with ImGui.
class DesktopPlayer {
  public:
    // Returned when no display could be opened; `why` says what was missing.
    static constexpr int kNoDisplay = -1;

    // Runs until the window is closed or the game quits; returns the exit status.
    static int Run(const AppOptions& options, std::ostream& out, std::ostream& errors, std::string& why);
};
