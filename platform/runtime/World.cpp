/*
 * Runs the game loop: owns the objects, switches their components on and off, calls their hooks in
 * a fixed order and swaps scenes. Frame moves a virtual clock on and calls Step, which works out
 * the frame's times, runs the phases and finishes in EndOfFrame, where queued destruction and
 * scene loads happen. Activity changes pass through PropagateActive or a committed build scope
 * down to SetOn, which keeps the update lists in line with each component's state. Those lists are
 * nulled on removal and closed up later, so a running pass keeps its place.
 */
#include "platform/runtime/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/VirtualClock.h"

namespace cd {

namespace {
// Worlds nest: the newest is current and its destructor hands back to the one before, which calls
// for destruction in reverse order of creation.
World* currentWorld = nullptr;
}  // namespace

AsyncScheduler* CurrentAsyncScheduler() {
    // Null while no world exists, so callers have to check the result.
    return currentWorld ? &currentWorld->async() : nullptr;
}

World::World(std::shared_ptr<Clock> clock) : World(std::move(clock), Options{}) {}

World::World(std::shared_ptr<Clock> clock, Options options) : clock_(std::move(clock)), options_(options) {
    // Tests the member, because the parameter has already been moved from.
    if (!clock_) throw std::invalid_argument("World needs a clock");
    // Both begin at the present reading, so the first frame measures from the world's creation and
    // not from the clock's zero.
    time_.startRealtime = time_.lastRealtime = clock_->Now();
    scenes_.push_back({kDontDestroyOnLoadScene, "DontDestroyOnLoad", -1, true});
    // Until a scene is loaded, new objects go into an untitled scene, as in an empty editor scene.
    scenes_.push_back({nextSceneHandle_++, "Untitled", -1, true});
    activeScene_ = scenes_.back().handle;
    previous_ = currentWorld;
    currentWorld = this;
}

World::~World() {
    // Runs while this world can still be current, so hooks and ending services reach it through
    // Current.
    Shutdown();
    if (currentWorld == this) currentWorld = previous_;
}

World& World::Current() {
    if (!currentWorld) throw std::logic_error("No world is running");
    return *currentWorld;
}
World* World::CurrentOrNull() {
    return currentWorld;
}

void World::Shutdown() {
    shuttingDown_ = true;
    // Quitting: every object gets OnDisable and OnDestroy, then the flows still waiting end.
    std::vector<std::shared_ptr<GameObject>> roots;
    // Only roots are collected, since DestroyObjectTree takes the children along. The list is a
    // copy because hooks may add to objects_ during the loop below.
    for (auto& object : objects_)
        if (!object->IsDestroyed() && !object->transform().parent()) roots.push_back(object);
    for (auto& root : roots) {
        try {
            DestroyObjectTree(*root);
        } catch (const std::exception& error) {
            Log::Error(std::string("Error while shutting down: ") + error.what());
        }
    }
    // These containers hold shared pointers, so an object stays alive until it has left all of
    // them.
    objects_.clear();
    startQueue_.clear();
    pendingDestroy_.clear();
    delayedDestroy_.clear();
    async_.DestroyAllFrames();
    // One at a time, so that a service ending can still find the ones made before it.
    while (!serviceOrder_.empty()) {
        const std::type_index type = serviceOrder_.back();
        serviceOrder_.pop_back();
        auto found = services_.find(type);
        if (found == services_.end()) continue;
        // The entry leaves the map before the service is released, so a destructor that runs here
        // no longer finds its own service. If it installs another, that one lands at the back of
        // the order and is ended next.
        std::shared_ptr<void> ending = std::move(found->second);
        services_.erase(found);
        ending.reset();
    }
    services_.clear();
}

// Hands back the replaced service, so the caller decides when it is released. A replacement counts
// as newly made: its type moves to the end of the order and is ended first in Shutdown. Passing
// null only uninstalls.
std::shared_ptr<void> World::Install(std::type_index type, std::shared_ptr<void> service) {
    std::shared_ptr<void> previous;
    if (auto found = services_.find(type); found != services_.end()) {
        previous = std::move(found->second);
        services_.erase(found);
        serviceOrder_.erase(std::find(serviceOrder_.begin(), serviceOrder_.end(), type));
    }
    if (service) {
        services_.emplace(type, std::move(service));
        serviceOrder_.push_back(type);
    }
    return previous;
}

void World::SetFrameTime(double seconds) {
    // The negated test also rejects NaN. A frame time of zero would keep RunFor from reaching its
    // end.
    if (!(seconds > 0.0)) throw std::invalid_argument("frame time must be positive");
    options_.frameTime = seconds;
}

// --- the frame ---

void World::Frame() {
    // Any other clock moves by itself, and Step just reads it.
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get()))
        virtualClock->Advance(options_.frameTime);
    Step();
}

