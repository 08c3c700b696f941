/*
 * Looks up a model's parts by name and turns its node list into a hierarchy of GameObjects.
 * Instantiate makes a root object and hands its transform to InstantiateInto, which picks the
 * starting nodes; BuildNode then makes the object for one node and calls itself for the children.
 * Nodes refer to each other by index, and BuildNode uses those indices unchecked, so roots and
 * children must hold valid ones and form no cycle.
 */
#include "platform/render/Model.h"

#include <algorithm>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

namespace cd {

// The first match wins when names repeat. The whole list is searched, so a node that no root leads
// to can be found too.
int Model::FindNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Model::FindClip(std::string_view clipName) const {
    for (const auto& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

std::shared_ptr<Material> Model::FindMaterial(std::string_view materialName) const {
    for (const auto& material : materials)
        if (material && material->name == materialName) return material;
    return nullptr;
}

namespace {

void Draw(GameObject& object, const ModelNode::Part& part) {
    object.AddComponent<MeshFilter>().SetMesh(part.mesh);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(part.material);
}

}  // namespace

GameObject& Model::BuildNode(int index, Transform& parent, const std::vector<std::string>& skip,
                             bool atOrigin) const {
    const ModelNode& node = nodes[static_cast<size_t>(index)];
    GameObject& object = GameObject::Create(node.name);
    Transform& transform = object.transform();
    transform.SetParent(&parent, false);
    // Only the node picked by `only` skips this; everything below it is built with atOrigin false
    // and keeps its place relative to it.
    if (!atOrigin) {
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
    }
    for (size_t i = 0; i < node.parts.size(); ++i) {
        if (i == 0) {
            Draw(object, node.parts[0]);
            continue;
        }
        // Further parts sit at the node's own place: a node "Body" with three parts gives "Body",
        // "Body_part1" and "Body_part2".
        GameObject& extra = GameObject::Create(node.name + "_part" + std::to_string(i));
        extra.transform().SetParent(&transform, false);
        Draw(extra, node.parts[i]);
    }
    for (int child : node.children)
        if (std::find(skip.begin(), skip.end(), nodes[static_cast<size_t>(child)].name) == skip.end())
            BuildNode(child, transform, skip, false);
    return object;
}

std::vector<GameObject*> Model::InstantiateInto(Transform& parent, std::string_view only,
                                                const std::vector<std::string>& skip) const {
    std::vector<GameObject*> made;
    if (!only.empty()) {
        // An unknown name gives an empty list. The named node itself is not compared with `skip`,
        // only the nodes below it.
        if (const int index = FindNode(only); index >= 0)
            made.push_back(&BuildNode(index, parent, skip, true));
        return made;
    }
    for (int root : roots)
        if (std::find(skip.begin(), skip.end(), nodes[static_cast<size_t>(root)].name) == skip.end())
            made.push_back(&BuildNode(root, parent, skip, false));
    return made;
}

GameObject& Model::Instantiate() const {
    const size_t slash = name.rfind('/');
    // "cars/RedRacer" gives a root called "RedRacer"; a name without a slash is used whole.
    GameObject& root = GameObject::Create(slash == std::string::npos ? name : name.substr(slash + 1));
    InstantiateInto(root.transform());
    return root;
}

}  // namespace cd
