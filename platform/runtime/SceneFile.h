#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/SceneManager.h"

namespace cd {

class GameObject;
class Prefab;

// JSON scene files and prefabs. A file is checked whole before anything in it wakes up: a bad
// file is refused with a SceneFileError naming the file, the object, the component, the field and
// what was expected, and nothing of it stays behind.
class SceneFile {
public:
    // Builds the file's objects into the scene being loaded (inside a World::BuildScope).
    static void Build(const std::filesystem::path& file);
    // A resolver for SceneManager: scene NAME is NAME.json in the first folder that has it.
    static SceneManager::SourceResolver Resolver(std::vector<std::filesystem::path> folders);
    // Loads a prefab file (one object hierarchy) as a template for Instantiate.
    static std::shared_ptr<Prefab> LoadPrefab(const std::filesystem::path& file);
};

}  // namespace cd