void World::RunFrames(int count) {
    // A quit request takes effect between frames; the frame that made it still runs to its end.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

void World::RunFor(double seconds) {
    if (!clock_->IsVirtual()) throw std::logic_error("RunFor needs a virtual clock");
    // Ending a hair early keeps rounding from adding a frame: from zero, ten frames of 0.1 add up
    // to 0.9999999999999999, short of 1.0 but past this end.
    const double end = clock_->Now() + seconds - 1e-9;
    while (clock_->Now() < end && !quitRequested_) Frame();
}

void World::Step() {
    const double now = clock_->Now();
    // A clock that steps back gives a delta of zero, not a negative one.
    time_.unscaledDeltaTime = std::max(0.0, now - time_.lastRealtime);
    time_.lastRealtime = now;
    time_.realtimeSinceStartup = now - time_.startRealtime;
    // The cap applies to the running totals but not to unscaledDeltaTime or realtimeSinceStartup.
    // With a maximum of 0.25 and a time scale of 2, a frame of 1 second adds 0.25 here and gives a
    // deltaTime of 0.5.
    time_.unscaledTime += std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime);
    time_.deltaTime = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // Fixed steps come before the starts, so a component still waiting for Start gets no
    // FixedUpdate this frame.
    RunFixedSteps();
    RunHooks(FramePhase::Input);
    // Directly before Update, so a component started here gets its first Update in the same frame.
    RunStarts();
    RunList(kUpdate, &Component::Update, "Update");
    // Async work is measured against real time and invokes against game time, which stands still
    // while the time scale is 0. Routines are given both.
    async_.RunDue(time_.realtimeSinceStartup);
    invokes_.RunDue(time_.time);
    routines_.Step(time_.frameCount, time_.time, time_.realtimeSinceStartup);
    // Poses are sampled after the game's Update and routines set their parameters, so that
    // LateUpdate (cameras following a bone) sees this frame's pose.
    RunHooks(FramePhase::Animation);
    RunList(kLateUpdate, &Component::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::Render);
    // Queued destruction waits until here, so an object scheduled for it in Update is still
    // present for LateUpdate and the render hooks.
    EndOfFrame();
}

void World::RunFixedSteps() {
    // What is left over carries into the next frame: with a step of 0.02, a delta of 0.05 runs two
    // steps and leaves 0.01. The 1e-9 in the loop test lets a step run that rounding left just
    // short.
    time_.fixedAccumulator += time_.deltaTime;
    // The accumulator only grows by a capped delta, so this loop is bounded.
    while (time_.fixedAccumulator + 1e-9 >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunList(kFixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        RunHooks(FramePhase::FixedStep);
        time_.inFixedStep = false;
    }
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Behaviours switched on during this pass start next frame.
    const size_t count = startQueue_.size();
    for (size_t i = 0; i < count; ++i) {
        // Refers to the component, not to the queue entry, because Start may append to the queue
        // and move its storage. The entry keeps the component alive until the erase below.
        Component& component = *startQueue_[i];
        // Cleared before the checks, so a component found switched off can be queued again when it
        // comes back on.
        component.startQueued_ = false;
        if (component.IsDestroyed() || !component.on_ || component.started_) continue;
        // Set before the call: if Start switches the component off and on again, SetOn must not
        // queue a second Start.
        component.started_ = true;
        try {
            component.Start();
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(component) + ".Start failed: " + error.what());
        }
        // Start may have switched the component off or destroyed it. One whose Start threw still
        // gets its updates.
        if (component.on_ && !component.IsDestroyed()) AddToLists(component);
    }
    // Drops only the entries handled above; those queued meanwhile move to the front for the next
    // frame.
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Calls one hook on the components listed when the pass began. Those switched off on the way have
// left a null and are skipped; those added lie beyond the fixed count and wait for the next pass.
void World::RunList(UpdateList list, void (Component::*hook)(), const char* hookName) {
    auto& components = lists_[list];
    for (size_t i = 0, count = components.size(); i < count; ++i) {
        Component* component = components[i];
        if (!component) continue;
        try {
            (component->*hook)();
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(*component) + "." + hookName + " failed: " + error.what());
        }
    }
}

