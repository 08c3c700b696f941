#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace cd {
class Clock;
class Console;
class PrefsStore;
class SimulatedServices;
class World;
}  // namespace cd

// What both runs of the game share: the settings store and analytics in the data folder, the
// world on the given clock (the virtual one headless, the real one in the player) with the
// service stand-ins and this build's scenes, and the automation console printing to `consoleOut`.
// The world ends before the store saves for the last time.
class GameSession {
  public:
    // Deletes the settings file (with SQLite's journals and its last good copy beside it) for
    // --fresh-data; false, after saying why on `errors`, when it cannot.
    static bool DeleteSettingsFile(const std::filesystem::path& dataDir, std::ostream& errors);

    GameSession(const AppOptions& options, std::shared_ptr<cd::Clock> clock, std::ostream& consoleOut);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    cd::World& world() const { return *world_; }
    cd::Console& console() const { return *console_; }
    cd::SimulatedServices& services() const { return *services_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The scene to load for --scene: a name as given, or for a path ending in ".json" the scene
    // file itself, registered under its file name. Throws std::runtime_error for a scene file
    // that does not exist.
    std::string SceneToLoad(const std::string& argument);

  private:
    void Open(std::shared_ptr<cd::Clock> clock, std::ostream& consoleOut);
    void Close();

    std::filesystem::path dataDir_;
    std::unique_ptr<cd::World> world_;
    std::shared_ptr<cd::PrefsStore> store_;
    std::unique_ptr<cd::SimulatedServices> services_;
    std::unique_ptr<cd::Console> console_;
};
