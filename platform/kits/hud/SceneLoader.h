#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class AsyncOperation;
class GameObject;
class World;

// Shows a loading screen and loads a scene by name over the next frames through the scene
// manager. The screen comes up when the load starts and goes once it ends; a load that fails (no
// such scene, a bad scene file) is logged, the screen goes and the current scene stays. A loader
// that is not kept across loads goes away with the scene it leaves, screen and all.
//
// The load is watched at the end of every frame rather than from Update, so a loader that sits on
// a hidden overlay still finishes what it started.
class SceneLoader : public MonoBehaviour {
  public:
    // The loader that woke up last, for callers that hold no reference to one.
    static inline Ref<SceneLoader> Instance;

    Ref<GameObject> loadingScreen{"loadingScreen"};
    // Seconds of real time the loading screen stays up at least: the new scene is held back until
    // then, so what the screen plays (and whatever the old scene still has to do) gets its time.
    float minimumShowTime = 0.0f;

    void LoadLevel(const std::string& sceneName);

    bool isLoading() const { return operation_ != nullptr; }
    // What the progress bar shows: 0 when a load starts, 1 once the new scene is in.
    float progress() const { return progress_; }
    // The scene being loaded, or the last one asked for.
    const std::string& sceneName() const { return sceneName_; }
    // Why the last load failed; empty after one that worked.
    const std::string& lastError() const { return lastError_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void Watch();
    void Finish();
    void StopWatching();
    void ShowScreen(bool on);

    std::shared_ptr<AsyncOperation> operation_;
    World* world_ = nullptr;  // where the watch hook is
    uint64_t hook_ = 0;
    float progress_ = 0.0f;
    double startedAt_ = 0.0;  // real time the load began
    std::string sceneName_;
    std::string lastError_;
};

}  // namespace cd
