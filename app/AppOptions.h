#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool help = false;
    bool freshData = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> scene;
    int frames = 0;  // extra frames to run at the end
};
