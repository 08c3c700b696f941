// The settings file: the store opens on any bytes (moving a damaged file aside, or falling back
// to memory), and a value set and saved is there when the file is opened again.
#include <cstdlib>

#include "FuzzWorld.h"
#include "platform/prefs/PrefsStore.h"

using namespace cd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSetup setup;
    const auto dataDir = setup.folder.path / "data";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    setup.WriteFile("data/" + std::string(PrefsStore::kFileName), data, size);
    bool persistent = false;
    {
        const auto store = PrefsStore::Open(dataDir);
        store->GetInt("Coins");
        store->GetString("PlayerName");
        store->SetInt("FuzzMarker", 7);
        store->Save();
        persistent = store->IsPersistent();
    }
    if (persistent && PrefsStore::Open(dataDir)->GetInt("FuzzMarker") != 7) std::abort();
    return 0;
}