void World::RunHooks(FramePhase phase) {
    // A counter and not a flag, since a hook may set off another RunHooks. Only the outermost pass
    // erases marked hooks, because an erase further in would shift the entries under the outer
    // loop.
    ++runningHooks_;
    // Hooks added while running wait for the next pass; removed ones are only marked until then.
    for (size_t i = 0, count = hooks_.size(); i < count; ++i) {
        if (hooks_[i].phase != phase || hooks_[i].removed) continue;
        try {
            hooks_[i].run();
        } catch (const std::exception& error) {
            Log::Error(std::string("Frame hook failed: ") + error.what());
        }
    }
    if (--runningHooks_ == 0 && hooksDirty_) {
        hooksDirty_ = false;
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }),
                     hooks_.end());
    }
}

// Hooks of one phase run in the order they were added. The returned id is what RemoveHook takes.
World::HookId World::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook), false});
    return nextHookId_++;
}

// During a pass the entry is only marked, and RunHooks tests the mark before each call, so a hook
// removed by an earlier one is not called any more. Outside a pass it is erased at once. An
// unknown id removes nothing.
void World::RemoveHook(HookId id) {
    for (auto& hook : hooks_)
        if (hook.id == id) hook.removed = true;
    hooksDirty_ = true;
    if (runningHooks_ == 0) {
        hooksDirty_ = false;
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }),
                     hooks_.end());
    }
}

void World::EndOfFrame() {
    if (!delayedDestroy_.empty()) {
        // Moving the target out leaves a null, which tells the erase below which entries have been
        // handed over.
        for (auto& delayed : delayedDestroy_)
            if (delayed.target && delayed.due <= time_.time)
                pendingDestroy_.push_back(std::move(delayed.target));
        delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                             [](const DelayedDestroy& d) { return !d.target; }),
                              delayedDestroy_.end());
    }
    // OnDestroy may destroy more; those go in the same pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // A copy of the pointer, since OnDestroy may append to the vector and move its storage. A
        // target queued twice is found destroyed the second time.
        auto target = pendingDestroy_[i];
        if (!target->IsDestroyed()) DestroyImmediate(*target);
    }
    pendingDestroy_.clear();

    // LoadScene sets framesLeft to 0 and switches in this same pass. LoadSceneAsync sets it to 1,
    // so its first pass only reports progress 0.9, and later ones wait for allowSceneActivation.
    if (pendingLoad_) {
        if (pendingLoad_->framesLeft > 0) {
            --pendingLoad_->framesLeft;
            if (pendingLoad_->operation) pendingLoad_->operation->progress_ = 0.9f;
        } else if (!pendingLoad_->operation || pendingLoad_->operation->allowSceneActivation) {
            // Moved out first, so that a load requested by a hook during the switch lands in the
            // empty pendingLoad_ and is kept for a later frame.
            auto load = std::move(pendingLoad_);
            std::string error;
            const bool loaded = PerformSceneSwitch(load->name, error);
            // A failed load also counts as done; error_ carries the reason.
            if (load->operation) {
                load->operation->isDone_ = true;
                load->operation->progress_ = 1.0f;
                if (!loaded) load->operation->error_ = error;
            }
        }
    }
    // Has to stay outside the RunList passes: closing gaps during one would shift components past
    // its running index.
    CompactLists();
    RemoveDestroyedObjects();
    RunHooks(FramePhase::EndOfFrame);
}

void World::SetApplicationPaused(bool paused) {
    inBackground_ = paused;
    ApplyPause();
}

void World::SetCoveredByFullScreen(bool covered) {
    covered_ = covered;
    ApplyPause();
}

