/*
 * Forwards scene loading, the build list and builder registration to the current World, which
 * holds all of this state. A load by build index is first turned into a name through the build
 * list and then takes the same path as a load by name. An index is just a position in that list,
 * so reordering the list changes which scene a stored index loads.
 */
#include "platform/runtime/SceneManager.h"

#include <algorithm>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// An index outside the list gives an empty name, which both index overloads take as failure: with
// three entries, 2 is the last valid index, and -1 and 3 both give empty.
std::string NameAtIndex(int buildIndex) {
    const auto& list = World::Current().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(buildIndex)];
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}

void SceneManager::LoadScene(int buildIndex) {
    const std::string name = NameAtIndex(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is outside the build list");
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Current().LoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const std::string name = NameAtIndex(buildIndex);
    if (name.empty()) {
        const std::string error = "Scene with build index " + std::to_string(buildIndex) +
                                  " couldn't be loaded because it is outside the build list";
        Log::Error(error);
        // The same text goes to the log and into the returned operation, so a caller that holds
        // only the operation still learns of the failure.
        return AsyncOperation::Failed(error);
    }
    return LoadSceneAsync(name);
}

Scene SceneManager::GetActiveScene() {
    return World::Current().activeScene();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::Current().buildList.size());
}
void SceneManager::SetBuildList(std::vector<std::string> names) {
    World::Current().buildList = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildList() {
    return World::Current().buildList;
}

// The first match wins when a name is listed twice. An unknown name gives -1, which the index
// overloads of the load calls reject.
int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& list = World::Current().buildList;
    auto found = std::find(list.begin(), list.end(), name);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    World::Current().sceneBuilders[name] = std::move(builder);
}
void SceneManager::SetSourceResolver(SourceResolver resolver) {
    World::Current().sceneResolver = std::move(resolver);
}
Event<Scene>& SceneManager::sceneLoaded() {
    return World::Current().sceneLoaded;
}

}  // namespace cd
