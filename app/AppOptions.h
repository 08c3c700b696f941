#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool help = false;
    bool freshData = false;
    bool profile = false;
    bool echo = false;  // --script: print each line before what it prints
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> screenshot;
    std::optional<double> after;      // seconds of real time before the screenshot
    std::optional<double> monkey;     // seconds of simulated time for the monkey to play
    std::optional<uint32_t> seed;     // of the monkey's choices
    std::optional<std::string> when;  // what the screenshot waits for: "loaded:SCENE" or "full-screen"
    int frames = 0;  // headless: extra frames to run at the end; player: quit after this many
};