void World::ApplyPause() {
    // Two causes make one state, so being covered while already in the background brings no second
    // call.
    const bool paused = inBackground_ || covered_;
    if (paused == paused_) return;
    paused_ = paused;
    pauseChanged_.Invoke(paused);
    // Collected first, because a hook may create or destroy objects during the calls. A component
    // destroyed meanwhile is skipped, but one merely switched off still gets its call.
    std::vector<std::shared_ptr<Component>> targets;
    for (auto& object : objects_)
        if (object->activeInHierarchy())
            for (auto& component : object->components())
                if (component->on_) targets.push_back(component);
    for (auto& component : targets) {
        if (component->IsDestroyed()) continue;
        try {
            component->OnApplicationPause(paused);
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(*component) + ".OnApplicationPause failed: " + error.what());
        }
    }
}

// --- objects and life cycle ---

GameObject& World::CreateObject(std::string name) {
    auto object = std::make_shared<GameObject>(std::move(name));
    // Inside a build scope the object belongs to the scene being built, which need not be the
    // active one.
    object->sceneHandle_ = build_ ? buildScene_ : activeScene_;
    objects_.push_back(object);
    auto transform = std::make_shared<Transform>();
    object->transform_ = transform.get();
    object->Attach(std::move(transform), 0);
    // In a build scope, activation waits for Commit. Otherwise the object becomes active here, if
    // nothing holds it back.
    if (build_)
        build_->built_.push_back(object);
    else
        PropagateActive(*object);
    return *object;
}

// Files the component under its exact dynamic type and wakes it at once if its object is already
// active. An exception from Awake reaches the caller here, whereas WakeComponents logs it.
void World::OnComponentAttached(GameObject& object, Component& component) {
    auto& bucket = buckets_[std::type_index(typeid(component))];
    if (!bucket) {
        bucket = std::make_unique<TypeBucket>();
        bucketOrder_.push_back(bucket.get());
    }
    // Remembering the index lets ForgetComponent remove the component without a search.
    component.bucketSlot_ = static_cast<int32_t>(bucket->items.size());
    bucket->items.push_back(&component);
    if (object.activeInHierarchy()) {
        component.awoken_ = true;
        component.Awake();
        RefreshComponentState(component);
    }
}

// Works out anew whether the object is active and carries a change down the tree, parents before
// children. It stops where the result stays the same, since nothing below can have changed through
// this object.
void World::PropagateActive(GameObject& object) {
    if (object.IsDestroyed()) return;
    Transform* parent = object.transform().parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    // Objects of the scene under construction stay off until Commit, whatever their own switches
    // say; those of other scenes change as usual.
    const bool held = build_ && object.sceneHandle_ == buildScene_ && !build_->committed_;
    const bool active = object.activeSelf_ && parentActive && !held && object.sceneHandle_ != kNoScene;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    if (active) {
        WakeComponents(object);
    } else {
        // Copy: hooks may add or remove components.
        std::vector<std::shared_ptr<Component>> components = object.components_;
        for (auto& component : components) {
            RefreshComponentState(*component);
            // SetOn leaves routines running, so switching off a single component does not end
            // them; its object going inactive does. Invokes are not cancelled here.
            routines_.StopAll(*component);
        }
    }
    // Copied, because a child's hooks may change the list of children during the loop.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) PropagateActive(child->gameObject());
}

void World::WakeComponents(GameObject& object) {
    // Copy: hooks may add or remove components.
    std::vector<std::shared_ptr<Component>> components = object.components_;
    for (auto& component : components) {
        // An earlier component's hook may have destroyed this one or switched the object off. One
        // passed over while the object is off keeps awoken_ false and gets its Awake the next time
        // the object becomes active.
        if (component->IsDestroyed() || !object.activeInHierarchy_) continue;
        if (!component->awoken_) {
            // Set before the call, so Awake is not repeated if it throws or toggles its own
            // object.
            component->awoken_ = true;
            try {
                component->Awake();
            } catch (const std::exception& error) {
                Log::Error(Reflection::NameOf(*component) + ".Awake failed: " + error.what());
            }
        }
        RefreshComponentState(*component);
    }
}

