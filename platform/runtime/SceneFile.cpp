#include "platform/runtime/SceneFile.h"

#include <system_error>

#include "platform/runtime/SceneFileError.h"
#include "platform/runtime/SceneFileReader.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Scene names come from scripts and the console too; a plain name cannot reach outside the folders.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::filesystem::path Canonical(const std::filesystem::path& file) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(file, error);
    return error ? file.lexically_normal() : canonical;
}

}  // namespace

void SceneFile::Build(const std::filesystem::path& file) {
    World& world = World::Current();
    // Inside a scene load this scope joins the load's own; on its own it adds to the active scene.
    World::BuildScope scope(world, world.creationScene());
    SceneFileReader(file, SceneFileReader::FolderOf(file), {}).BuildScene();
    scope.Commit();
}

SceneManager::SourceResolver SceneFile::Resolver(std::vector<std::filesystem::path> folders) {
    return [folders = std::move(folders)](const std::string& name) -> SceneManager::Builder {
        if (!IsPlainName(name)) {
            return [name] {
                throw SceneFileError("scene name '" + name + "' is not a plain name (no '/', '\\' or '..')");
            };
        }
        for (const auto& folder : folders) {
            std::filesystem::path file = folder / (name + ".json");
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) return [file] { Build(file); };
        }
        return {};
    };
}

std::shared_ptr<Prefab> SceneFile::LoadPrefab(const std::filesystem::path& file) {
    return SceneFileReader(file, SceneFileReader::FolderOf(file), {Canonical(file)}).BuildPrefab();
}

}  // namespace cd
