#include "platform/prefs/PrefsStore.h"

#include <fmt/format.h>

#include <exception>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/runtime/Log.h"

namespace cd {

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir) {
    try {
        return SqlitePrefsStore::Open(dataDir);
    } catch (const std::exception& error) {
        // Running out of memory while opening must not take the game down with it.
        Log::Error(fmt::format("prefs: opening '{}' failed: {}; settings are kept in memory",
                               dataDir.string(), error.what()));
        return InMemory();
    }
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::make_unique<MemoryPrefsStore>();
}

std::shared_ptr<PrefsStore> PrefsStore::CreateDefault(World&) {
    return InMemory();
}

}  // namespace cd
