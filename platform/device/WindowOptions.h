#pragma once

#include <string>

namespace cd {

// How the player's window opens.
struct WindowOptions {
    std::string title = "CityDrive";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // for off-screen use (benchmarks)
};

}  // namespace cd
