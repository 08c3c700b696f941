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
//
// A scene file:
//
//   { "objects": [ OBJECT, ... ],              the scene's root objects, in order
//     "prefabs": { "Name": OBJECT, ... } }     templates for Instantiate, never woken themselves
//
//   OBJECT = { "name": "Play",                 required; no '/'
//              "id": "play",                   optional, unique in the file; "#play" refers to it
//              "tag": "Player", "layer": "UI" or 5, "active": false,
//              "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//              "children": [ OBJECT, ... ],
//              "components": [ { "type": "Button",            a registered component type
//                                "enabled": false,            behaviours only
//                                "fields": { "interactable": true, ... } } ] }
//
// Field values are written as their type's codec reads them (see Codec.h). A reference is
// "/Root/Child" or "#id"; in the scene it reaches the scene's objects, in a prefab a path starts
// at the prefab's own root and an id reaches that prefab's objects and the scene's. A path that
// names two objects is refused (give the one meant an id). A prefab field names a prefab of the
// same file, or a prefab file ("Car.json", relative to the naming file, and inside the folder of
// the file the load started with: no absolute paths, no "..", no links, that lead out of it). A
// prefab file holds one OBJECT. Unknown keys anywhere are refused, so a misspelt key never goes
// unnoticed. Lists and objects nest at most JsonText::kMaxDepth deep; numbers must fit their
// field's type (Codec.h) as written.
//
// Loading is two passes: every object and component is made first, then every field is read,
// so references may point forward.
class SceneFile {
  public:
    // Builds the file's objects into the scene being loaded. Inside a World::BuildScope they wake
    // when the caller commits; outside one they are added to the active scene and wake at once.
    static void Build(const std::filesystem::path& file);
    // A resolver for SceneManager: scene NAME is NAME.json in the first folder that has it. Names
    // are plain names: one with '/', '\' or ".." gives a builder that refuses to load.
    static SceneManager::SourceResolver Resolver(std::vector<std::filesystem::path> folders);
    // Loads a prefab file (one object hierarchy) as a template for Instantiate.
    static std::shared_ptr<Prefab> LoadPrefab(const std::filesystem::path& file);
};

}  // namespace cd