// Holds the rule for being on: awake, on an active object and enabled itself. SetOn is called only
// for a change, so repeated calls bring no extra OnEnable or OnDisable.
void World::RefreshComponentState(Component& component) {
    if (component.IsDestroyed() || !component.gameObject_) return;
    const bool shouldBeOn =
        component.awoken_ && component.gameObject_->activeInHierarchy() && component.IsEnabledSelf();
    if (shouldBeOn != component.on_) SetOn(component, shouldBeOn);
}

void World::SetOn(Component& component, bool on) {
    // Written before the hook, so that a switch made inside OnEnable compares with the new state.
    // The check after the hook then notices if the component was turned off again.
    component.on_ = on;
    if (on) {
        try {
            component.OnEnable();
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(component) + ".OnEnable failed: " + error.what());
        }
        if (!component.on_ || component.IsDestroyed()) return;
        // Without a Start hook the component counts as started and joins the update lists right
        // away. With one it waits in the queue, so no Update comes before Start.
        if (!component.started_ && !(component.hooks_ & kHookStart)) component.started_ = true;
        if (component.started_) {
            AddToLists(component);
        } else if (!component.startQueued_) {
            component.startQueued_ = true;
            // The shared pointer keeps a component destroyed while waiting valid until RunStarts
            // passes over it.
            startQueue_.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
        }
    } else {
        // Done before the hook: if OnDisable switches the component on again, that new listing
        // must not be removed afterwards.
        RemoveFromLists(component);
        try {
            component.OnDisable();
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(component) + ".OnDisable failed: " + error.what());
        }
    }
}

void World::AddToLists(Component& component) {
    // The order has to match the values of UpdateList, because the same index picks both the flag
    // and the list.
    static constexpr uint8_t kFlags[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
    for (int list = 0; list < 3; ++list) {
        // A slot of 0 or more means already listed, so a second call adds nothing.
        if (!(component.hooks_ & kFlags[list]) || component.slots_[list] >= 0) continue;
        component.slots_[list] = static_cast<int32_t>(lists_[list].size());
        lists_[list].push_back(&component);
    }
}

void World::RemoveFromLists(Component& component) {
    for (int list = 0; list < 3; ++list) {
        if (component.slots_[list] < 0) continue;
        // Erasing the entry would shift the later components and make their slots_ wrong.
        lists_[list][static_cast<size_t>(component.slots_[list])] = nullptr;
        component.slots_[list] = -1;
        listsDirty_ = true;
    }
}

// Closes the gaps in place and keeps the order: with a null at index 1 of three, the component at
// 2 moves to 1 and its slot is rewritten to match.
void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int list = 0; list < 3; ++list) {
        auto& components = lists_[list];
        size_t write = 0;
        for (size_t read = 0; read < components.size(); ++read) {
            Component* component = components[read];
            if (!component) continue;
            component->slots_[list] = static_cast<int32_t>(write);
            components[write++] = component;
        }
        components.resize(write);
    }
}

// Nothing is destroyed yet; EndOfFrame does it. Delays count in game time, so 2 seconds asked for
// at time 5 fall due at 7. A delay of zero or less means the next end-of-frame pass.
void World::ScheduleDestroy(std::shared_ptr<Object> target, float delay) {
    if (!target || target->IsDestroyed()) return;
    if (delay > 0.0f)
        delayedDestroy_.push_back({std::move(target), time_.time + delay});
    else
        pendingDestroy_.push_back(std::move(target));
}

void World::DestroyImmediate(Object& target) {
    if (target.IsDestroyed()) return;
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        DestroyObjectTree(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
            return;
        }
        DestroyComponent(*component);
    }
}

// Children go before their parent, and components in reverse order, so a component's OnDestroy can
// still use those listed before it.
void World::DestroyObjectTree(GameObject& object) {
    if (object.IsDestroyed()) return;
    // Keeps the object alive while hooks run and containers let go of it. The object must
    // therefore be owned by a shared_ptr.
    auto keep = std::static_pointer_cast<GameObject>(object.shared_from_this());
    // Switch the whole tree off first, so every OnDisable runs before any OnDestroy.
    if (object.activeSelf_) {
        // Children keep their own switch and go inactive through this one, so the PropagateActive
        // in their recursive calls finds nothing left to change.
        object.activeSelf_ = false;
        PropagateActive(object);
    }
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) DestroyObjectTree(child->gameObject());
    std::vector<std::shared_ptr<Component>> components = object.components_;
    for (auto it = components.rbegin(); it != components.rend(); ++it) DestroyComponent(**it);
    object.transform_->Detach();
    object.MarkDestroyed();
    object.components_.clear();
    // Only noted here: RemoveDestroyedObjects sweeps objects_ once, so a large tree doesn't cost a
    // search per object.
    objectsDirty_ = true;
}

