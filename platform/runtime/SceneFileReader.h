#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/FileRefResolver.h"

namespace cd {

class Component;
class GameObject;
class Prefab;
class Transform;
struct TypeInfo;

// Reads one scene or prefab file (the format is described in SceneFile.h). Objects and
// components are made first, in the caller's build scope, then every field is read; any fault
// throws a SceneFileError that says where in the file it is.
class SceneFileReader {
  public:
    // `folder`: the canonical folder that the prefab files it names must lie in (the folder of the
    // scene or prefab file the load started with). `prefabChain`: the prefab files being loaded
    // around this one, this one included, so that files naming each other are refused instead of
    // loading forever.
    SceneFileReader(std::filesystem::path file, std::filesystem::path folder,
                    std::vector<std::filesystem::path> prefabChain);
    // The canonical folder of a file, for `folder` above.
    static std::filesystem::path FolderOf(const std::filesystem::path& file);
    SceneFileReader(const SceneFileReader&) = delete;  // its resolver calls back into it
    SceneFileReader& operator=(const SceneFileReader&) = delete;

    void BuildScene();
    std::shared_ptr<Prefab> BuildPrefab();

  private:
    // Which part of the file an object is in: the scene, or a prefab (with its label for messages).
    struct Part {
        int index;
        std::string label;
    };
    struct PendingComponent {
        Component* component;
        const TypeInfo* type;
        const nlohmann::json* fields;
        std::string where;
        int part;
    };

    void Load();
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;
    template <class Read>
    void At(const std::string& where, Read&& read) const;
    void CheckKeys(const nlohmann::json& object, const std::string& where,
                   std::initializer_list<const char*> keys) const;

    GameObject& CreateObject(const nlohmann::json& json, Transform* parent, const std::string& parentPath,
                             const Part& part);
    void ReadObjectSettings(const nlohmann::json& json, GameObject& object, const std::string& where) const;
    void CreateComponent(const nlohmann::json& json, GameObject& object, const std::string& where,
                         const Part& part);
    std::shared_ptr<Prefab> CreatePrefab(const std::string& name, const nlohmann::json& json,
                                         const Part& part);
    void ReadFields();
    void ReadField(const PendingComponent& pending, const std::string& name, const nlohmann::json& value);
    std::shared_ptr<Prefab> LoadPrefabFile(std::string_view relativePath);
    bool Inside(const std::filesystem::path& canonical) const;

    std::filesystem::path file_;
    std::string fileName_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> prefabChain_;
    nlohmann::json document_;
    FileRefResolver resolver_;
    std::vector<PendingComponent> pending_;
    std::map<std::filesystem::path, std::shared_ptr<Prefab>> prefabFiles_;
};

}  // namespace cd
