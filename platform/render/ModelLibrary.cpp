/*
 * Finds model files by name in a list of folders, loads them on first request and keeps the result
 * for later ones. Get is the way in: it looks in models_ and falls back on LoadNamed, which
 * answers a failure with an empty model, so callers get no null. FindClip goes through Has and Get
 * to take a single animation out of a model, and a loader registered at start-up lets the
 * animation clip library reach it.
 */
#include "platform/render/ModelLibrary.h"

#include "platform/anim/AnimationClipLibrary.h"
#include "platform/render/ModelLoader.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace fs = std::filesystem;

ModelLibrary::ModelLibrary(World&) : folders_(DefaultFolders()) {}

std::vector<fs::path> ModelLibrary::DefaultFolders() {
    return {fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "models", fs::path("assets") / "models"};
}

namespace {

// A plain relative name: no absolute path, no "..", no backslashes, so it cannot leave the folders.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (const auto& part : fs::path(std::string(name)))
        if (part == ".." || part == ".") return false;
    return true;
}

std::string FileName(std::string_view name) {
    std::string file(name);
    // "cars/RedRacer" becomes "cars/RedRacer.glb", while "cars/RedRacer.gltf" stays as it is.
    if (!file.ends_with(".glb") && !file.ends_with(".gltf")) file += ".glb";
    return file;
}

// Scene files name model clips before anything has shown the model: the clip library asks the
// current world's models for names it does not hold.
[[maybe_unused]] const bool clipLoader = [] {
    // Registered during static initialisation, before there need be a world. The lambda therefore
    // looks the world up on each call and answers null while there is none.
    AnimationClipLibrary::SetLoader([](std::string_view name) -> std::shared_ptr<AnimationClip> {
        World* world = World::CurrentOrNull();
        return world ? world->Service<ModelLibrary>().FindClip(name) : nullptr;
    });
    return true;
}();

}  // namespace

std::shared_ptr<Model> ModelLibrary::LoadNamed(std::string_view name) const {
    if (!SafeName(name)) {
        auto empty = std::make_shared<Model>();
        empty->name = std::string(name);
        empty->errors.push_back("is not a model name");
        Log::Error("model '" + std::string(name) +
                   "': not a model name (a relative name such as cars/RedRacer)");
        return empty;
    }
    const std::string file = FileName(name);
    // Folder order decides: the first folder holding the file wins, even when that file then fails
    // to load.
    for (const auto& folder : folders_) {
        std::error_code ignored;
        if (fs::is_regular_file(folder / file, ignored))
            return ModelLoader::Load(folder / file, std::string(name));
    }
    auto missing = std::make_shared<Model>();
    missing->name = std::string(name);
    missing->errors.push_back("not found");
    Log::Error("model '" + std::string(name) + "': no " + file + " in the model folders");
    return missing;
}

std::shared_ptr<const Model> ModelLibrary::Get(std::string_view name) {
    if (auto found = models_.find(name); found != models_.end()) return found->second;
    std::shared_ptr<const Model> model = LoadNamed(name);
    // Failed loads are kept as well, so a missing model is logged once and not searched for again,
    // even after SetFolders. The key is the name as given: "cars/RedRacer" and "cars/RedRacer.glb"
    // are two entries, each loaded on its own.
    models_.emplace(std::string(name), model);
    return model;
}

bool ModelLibrary::Has(std::string_view name) const {
    // Also true for a name whose load failed earlier; FindClip then finds no clip in the empty
    // model.
    if (models_.contains(name)) return true;
    if (!SafeName(name)) return false;
    const std::string file = FileName(name);
    std::error_code ignored;
    for (const auto& folder : folders_)
        if (fs::is_regular_file(folder / file, ignored)) return true;
    return false;
}

std::shared_ptr<AnimationClip> ModelLibrary::FindClip(std::string_view fullName) {
    const size_t slash = fullName.rfind('/');
    // The last slash splits the name: "characters/Player/walk" is clip "walk" of
    // "characters/Player". No slash, an empty model part or an empty clip part gives null.
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == fullName.size()) return nullptr;
    const std::string_view modelName = fullName.substr(0, slash);
    // Asked before Get, because Get would log an error and keep an empty model for a name that has
    // no file.
    if (!Has(modelName)) return nullptr;
    const AnimationClip* clip = Get(modelName)->FindClip(fullName.substr(slash + 1));
    if (!clip) return nullptr;
    // The model is shared and const, and its clip carries only the short name, so the full name
    // goes on a copy.
    auto named = std::make_shared<AnimationClip>(*clip);
    named->name = std::string(fullName);
    return named;
}

ModelLibrary& ModelLibrary::Current() {
    return World::Current().Service<ModelLibrary>();
}

}  // namespace cd
