/*
 * Turns the reference strings of a scene or prefab file into objects and prefabs, using tables
 * filled beforehand. AddPath, AddId and AddPrefab fill them; SetPart then decides which paths and
 * ids ResolveObject can reach. A path or id that finds no single object ends in a FieldError
 * quoting it. The tables hold plain pointers, so the objects must outlive their use here.
 */
#include "platform/runtime/FileRefResolver.h"

#include "platform/runtime/Codec.h"
#include "platform/runtime/FieldError.h"
#include "platform/runtime/Prefab.h"

namespace cd {

FileRefResolver::FileRefResolver(PrefabFileLoader loadPrefabFile)
    : loadPrefabFile_(std::move(loadPrefabFile)) {}

void FileRefResolver::AddPath(int part, const std::string& path, GameObject& object) {
    Named& named = paths_[part][path];
    // Only the first object is kept; a duplicate just raises the count, and ResolvePath throws
    // once something refers to that path.
    if (named.count++ == 0) named.object = &object;
}

std::string FileRefResolver::AddId(int part, const std::string& id, GameObject& object,
                                   const std::string& path) {
    // try_emplace leaves an existing entry alone, so the first holder keeps the id. One table
    // serves all parts, so an id can be taken only once per file.
    auto [slot, added] = ids_.try_emplace(id, WithId{&object, part, path});
    return added ? std::string() : slot->second.path;
}

void FileRefResolver::AddPrefab(std::string name, std::shared_ptr<Prefab> prefab) {
    prefabs_[std::move(name)] = std::move(prefab);
}

GameObject& FileRefResolver::ResolveObject(std::string_view reference) {
    if (!reference.empty() && reference.front() == '#') return ResolveId(reference.substr(1));
    if (!reference.empty() && reference.front() == '/') return ResolvePath(reference);
    throw FieldError("expected a reference \"/Path/From/Root\" or \"#id\", got '" +
                     codec::Describe(reference) + "'");
}

GameObject& FileRefResolver::ResolvePath(std::string_view path) {
    const auto& named = paths_[part_];
    auto found = named.find(std::string(path));
    if (found == named.end()) {
        throw FieldError("no object at '" + codec::Describe(path) + "'" +
                         (part_ == kScene ? "" : " in this prefab (a path starts at the prefab's root)"));
    }
    if (found->second.count > 1)
        throw FieldError("'" + codec::Describe(path) + "' names " + std::to_string(found->second.count) +
                         " objects; give the one meant an id");
    return *found->second.object;
}

GameObject& FileRefResolver::ResolveId(std::string_view id) {
    auto found = ids_.find(std::string(id));
    if (found == ids_.end()) throw FieldError("no object has the id '" + codec::Describe(id) + "'");
    // While part 1 is read, ids from part 1 and the scene pass and one from part 0 is refused;
    // while the scene is read, only scene ids pass.
    if (found->second.part != kScene && found->second.part != part_)
        throw FieldError("'#" + codec::Describe(id) +
                         "' is inside a prefab; only that prefab's own objects can refer to it");
    return *found->second.object;
}

std::shared_ptr<Prefab> FileRefResolver::ResolvePrefab(std::string_view name) {
    // This file's own prefabs come first, so one named "a.json" hides a prefab file of that name.
    if (auto found = prefabs_.find(name); found != prefabs_.end()) return found->second;
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") return loadPrefabFile_(name);
    std::string known;
    for (auto& [prefabName, prefab] : prefabs_) known += (known.empty() ? "" : ", ") + prefabName;
    throw FieldError("no prefab named '" + codec::Describe(name) + "' in this file (" +
                     (known.empty() ? "it has none" : "it has " + known) +
                     ") and it is not a prefab file name");
}

}  // namespace cd
