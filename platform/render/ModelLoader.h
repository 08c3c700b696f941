#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Model.h"

namespace cd {

// Reads glTF 2.0 models (.glb, or .gltf with its files) through tinygltf into a Model: meshes
// (positions, normals, texture coordinates, indices), materials (base colour, emission, base
// colour textures), the node tree and node animations. It makes no GL calls; the renderer uploads
// the meshes and textures when it first draws them.
//
// Bad input never throws: a file that cannot be read at all gives an empty model, a part that is
// wrong (a mesh, a texture, an animation channel) is left out and the rest loads. Every problem
// is logged as an error line "model FILE: WHAT" and kept in Model::errors.
class ModelLoader {
  public:
    static std::shared_ptr<Model> Load(const std::filesystem::path& file, std::string name = {});
    // The same for a file's bytes already in memory (`file` names it in messages and is the folder
    // its external images are looked up beside).
    static std::shared_ptr<Model> LoadFromMemory(const std::string& bytes, const std::filesystem::path& file,
                                                 std::string name = {});
};

}  // namespace cd
