/*
 * Chooses which store the game runs on and words the player's notice. Open tries the SQLite store
 * and turns an exception into a memory store that carries a reason; InMemory gives one without.
 */
#include "platform/prefs/PrefsStore.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/runtime/Log.h"

namespace cd {

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir,
                                             std::chrono::milliseconds lockWait) {
    try {
        return SqlitePrefsStore::Open(dataDir, lockWait);
    } catch (const std::exception& error) {
        // Running out of memory while opening must not take the game down with it.
        Log::Error(fmt::format("prefs: opening '{}' failed: {}; settings are kept in memory",
                               dataDir.string(), error.what()));
        return std::make_unique<MemoryPrefsStore>(std::vector<MemoryPrefsStore::Row>{},
                                                  "the save file could not be opened");
    }
}

std::string PrefsStore::SaveNotice() const {
    // With the reason "the save file is read-only" the line reads "Progress is not being saved:
    // the save file is read-only."; without a reason there is no line.
    const std::string_view reason = NotSavedReason();
    if (reason.empty()) return {};
    return fmt::format("Progress is not being saved: {}.", reason);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::make_unique<MemoryPrefsStore>();
}

std::shared_ptr<PrefsStore> PrefsStore::CreateDefault(World&) {
    return InMemory();
}

}  // namespace cd