void World::DestroyComponent(Component& component) {
    if (component.IsDestroyed()) return;
    auto keep = component.shared_from_this();
    // Calls SetOn directly, because RefreshComponentState would leave an enabled component on an
    // active object switched on.
    if (component.on_) SetOn(component, false);
    routines_.StopAll(component);
    invokes_.CancelAll(component);
    // A component that never got Awake gets no OnDestroy either.
    if (component.awoken_) {
        try {
            component.OnDestroy();
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(component) + ".OnDestroy failed: " + error.what());
        }
    }
    // OnDestroy may have started routines or calls; they go too.
    routines_.StopAll(component);
    invokes_.CancelAll(component);
    ForgetComponent(component);
    component.MarkDestroyed();
    GameObject* owner = component.gameObject_;
    // In a tree destruction the owner is not marked yet, so the component leaves its list here
    // while the caller loops over a copy. The Transform stays until the whole list is cleared.
    if (owner && !owner->IsDestroyed() && dynamic_cast<Transform*>(&component) == nullptr) {
        auto& list = owner->components_;
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; }),
            list.end());
    }
}

void World::ForgetComponent(Component& component) {
    RemoveFromLists(component);
    // A slot of -1 means not in a bucket, which makes a second call end here.
    if (component.bucketSlot_ < 0) return;
    auto found = buckets_.find(std::type_index(typeid(component)));
    if (found == buckets_.end()) return;
    // Swap with the last: destroying a whole scene stays linear.
    auto& items = found->second->items;
    const auto slot = static_cast<size_t>(component.bucketSlot_);
    // Removing slot 1 of four moves the component at 3 to 1. If the component is itself the last,
    // it is assigned to itself, so its slot may only be set to -1 after these steps.
    items[slot] = items.back();
    items[slot]->bucketSlot_ = static_cast<int32_t>(slot);
    items.pop_back();
    component.bucketSlot_ = -1;
}

void World::RemoveDestroyedObjects() {
    if (!objectsDirty_) return;
    objectsDirty_ = false;
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->IsDestroyed(); }),
        objects_.end());
}

void World::MarkDontDestroyOnLoad(GameObject& object) {
    // Takes the whole tree from its root, whichever object was passed, because a scene switch
    // picks roots by scene and destroys everything under them.
    GameObject& root = object.transform().root().gameObject();
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().sceneHandle_ = kDontDestroyOnLoadScene;
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

// Inactive roots count too. The result is a separate list, so a caller can destroy the roots while
// going through it.
std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> roots;
    for (auto& object : objects_)
        if (!object->IsDestroyed() && object->sceneHandle_ == sceneHandle && !object->transform().parent())
            roots.push_back(object.get());
    return roots;
}

// "/Canvas/Panel/Title" looks for a root named Canvas and asks its Transform for "Panel/Title".
// The active scene is searched before the kept objects, and if one root lacks the rest of the
// path, the next of the same name is tried.
GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (int scene : {activeScene_, kDontDestroyOnLoadScene}) {
        for (GameObject* root : RootObjects(scene)) {
            if (root->name() != rootName) continue;
            if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
        }
    }
    return nullptr;
}

// Remembers for each queried type which buckets match, so a bucket is tested once per type. If 5
// buckets were seen and 7 exist now, only the last 2 join the undecided. Answers are stored by
// type, so isA must be the test for that same type.
const std::vector<World::TypeBucket*>& World::BucketsFor(std::type_index type,
                                                         bool (*isA)(const Component*)) {
    TypeQuery& query = queries_[type];
    for (; query.seenBuckets < bucketOrder_.size(); ++query.seenBuckets)
        query.undecided.push_back(bucketOrder_[query.seenBuckets]);
    // A bucket's type is decided from any one of its components; empty ones wait.
    if (!query.undecided.empty()) {
        // Returning true means the bucket is decided, not that it matched; matches are recorded on
        // the way.
        auto still = std::remove_if(query.undecided.begin(), query.undecided.end(), [&](TypeBucket* bucket) {
            if (bucket->items.empty()) return false;
            if (isA(bucket->items.front())) query.matches.push_back(bucket);
            return true;
        });
        query.undecided.erase(still, query.undecided.end());
    }
    return query.matches;
}

