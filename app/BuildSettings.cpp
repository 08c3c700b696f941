/*
 * Holds the build's fixed scene list and registers it, along with the resolver that finds scene
 * files, in SceneManager.
 */
#include "app/BuildSettings.h"

#include <filesystem>

#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneManager.h"

const std::vector<std::string>& BuildSettings::Scenes() {
    // The first entry is what the desktop player loads when --scene is absent.
    static const std::vector<std::string> scenes = {"Splash_VN", "MenuScene_VN", "GamePlay", "Sandbox",
                                                    "Demo"};
    return scenes;
}

void BuildSettings::Apply() {
    cd::SceneManager::SetBuildList(Scenes());
    cd::SceneManager::SetSourceResolver(cd::SceneFile::Resolver({
        std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "scenes",
        std::filesystem::path("scenes"),
    }));
}
