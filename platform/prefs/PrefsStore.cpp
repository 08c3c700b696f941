#include "platform/prefs/PrefsStore.h"

#include <fmt/format.h>

#include <exception>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/runtime/Log.h"

namespace cd {

namespace {

PrefsStore* currentStore = nullptr;

PrefsStore& FallbackStore() {
    static const std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    return *store;
}

}  // namespace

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

PrefsStore& PrefsStore::Current() {
    return currentStore ? *currentStore : FallbackStore();
}

void PrefsStore::SetCurrent(PrefsStore* store) {
    currentStore = store;
}

}  // namespace cd
