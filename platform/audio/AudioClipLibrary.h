#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cd {

// Sound assets by name, as scene files and the console give them: "sounds/click" (or
// "sounds/click.wav") is sounds/click.wav in the first assets folder that has it. Each clip is read
// once and then shared. Main thread only.
class AudioClipLibrary {
  public:
    // Throws AudioClipError for a name that leaves the assets folders ("..", absolute paths), a
    // file that is not there, or one that is not a readable 16-bit PCM WAV.
    static std::shared_ptr<AudioClip> Load(std::string_view name);

    // Where assets are looked for, in order. By default the source tree's assets/ (so a build run
    // from anywhere finds them), then ./assets beside the working folder. Clears the cache.
    static void SetFolders(std::vector<std::filesystem::path> folders);
    static std::vector<std::filesystem::path> Folders();
    // Forgets every loaded clip; clips in use stay alive where they are held.
    static void Clear();
};

}  // namespace cd
