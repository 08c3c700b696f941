#include "HeadlessRunner.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "BuildSettings.h"
#include "DemoTour.h"
#include "platform/console/Console.h"
#include "platform/device/DataFolder.h"
#include "platform/mobile/AnalyticsServices.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace fs = std::filesystem;

namespace {

// Deletes the settings file and the journal files SQLite keeps beside it; nothing else in the
// folder is touched.
bool DeleteSettingsFile(const fs::path& dataDir, std::ostream& errors) {
    const fs::path file = dataDir / cd::PrefsStore::kFileName;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const fs::path path = file.string() + suffix;
        std::error_code error;
        fs::remove(path, error);
        if (error) {
            errors << "citydrive: cannot delete '" << path.string()
                   << "' for --fresh-data: " << error.message() << std::endl;
            return false;
        }
    }
    return true;
}

std::string Quoted(const std::string& word) {
    std::string text = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"";
}

// Everything that runs inside the world; the world is gone before the store saves for the last time.
int RunWorld(const AppOptions& options, cd::PrefsStore& store, std::ostream& out, std::ostream& errors) {
    cd::World world(std::make_shared<cd::VirtualClock>());
    world.AddHook(cd::FramePhase::EndOfFrame, [&] { store.Tick(world.time().realtimeSinceStartup); });
    // A phone may kill a paused app without warning, so pausing commits at once.
    world.applicationPauseChanged().Subscribe([&](bool paused) {
        if (paused) store.Save();
    });
    // The stand-ins for ads, remote configuration, consent, review and toast, set up from
    // services.json in the data folder; no frame runs while one of their full-screen ads is up.
    cd::SimulatedServices services(
        cd::ServicesConfig::Load(cd::DataFolder::Resolve(options.dataDir) / cd::ServicesConfig::kFileName));
    services.HoldFramesWhileAdsShow(world);
    BuildSettings::Apply();
    cd::Console console(world, out);

    if (options.scene) {
        if (auto result = console.RunLine("scene " + Quoted(*options.scene)); !result) {
            errors << "citydrive: " << result.error << std::endl;
            return HeadlessRunner::kFailure;
        }
    }
    if (options.script) {
        if (auto result = console.RunScript(*options.script); !result) {
            errors << result.error << std::endl;
            return HeadlessRunner::kFailure;
        }
    } else if (!options.scene && !DemoTour::Run(console, out, errors)) {
        return HeadlessRunner::kFailure;
    }
    world.RunFrames(options.frames);
    if (options.scene && !options.script)
        out << "scene " << world.activeScene().name << " ran until frame " << world.time().frameCount << std::endl;
    return HeadlessRunner::kSuccess;
}

}  // namespace

int HeadlessRunner::Run(const AppOptions& options, std::ostream& out, std::ostream& errors) {
    // The console prints what a run shows; the log's chatter stays in `log`.
    cd::Log::SetStderrLevel(cd::LogLevel::Warning);
    const fs::path dataDir = cd::DataFolder::Resolve(options.dataDir);
    if (options.freshData && !DeleteSettingsFile(dataDir, errors)) return kFailure;
    std::unique_ptr<cd::PrefsStore> store = cd::PrefsStore::Open(dataDir);
    cd::PrefsStore::SetCurrent(store.get());
    // Both analytics stand-ins record into one recorder (memory for `events`, a file in the data
    // folder); they stop being current when this goes out of scope.
    cd::AnalyticsServices analytics(cd::AnalyticsRecorder::Open(dataDir));
    int status = kFailure;
    try {
        status = RunWorld(options, *store, out, errors);
    } catch (const std::exception& error) {
        errors << "citydrive: " << error.what() << std::endl;
    }
    store->Save();
    cd::PrefsStore::SetCurrent(nullptr);
    return status;
}
