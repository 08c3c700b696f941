#pragma once

#include <filesystem>
#include <optional>

namespace cd {

// Where the game keeps its files (settings, analytics logs): the user's data folder.
class DataFolder {
  public:
    // The override (--data-dir) if given, else $XDG_DATA_HOME/citydrive when that is set and
    // absolute, else $HOME/.local/share/citydrive. Does not create the folder.
    static std::filesystem::path Resolve(std::optional<std::filesystem::path> overrideDir);
};

}  // namespace cd
