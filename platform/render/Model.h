#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/render/ModelNode.h"

namespace cd {

class GameObject;
class Transform;

// A loaded model file: its node tree with meshes and materials, and its node animations. Models
// are shared and never change once loaded; every instance is a hierarchy of GameObjects with
// Transforms, MeshFilters and MeshRenderers that keep the node names, so a wheel or a rotor is
// found by name (Transform::Find("WheelFL")).
//
// A node that draws several materials gets its first part on itself and each further one on a
// child "NAME_partN". Clip channels name nodes by their path below the model's root, which is the
// object the model is instantiated into.
class Model {
  public:
    std::string name;    // as the library knows it: "cars/RedRacer"
    std::string source;  // the file it came from
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the top nodes, in file order
    std::vector<AnimationClip> clips;
    std::vector<std::shared_ptr<Material>> materials;
    // What could not be loaded; the rest of the model still draws. One line each, already logged.
    std::vector<std::string> errors;

    bool empty() const { return roots.empty(); }
    int FindNode(std::string_view nodeName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;
    std::shared_ptr<Material> FindMaterial(std::string_view materialName) const;

    // Builds the nodes below `parent` (its children become the model's top nodes). With `only`
    // set, just that node's subtree is built, placed at `parent`'s origin; nodes named in `skip`
    // are left out with their subtrees. Returns the objects made for the top nodes.
    std::vector<GameObject*> InstantiateInto(Transform& parent, std::string_view only = {},
                                             const std::vector<std::string>& skip = {}) const;
    // A new root object named after the model, holding an instance.
    GameObject& Instantiate() const;

  private:
    GameObject& BuildNode(int index, Transform& parent, const std::vector<std::string>& skip,
                          bool atOrigin) const;
};

}  // namespace cd
