/*
 * Finds sound files by asset name and keeps the loaded clips in one process-wide cache. Load
 * normalises the name, looks in the cache, then tries the folders in order and stores what it
 * reads under the normalised name. The state has no lock, so all calls must come from the same
 * thread.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <fmt/format.h>

#include <map>
#include <system_error>

#include "platform/audio/AudioClipError.h"

namespace cd {

namespace {

struct LibraryState {
    std::vector<std::filesystem::path> folders{std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "assets",
                                               std::filesystem::path("assets")};
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
LibraryState& State() {
    static LibraryState state;
    return state;
}

// The name without ".wav", checked to stay inside the assets folders: names come from scene files
// and the console, so they never get to reach other files.
std::string Normalised(std::string_view name) {
    auto fail = [&](const char* why) {
        return AudioClipError(fmt::format("sound asset '{}': {}", name, why));
    };
    if (name.empty()) throw fail("the name is empty");
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        throw fail("a name is a relative path with '/' between folders");
    const std::filesystem::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_path()) throw fail("a name is relative to the assets folder");
    // Compared part by part, so "sounds/../x" is refused while a name such as "a..b.wav" is not.
    for (const auto& part : path)
        if (part == "..") throw fail("a name may not leave the assets folder");
    std::string text(name);
    // Whatever follows the last dot of the file name counts as its extension, so "click.v2" is
    // refused. "sounds/click.wav" loses its last 4 characters and shares a cache entry with
    // "sounds/click".
    if (path.has_extension()) {
        if (path.extension() != ".wav") throw fail("only .wav sound files are read");
        text.resize(text.size() - 4);
    }
    if (text.empty() || text.back() == '/') throw fail("the name names no file");
    return text;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClipLibrary::Load(std::string_view name) {
    const std::string key = Normalised(name);
    auto& state = State();
    if (auto found = state.clips.find(key); found != state.clips.end()) return found->second;
    for (const auto& folder : state.folders) {
        const auto file = folder / (key + ".wav");
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as not having the file,
        // instead of throwing a filesystem error.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        // A damaged file throws here, without a try at later folders. Nothing is cached then, so
        // the next Load reads the file again.
        auto clip = AudioClip::LoadWav(file, key);
        state.clips.emplace(key, clip);
        return clip;
    }
    std::string searched;
    for (const auto& folder : state.folders) searched += (searched.empty() ? "" : ", ") + folder.string();
    throw AudioClipError(fmt::format("sound asset '{}': no {}.wav in {}", name, key,
                                     searched.empty() ? "any assets folder (none is set)" : searched));
}

void AudioClipLibrary::SetFolders(std::vector<std::filesystem::path> folders) {
    State().folders = std::move(folders);
    // The same name may mean another file in the new folders, so the old clips must not be found
    // again.
    State().clips.clear();
}

std::vector<std::filesystem::path> AudioClipLibrary::Folders() {
    return State().folders;
}

void AudioClipLibrary::Clear() {
    State().clips.clear();
}

}  // namespace cd
