#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Scene.h"

namespace cd {

// Loads scenes by name or build index, at the end of the frame or over later frames.
// A scene comes from a builder registered in code or, by default, from its scene file.
class SceneManager {
  public:
    // Builds the scene's objects; throws (with a clear message) when the scene cannot be made.
    using Builder = std::function<void()>;
    // Finds the builder for a scene name that has no registered builder; returns empty when none.
    using SourceResolver = std::function<Builder(const std::string& name)>;

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();

    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(const std::string& name);
    static void RegisterBuilder(const std::string& name, Builder builder);
    static void SetSourceResolver(SourceResolver resolver);

    // Raised after a scene's objects are awake.
    static Event<Scene>& sceneLoaded();
};

}  // namespace cd
