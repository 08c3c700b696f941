#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/AsyncScheduler.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/InvokeScheduler.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"

namespace cd {

// Points in the frame where the platform's systems plug in (physics, input, drawing, storage).
enum class FramePhase { FixedStep, Input, Animation, Render, EndOfFrame };

// Everything that runs: objects and scenes, clocks, the frame loop and its schedulers.
// One world is current at a time; it runs on one thread, the main thread.
//
// Frame order: clocks → fixed steps (FixedUpdate, FixedStep hooks) → Input hooks → Start of new
// behaviours → Update → due async resumptions and posted actions → due scheduled calls → timed
// routines → Animation hooks (animators, clip and timeline players) → LateUpdate → Render hooks → end of
// frame (destroys, scene switch, EndOfFrame hooks).
class World {
  public:
    struct Options {
        double frameTime = 1.0 / 60.0;  // how far a virtual clock moves per Frame()
    };

    explicit World(std::shared_ptr<Clock> clock);
    World(std::shared_ptr<Clock> clock, Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Moves a virtual clock on by one frame time, then steps. On a real clock it only steps.
    void Frame();
    // Runs one frame at the clock's current time.
    void Step();
    void RunFrames(int count);
    // Runs frames until `seconds` of real time have passed (virtual clock only).
    void RunFor(double seconds);
    double frameTime() const { return options_.frameTime; }
    void SetFrameTime(double seconds);

    Clock& clock() const { return *clock_; }
    // The clock's reading now, in the seconds of realtimeSinceStartup (which holds the frame's
    // start): they differ where the clock moved on inside a frame, as over a full-screen ad.
    double realtimeNow() const { return clock_->Now() - time_.startRealtime; }
    TimeState& time() { return time_; }
    AsyncScheduler& async() { return async_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    // --- services ---
    // The world's services, one of each type: the platform's systems (physics, navigation, audio,
    // input, the device, ...) and the services behind interfaces (ads, prefs, analytics, ...) that
    // the app or a test installs. Every one ends when the world shuts down, after every object is
    // gone, the newest first.
    //
    // Service<T>() is the installed one. When none is, it is made on first use: from the world
    // (T(World&)), or by T::CreateDefault(World&) for an interface whose stand-in serves by
    // default. An interface with neither throws std::logic_error naming the service
    // (T::kMissingService).
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        if constexpr (std::is_constructible_v<T, World&>) {
            return *InstallMade(std::make_shared<T>(*this));
        } else if constexpr (requires(World & world) { T::CreateDefault(world); }) {
            return *InstallMade(std::shared_ptr<T>(T::CreateDefault(*this)));
        } else if constexpr (requires { T::kMissingService; }) {
            throw std::logic_error(T::kMissingService);
        } else {
            throw std::logic_error(std::string("no service of type ") + typeid(T).name() +
                                   " is installed in the world");
        }
    }
    // The installed one, or null (nothing is made).
    template <class T>
    T* FindService() const {
        auto found = services_.find(std::type_index(typeid(T)));
        return found == services_.end() ? nullptr : static_cast<T*>(found->second.get());
    }
    // Makes `service` the world's T (null removes it); gives back the one it replaces, if any.
    // T is always named (InstallService<AdsSdk>(ads)), so an implementation is never filed under
    // its own type by accident.
    template <class T>
    std::shared_ptr<T> InstallService(std::type_identity_t<std::shared_ptr<T>> service) {
        return std::static_pointer_cast<T>(Install(std::type_index(typeid(T)), std::move(service)));
    }
    template <class T>
    std::shared_ptr<T> RemoveService() {
        return InstallService<T>(nullptr);
    }

    // Thread-safe: runs `action` on the main thread in the next async phase.
    void Post(std::function<void()> action) { async_.Post(std::move(action)); }

    using HookId = uint64_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    // The app's pause as the game sees it (OnApplicationPause, applicationPauseChanged, the sound):
    // paused while the app is in the background (SetApplicationPaused, as the device reports it)
    // or while a full-screen screen of a service covers it (SetCoveredByFullScreen: an ad). Either
    // keeps it paused, so going away and back under an ad does not wake the game.
    void SetApplicationPaused(bool paused);
    void SetCoveredByFullScreen(bool covered);
    bool applicationPaused() const { return paused_; }
    Event<bool>& applicationPauseChanged() { return pauseChanged_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- objects ---
    GameObject& CreateObject(std::string name);
    void ScheduleDestroy(std::shared_ptr<Object> target, float delay);
    void DestroyImmediate(Object& target);
    void MarkDontDestroyOnLoad(GameObject& object);
    // Re-evaluates whether a component should be on after its object or enabled flag changed.
    void RefreshComponentState(Component& component);
    void OnComponentAttached(GameObject& object, Component& component);
    void PropagateActive(GameObject& object);
    // The scene that objects created now go into: the one being built, else the active one.
    int creationScene() const { return build_ ? buildScene_ : activeScene_; }
    // Takes a hierarchy built in the current scope out of the world without destroying it, as a
    // prefab template: it lives on where the caller keeps it, in no scene, never activated and
    // never found by lookups. Returns its objects, the root first.
    std::vector<std::shared_ptr<GameObject>> TakeTemplate(GameObject& root);
    // Objects built while this is held are not activated until the build ends (scene loads, clones).
    class BuildScope {
      public:
        explicit BuildScope(World& world, int sceneHandle);
        ~BuildScope();
        // Activates the roots built in this scope; without it the scope destroys them silently.
        void Commit();
        const std::vector<std::shared_ptr<GameObject>>& built() const { return built_; }

      private:
        friend class World;
        World& world_;
        int previousScene_;
        BuildScope* previousScope_;
        std::vector<std::shared_ptr<GameObject>> built_;
        bool committed_ = false;
    };
    BuildScope* currentBuild() const { return build_; }

    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    // Finds an object by a path of names from a scene root: "/HUD/Canvas/GetInCar". The active
    // scene is searched first, then the objects kept across loads. Inactive objects are found too.
    GameObject* FindByPath(std::string_view path) const;

    template <class T>
    Ref<T> FindObjectOfType() {
        for (auto* bucket : BucketsFor(typeid(T), &IsA<T>))
            for (Component* component : bucket->items)
                if (component->gameObject_->activeInHierarchy()) return Ref<T>(*dynamic_cast<T*>(component));
        return Ref<T>();
    }
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType() {
        std::vector<Ref<T>> found;
        for (auto* bucket : BucketsFor(typeid(T), &IsA<T>))
            for (Component* component : bucket->items)
                if (component->gameObject_->activeInHierarchy())
                    found.emplace_back(*dynamic_cast<T*>(component));
        return found;
    }
    // Every live component of the type that `type` names, as tested by `isA` (reflection's lookups).
    std::vector<Component*> FindComponents(std::type_index type, bool (*isA)(const Component*),
                                           bool includeInactive);
    template <class T>
    static bool IsA(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }

    // --- scenes ---
    Scene activeScene() const;
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::vector<std::string> buildList;
    std::unordered_map<std::string, SceneManager::Builder> sceneBuilders;
    SceneManager::SourceResolver sceneResolver;
    Event<Scene> sceneLoaded;
    // A load that was refused: the scene's name and why. The current scene stays.
    Event<std::string, std::string> sceneLoadFailed;

    static constexpr int kDontDestroyOnLoadScene = 0;
    // The "scene" of prefab templates: objects in it never become active.
    static constexpr int kNoScene = -1;

  private:
    struct TypeBucket {
        std::vector<Component*> items;
    };
    struct TypeQuery {
        std::vector<TypeBucket*> matches;
        std::vector<TypeBucket*> undecided;
        size_t seenBuckets = 0;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft = 0;
    };
    struct DelayedDestroy {
        std::shared_ptr<Object> target;
        double due;
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> run;
        bool removed;
    };
    enum UpdateList { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

    void RunFixedSteps();
    void RunStarts();
    void RunList(UpdateList list, void (Component::*hook)(), const char* hookName);
    void RunHooks(FramePhase phase);
    void EndOfFrame();
    void ApplyPause();
    void AddToLists(Component& component);
    void RemoveFromLists(Component& component);
    void CompactLists();
    void SetOn(Component& component, bool on);
    void WakeComponents(GameObject& object);
    void ActivateBuilt(const std::vector<std::shared_ptr<GameObject>>& built);
    void MarkActiveTree(GameObject& object, std::vector<GameObject*>& marked);
    void DestroyObjectTree(GameObject& object);
    void DestroyComponent(Component& component);
    void ForgetComponent(Component& component);
    void RemoveDestroyedObjects();
    const std::vector<TypeBucket*>& BucketsFor(std::type_index type, bool (*isA)(const Component*));
    bool PerformSceneSwitch(const std::string& name, std::string& error);
    SceneManager::Builder ResolveScene(const std::string& name) const;
    void Shutdown();
    std::shared_ptr<void> Install(std::type_index type, std::shared_ptr<void> service);
    template <class T>
    T* InstallMade(std::shared_ptr<T> made) {
        Install(std::type_index(typeid(T)), made);
        return made.get();
    }

    std::shared_ptr<Clock> clock_;
    Options options_;
    TimeState time_;
    AsyncScheduler async_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<Component>> startQueue_;
    std::vector<Component*> lists_[3];
    bool listsDirty_ = false;
    std::vector<std::shared_ptr<Object>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    bool objectsDirty_ = false;

    std::unordered_map<std::type_index, std::unique_ptr<TypeBucket>> buckets_;
    std::vector<TypeBucket*> bucketOrder_;
    std::unordered_map<std::type_index, TypeQuery> queries_;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;  // ended newest first
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;
    int runningHooks_ = 0;
    bool hooksDirty_ = false;

    std::vector<Scene> scenes_;  // [0] is the kept-across-loads scene
    int activeScene_ = -1;
    int nextSceneHandle_ = 1;
    std::unique_ptr<PendingLoad> pendingLoad_;
    BuildScope* build_ = nullptr;
    int buildScene_ = -1;

    Event<bool> pauseChanged_;
    bool inBackground_ = false;
    bool covered_ = false;
    bool paused_ = false;  // either of the two
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    World* previous_ = nullptr;
};

}  // namespace cd