std::vector<Component*> World::FindComponents(std::type_index type, bool (*isA)(const Component*),
                                              bool includeInactive) {
    // Results are grouped by exact type and not in creation order. Without includeInactive only
    // the object's state counts, so a disabled component on an active object is still found.
    std::vector<Component*> found;
    for (auto* bucket : BucketsFor(type, isA))
        for (Component* component : bucket->items)
            if (includeInactive || component->gameObject_->activeInHierarchy()) found.push_back(component);
    return found;
}

// --- build scopes ---

World::BuildScope::BuildScope(World& world, int sceneHandle)
    : world_(world), previousScene_(world.buildScene_), previousScope_(world.build_) {
    // Scopes nest like a stack: the previous values were saved above and come back in Commit or
    // the destructor, so scopes have to end in reverse order.
    world_.build_ = this;
    world_.buildScene_ = sceneHandle;
}

World::BuildScope::~BuildScope() {
    world_.build_ = previousScope_;
    world_.buildScene_ = previousScene_;
    if (committed_) return;
    // Never activated, so nothing was called on these: let them go quietly.
    for (auto& object : built_) {
        for (auto& component : object->components_) {
            // The buckets hold raw pointers, so components must leave them before the objects are
            // released.
            world_.ForgetComponent(*component);
            component->MarkDestroyed();
        }
        object->MarkDestroyed();
        object->components_.clear();
    }
    world_.objectsDirty_ = true;
    world_.RemoveDestroyedObjects();
}

void World::BuildScope::Commit() {
    // The scope is closed before anything wakes, so with no outer build, objects created in an
    // Awake join the active scene and become active at once.
    committed_ = true;
    world_.build_ = previousScope_;
    world_.buildScene_ = previousScene_;
    // Nested in a build that is still going (a clone made while a scene loads): that build
    // activates these objects with its own.
    if (previousScope_ && !previousScope_->committed_) {
        auto& outer = previousScope_->built_;
        outer.insert(outer.end(), built_.begin(), built_.end());
        return;
    }
    world_.ActivateBuilt(built_);
}

void World::ActivateBuilt(const std::vector<std::shared_ptr<GameObject>>& built) {
    // The whole build is marked active before the first Awake, so that lookups made in Awake and
    // OnEnable (FindObjectOfType, GameObject::Find) see every object of it. Objects built under a
    // parent from outside the build (a clone given a parent) start from that parent.
    std::vector<GameObject*> marked;
    marked.reserve(built.size());
    for (auto& object : built) {
        // A child listed after its parent is already active and MarkActiveTree returns at once.
        // One listed before it is skipped here and reached through the parent.
        Transform* parent = object->IsDestroyed() ? nullptr : object->transform().parent();
        if (parent && !parent->gameObject().activeInHierarchy_)
            continue;  // reached from its parent, or stays off
        MarkActiveTree(*object, marked);
    }
    // Tested again, because the hooks of an earlier object may have destroyed or switched off a
    // later one.
    for (GameObject* object : marked)
        if (!object->IsDestroyed() && object->activeInHierarchy_) WakeComponents(*object);
}

// Calls no hooks. Parents are marked before their children, which is also the order they wake in,
// and an object that is switched off keeps its whole subtree out.
void World::MarkActiveTree(GameObject& object, std::vector<GameObject*>& marked) {
    if (object.IsDestroyed() || object.activeInHierarchy_ || !object.activeSelf_ ||
        object.sceneHandle_ == kNoScene)
        return;
    object.activeInHierarchy_ = true;
    marked.push_back(&object);
    for (Transform* child : object.transform().children()) MarkActiveTree(child->gameObject(), marked);
}

