#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/render/Model.h"

namespace cd {

class World;

// The world's models by name: "cars/RedRacer" is cars/RedRacer.glb in the first model folder
// that has it. Each is loaded once and shared by every instance. A name that is not found or a
// file that is bad gives an empty model (drawn as nothing) and one error line.
//
// A model's clips are the clip library's "MODEL/CLIP" ("characters/Player/walk"), loaded with the
// model on first use. Their channels name nodes below the object holding the ModelInstance, so an
// Animator or an Animation on that object plays them.
class ModelLibrary {
  public:
    explicit ModelLibrary(World& world);

    std::shared_ptr<const Model> Get(std::string_view name);
    // The clip "MODEL/CLIP" as a clip of that full name, or null (and no error line) when there is
    // no such model file or the model has no such clip.
    std::shared_ptr<AnimationClip> FindClip(std::string_view fullName);
    // The project's model folders: assets/models in the source tree, then beside the working folder.
    static std::vector<std::filesystem::path> DefaultFolders();
    void SetFolders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }
    static ModelLibrary& Current();

  private:
    std::shared_ptr<Model> LoadNamed(std::string_view name) const;
    bool Has(std::string_view name) const;

    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;
};

}  // namespace cd
