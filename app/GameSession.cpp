#include "app/GameSession.h"

#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/BuildSettings.h"
#include "platform/console/Console.h"
#include "platform/device/DataFolder.h"
#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/mobile/RecordingAnalyticsSdk.h"
#include "platform/mobile/RecordingAppAnalytics.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/World.h"

namespace fs = std::filesystem;

bool GameSession::DeleteSettingsFile(const fs::path& dataDir, std::ostream& errors) {
    const fs::path file = dataDir / cd::PrefsStore::kFileName;
    for (const char* suffix : {"", "-journal", "-wal", "-shm", ".last-good"}) {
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

GameSession::GameSession(const AppOptions& options, std::shared_ptr<cd::Clock> clock,
                         std::ostream& consoleOut)
    : dataDir_(cd::DataFolder::Resolve(options.dataDir)) {
    try {
        Open(std::move(clock), consoleOut);
    } catch (...) {
        Close();
        throw;
    }
}

void GameSession::Open(std::shared_ptr<cd::Clock> clock, std::ostream& consoleOut) {
    // The world comes first: every service is installed in it, and nothing before it needs one.
    world_ = std::make_unique<cd::World>(std::move(clock));
    cd::World& world = *world_;
    store_ = cd::PrefsStore::Open(dataDir_);
    world.InstallService<cd::PrefsStore>(store_);
    // Both analytics stand-ins record into one recorder (memory for `events`, a file in the data
    // folder); they end with the world, after every object.
    std::shared_ptr<cd::AnalyticsRecorder> recorder = cd::AnalyticsRecorder::Open(dataDir_);
    world.InstallService<cd::AnalyticsRecorder>(recorder);
    world.InstallService<cd::AppAnalytics>(std::make_shared<cd::RecordingAppAnalytics>(recorder));
    world.InstallService<cd::AnalyticsSdk>(std::make_shared<cd::RecordingAnalyticsSdk>(recorder));
    cd::PrefsStore& store = *store_;
    world.AddHook(cd::FramePhase::EndOfFrame,
                  [&store, &world] { store.Tick(world.time().realtimeSinceStartup); });
    // A phone may kill a paused app without warning, so pausing commits at once.
    world.applicationPauseChanged().Subscribe([&store](bool paused) {
        if (paused) store.Save();
    });
    // The stand-ins for ads, remote configuration, consent, review and toast, set up from
    // services.json in the data folder; headless, no frame runs while one of their ads is up.
    services_ = std::make_unique<cd::SimulatedServices>(
        world, cd::ServicesConfig::Load(dataDir_ / cd::ServicesConfig::kFileName));
    services_->HoldFramesWhileAdsShow();
    BuildSettings::Apply();
    console_ = std::make_unique<cd::Console>(world, consoleOut);
    // Said on screen once a run, not only in the log; the menu keeps a line about it too.
    if (const std::string notice = store.SaveNotice(); !notice.empty()) services_->toast().ShowShort(notice);
}

GameSession::~GameSession() {
    Close();
}

void GameSession::Close() {
    console_.reset();
    services_.reset();
    // The store outlives the world (it is shared with it) for the last save, after every object's
    // OnDestroy has written what it keeps.
    world_.reset();
    if (store_) store_->Save();
    store_.reset();
}

std::string GameSession::SceneToLoad(const std::string& argument) {
    const fs::path path(argument);
    if (path.extension() != ".json") return argument;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) throw std::runtime_error("no scene file '" + argument + "'");
    const std::string name = path.stem().string();
    const fs::path file = fs::absolute(path, error);
    world_->sceneBuilders[name] = [file] { cd::SceneFile::Build(file); };
    return name;
}
