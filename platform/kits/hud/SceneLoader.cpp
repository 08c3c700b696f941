/*
 * Runs one asynchronous scene load at a time, with operation_ as the state: while it is set, a
 * load is under way. LoadLevel raises the screen, starts the operation and adds an end-of-frame
 * hook that calls Watch, and once the operation is done Finish removes the hook, lowers the screen
 * and records the outcome. OnDestroy undoes the same things when the loader goes in the middle of
 * a load.
 */
#include "platform/kits/hud/SceneLoader.h"

#include <algorithm>

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(SceneLoader) {
    type.Field("loadingScreen", &SceneLoader::loadingScreen)
        .Field("minimumShowTime", &SceneLoader::minimumShowTime)
        .Op("LoadLevel", &SceneLoader::LoadLevel)
        .Op("isLoading", &SceneLoader::isLoading)
        .Op("progress", &SceneLoader::progress)
        .Op("lastError", &SceneLoader::lastError)
        .StaticField("Instance", &SceneLoader::Instance);
}

void SceneLoader::Awake() {
    Instance = Ref<SceneLoader>(*this);
}

void SceneLoader::OnDestroy() {
    if (!isLoading()) return;
    // Nobody is left to take a screen down that outlives this loader.
    StopWatching();
    ShowScreen(false);
    operation_.reset();
}

void SceneLoader::LoadLevel(const std::string& sceneName) {
    if (sceneName.empty()) {
        lastError_ = "no scene name given";
        Log::Error("SceneLoader: LoadLevel needs a scene name; nothing was loaded");
        return;
    }
    if (isLoading()) {
        // A second request would take the first one's place and leave its screen up for good.
        Log::Warning("SceneLoader: already loading '" + sceneName_ + "'; '" + sceneName + "' is ignored");
        return;
    }
    sceneName_ = sceneName;
    lastError_.clear();
    progress_ = 0.0f;
    ShowScreen(true);
    startedAt_ = Time::realtimeSinceStartupAsDouble();
    operation_ = SceneManager::LoadSceneAsync(sceneName);
    // Watch lets the scene activate once the minimum time has passed; without a minimum it is not
    // held back at all.
    if (minimumShowTime > 0.0f) operation_->allowSceneActivation = false;
    if (operation_->isDone()) {  // refused at once
        // No hook has been added yet, so StopWatching inside Finish finds hook_ at 0 and does
        // nothing.
        Finish();
        return;
    }
    World& world = World::Current();
    // The hook must know its own id to remove itself, but the id exists only after AddHook
    // returns. The shared cell is captured first and filled afterwards. The loader is captured
    // weakly, so the hook does not keep it alive.
    auto id = std::make_shared<World::HookId>(0);
    *id = world.AddHook(FramePhase::EndOfFrame, [self = weak_from_this(), id, &world] {
        auto alive = std::static_pointer_cast<SceneLoader>(self.lock());
        if (alive && !alive->IsDestroyed()) {
            alive->Watch();
            return;
        }
        // Destroyed without its OnDestroy (it never woke): the hook is all that is left of it.
        if (alive) alive->ShowScreen(false);
        world.RemoveHook(*id);
    });
    world_ = &world;
    hook_ = *id;
}

void SceneLoader::Watch() {
    if (!operation_) return;
    if (operation_->isDone()) {
        Finish();
        return;
    }
    const double shown = Time::realtimeSinceStartupAsDouble() - startedAt_;
    if (!operation_->allowSceneActivation && shown >= minimumShowTime)
        operation_->allowSceneActivation = true;
    float progress = std::clamp(operation_->progress(), 0.0f, 1.0f);
    // The bar follows whichever is further behind, the load or the clock: with a 2 s minimum, 0.5
    // s shown and the load at 0.9, it reads 0.25.
    if (minimumShowTime > 0.0f) progress = std::min(progress, static_cast<float>(shown / minimumShowTime));
    progress_ = progress;
}

void SceneLoader::Finish() {
    // Moving the operation out first makes isLoading() false before the screen is switched off,
    // while the local keeps it alive for its error to be read.
    auto operation = std::move(operation_);
    StopWatching();
    ShowScreen(false);
    if (operation->error().empty()) {
        progress_ = 1.0f;
        return;
    }
    lastError_ = operation->error();
    progress_ = 0.0f;
    Log::Error("SceneLoader: scene '" + sceneName_ + "' was not loaded (" + lastError_ + "); staying in '" +
               SceneManager::GetActiveScene().name + "'");
}

void SceneLoader::StopWatching() {
    // An id of 0 stands for no hook, so a second call does nothing.
    if (hook_ == 0) return;
    if (world_) world_->RemoveHook(hook_);
    world_ = nullptr;
    hook_ = 0;
}

void SceneLoader::ShowScreen(bool on) {
    // A missing screen is simply skipped, and one already in the wanted state is left alone.
    if (GameObject* screen = loadingScreen.get(); screen && screen->activeSelf() != on) screen->SetActive(on);
}

}  // namespace cd
