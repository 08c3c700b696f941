/*
 * Chooses the folder for the game's files by trying its sources in order of preference and
 * stopping at the first that gives a path. An environment variable that is unset, empty or
 * relative counts as no answer, so the next source is asked. The last resort is a path relative to
 * the working folder, with a warning, so the caller gets a path even when no home is known.
 */
#include "platform/device/DataFolder.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"

namespace cd {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "citydrive";

std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    // XDG asks for relative values to be ignored.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Without $HOME (some service managers start programs so), the account's home from the user database.
std::optional<fs::path> AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; a fixed size then stands in.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        !*found->pw_dir)
        return std::nullopt;
    // pw_dir points into `buffer`, so the path must copy the text before this function returns.
    return fs::path(found->pw_dir);
}

}  // namespace

fs::path DataFolder::Resolve(std::optional<fs::path> overrideDir) {
    if (overrideDir) return *overrideDir;
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / kFolderName;
    auto home = AbsoluteFromEnvironment("HOME");
    if (!home) home = AccountHome();
    if (home) return *home / ".local" / "share" / kFolderName;
    const fs::path local = fs::path(".local") / "share" / kFolderName;
    Log::Warning(fmt::format("data folder: no home folder is known; using '{}' in the working folder",
                             local.string()));
    return local;
}

}  // namespace cd
