/*
 * Keeps one store of clips by name for the whole process and falls back to a settable loader on a
 * miss, keeping what it returns.
 */
#include "platform/anim/AnimationClipLibrary.h"

#include <map>

namespace cd {

namespace {

struct Store {
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
    AnimationClipLibrary::Loader loader;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

void AnimationClipLibrary::Add(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    // Copied before the move empties `clip`. A clip already stored under this name is replaced.
    const std::string name = clip->name;
    TheStore().clips[name] = std::move(clip);
}

void AnimationClipLibrary::Remove(std::string_view name) {
    auto& clips = TheStore().clips;
    if (auto found = clips.find(name); found != clips.end()) clips.erase(found);
}

void AnimationClipLibrary::Clear() {
    // The loader stays set, so cleared names can load again.
    TheStore().clips.clear();
}

std::shared_ptr<AnimationClip> AnimationClipLibrary::Find(std::string_view name) {
    Store& store = TheStore();
    if (auto found = store.clips.find(name); found != store.clips.end()) return found->second;
    if (!store.loader) return nullptr;
    auto loaded = store.loader(name);
    // Filed under the requested name, which may differ from the clip's own. A null result is not
    // kept, so the next lookup asks the loader again.
    if (loaded) store.clips[std::string(name)] = loaded;
    return loaded;
}

void AnimationClipLibrary::SetLoader(Loader loader) {
    TheStore().loader = std::move(loader);
}

}  // namespace cd