// Takes a newly built tree out of the world and passes its ownership to the caller, root first.
// The scene handle kNoScene keeps the tree from being activated, and leaving the buckets hides its
// components from FindComponents.
std::vector<std::shared_ptr<GameObject>> World::TakeTemplate(GameObject& root) {
    if (!build_ || root.activeInHierarchy_)
        throw std::logic_error("TakeTemplate needs objects built in the current scope and not yet active");
    std::vector<GameObject*> tree{&root};
    // The vector grows while it is walked by index, which puts each parent before its children.
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    std::unordered_map<const GameObject*, size_t> order;
    for (size_t i = 0; i < tree.size(); ++i) {
        order[tree[i]] = i;
        tree[i]->sceneHandle_ = kNoScene;
        for (auto& component : tree[i]->components_) ForgetComponent(*component);
    }
    std::vector<std::shared_ptr<GameObject>> taken(tree.size());
    // Copies the pointer before its entry is erased, so the object survives, and places it by tree
    // order, which may differ from the order in objects_.
    auto inTree = [&](const std::shared_ptr<GameObject>& object) {
        auto found = order.find(object.get());
        if (found == order.end()) return false;
        taken[found->second] = object;
        return true;
    };
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), inTree), objects_.end());
    auto& built = build_->built_;
    // Must leave the build as well, or the scope would mark these objects destroyed if it ended
    // without Commit.
    built.erase(
        std::remove_if(built.begin(), built.end(), [&](const auto& o) { return order.count(o.get()) > 0; }),
        built.end());
    return taken;
}

// --- scenes ---

Scene World::activeScene() const {
    for (const auto& scene : scenes_)
        if (scene.handle == activeScene_) return scene;
    return {};
}

// A registered builder wins over the resolver. An empty result means the scene is unknown, which
// PerformSceneSwitch reports.
SceneManager::Builder World::ResolveScene(const std::string& name) const {
    if (auto found = sceneBuilders.find(name); found != sceneBuilders.end()) return found->second;
    if (sceneResolver) return sceneResolver(name);
    return {};
}

// Only notes the request, since hooks may still be running on the current scene; a later request
// replaces one still waiting.
void World::LoadScene(const std::string& name) {
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, nullptr, 0});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    // Read over the next frame, switched at the end of the one after.
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, operation, 1});
    return operation;
}

bool World::PerformSceneSwitch(const std::string& name, std::string& error) {
    SceneManager::Builder builder = ResolveScene(name);
    if (!builder) {
        error = "Scene '" + name +
                "' couldn't be loaded because it has not been added to the build list or its file is missing";
        Log::Error(error);
        sceneLoadFailed.Invoke(name, error);
        return false;
    }
    const int handle = nextSceneHandle_++;
    // The index is the position in buildList, so the third entry gets 2; a scene not listed there
    // gets -1.
    auto buildIndex = std::find(buildList.begin(), buildList.end(), name);
    Scene scene{handle, name,
                buildIndex == buildList.end() ? -1 : static_cast<int>(buildIndex - buildList.begin()), false};
    {
        BuildScope scope(*this, handle);
        try {
            builder();
        } catch (const std::exception& failure) {
            error = failure.what();
            Log::Error("Scene '" + name + "' could not be loaded: " + error);
            sceneLoadFailed.Invoke(name, error);
            return false;  // the scope drops what was built; the current scene stays
        }
        // The old scene goes first, then the new one wakes up.
        const int old = activeScene_;
        // The scope is still open, so objects created by the old scene's OnDisable or OnDestroy
        // hooks become part of the new scene.
        for (GameObject* root : RootObjects(old)) DestroyObjectTree(*root);
        scenes_.erase(
            std::remove_if(scenes_.begin(), scenes_.end(), [old](const Scene& s) { return s.handle == old; }),
            scenes_.end());
        scene.isLoaded = true;
        scenes_.push_back(scene);
        // Set before Commit, because the Awake calls it triggers may ask for the active scene or
        // create objects in it.
        activeScene_ = handle;
        scope.Commit();
    }
    // Listeners hear of the scene after its Awake and OnEnable calls but before its Start calls,
    // which wait for the next frame.
    sceneLoaded.Invoke(scene);
    return true;
}

}  // namespace cd
