#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/RefResolver.h"

namespace cd {

// Resolves the references written in one scene or prefab file against that file's own objects,
// not the live world: the scene being loaded is not the active one yet. Each object belongs to a
// part of the file: the scene (kScene) or one of its prefabs (0, 1, ...). A path reaches the
// objects of the part being read; an id reaches that part's objects and the scene's.
class FileRefResolver : public RefResolver {
  public:
    static constexpr int kScene = -1;
    using PrefabFileLoader = std::function<std::shared_ptr<Prefab>(std::string_view relativePath)>;

    explicit FileRefResolver(PrefabFileLoader loadPrefabFile);

    void AddPath(int part, const std::string& path, GameObject& object);
    // Returns the path of the object that already has the id, or empty when it was free.
    std::string AddId(int part, const std::string& id, GameObject& object, const std::string& path);
    void AddPrefab(std::string name, std::shared_ptr<Prefab> prefab);
    // The part whose fields are being read.
    void SetPart(int part) { part_ = part; }

    GameObject& ResolveObject(std::string_view reference) override;
    std::shared_ptr<Prefab> ResolvePrefab(std::string_view name) override;

  private:
    struct Named {
        GameObject* object = nullptr;
        int count = 0;
    };
    struct WithId {
        GameObject* object;
        int part;
        std::string path;
    };

    GameObject& ResolvePath(std::string_view path);
    GameObject& ResolveId(std::string_view id);

    PrefabFileLoader loadPrefabFile_;
    std::unordered_map<int, std::unordered_map<std::string, Named>> paths_;
    std::unordered_map<std::string, WithId> ids_;
    std::map<std::string, std::shared_ptr<Prefab>, std::less<>> prefabs_;
    int part_ = kScene;
};

}  // namespace cd
