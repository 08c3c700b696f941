/*
 * Reads a glTF file, binary or JSON, through tinygltf and turns it into a Model in the game's
 * axes. Load reads the bytes and LoadFromMemory parses them, then fills the model through one
 * shared Reader. The order is fixed: materials, meshes, nodes, animations, since meshes look up
 * materials by index, nodes copy the meshes' parts, and animation channels need the node paths. A
 * bad part is reported and left out while the rest goes on, and a file that cannot be read at all
 * gives a model with errors and no nodes.
 */
#include "platform/render/ModelLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <glm/gtx/matrix_decompose.hpp>
#include <sstream>

#include "platform/runtime/Log.h"

namespace cd {

namespace {

namespace fs = std::filesystem;

// Bounds the recursion in AddToTree. Roots have depth 0, so a node at depth 64 is still taken and
// one at depth 65 is refused.
constexpr int kMaxDepth = 64;
// 256 shifted left by 20 is 268,435,456 bytes; a file of exactly that size still loads. The limit
// also keeps the size within the unsigned int that LoadFromMemory passes to the parser.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

// One load: the file's parsed glTF and the model being filled.
struct Reader {
    // Both references point at objects owned by LoadFromMemory, so a Reader must not outlive that
    // call.
    const tinygltf::Model& gltf;
    Model& model;
    std::string file;
    std::vector<std::shared_ptr<Mesh>> meshCache;  // unused slots stay null
    // Indexed by glTF mesh number. A mesh whose primitives all failed keeps an empty entry, so the
    // numbers that nodes use still fit.
    std::vector<std::vector<ModelNode::Part>> meshParts;
    std::vector<std::string> nodePaths;  // path below the root of each node in the tree, or "" if not in it
    // Indexed by glTF node number; set once AddToTree has accepted the node.
    std::vector<bool> inTree;

    // Only records and logs. The caller still has to leave out the faulty part and return.
    void Error(const std::string& what) {
        model.errors.push_back(what);
        Log::Error("model " + file + ": " + what);
    }
};

// glTF is right-handed with +X to the model's left; the game's axes are left-handed with +X to
// the right. Mirroring X turns one into the other (and triangles round).
glm::vec3 Mirror(const glm::vec3& v) {
    // Serves for normals as well as positions: a reflection keeps lengths and right angles, so a
    // mirrored normal still stands on its mirrored surface.
    return {-v.x, v.y, v.z};
}
glm::quat MirrorRotation(double x, double y, double z, double w) {
    // Mirroring X keeps the turn about X and reverses those about Y and Z: a quarter turn about Y,
    // (0, 0.707, 0, 0.707) in x, y, z, w order, becomes (0, -0.707, 0, 0.707). The glm constructor
    // takes w first, whereas glTF stores it last.
    return glm::normalize(glm::quat(static_cast<float>(w), static_cast<float>(x), static_cast<float>(-y),
                                    static_cast<float>(-z)));
}

// The accessor's elements as floats (float components, or normalised/plain integers), `width`
// to an element; false with `error` when the accessor or its bytes do not fit.
bool ReadFloats(const tinygltf::Model& gltf, int index, int type, std::vector<float>& out,
                std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size()) {
        error = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
    // The caller names the element type it expects, so it can step through the result in fixed
    // groups of one, two, three or four floats.
    if (accessor.type != type) {
        error = "accessor " + std::to_string(index) + " has the wrong element type";
        return false;
    }
    if (accessor.sparse.isSparse) {
        error = "accessor " + std::to_string(index) + " is sparse, which is not supported";
        return false;
    }
    const int width = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    // Integer components pass only when the accessor is marked normalised, because the switch
    // below turns them into fractions of their range. The size tests catch type codes that
    // tinygltf does not know.
    if (width <= 0 || componentSize <= 0 ||
        (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor.normalized)) {
        error = "accessor " + std::to_string(index) + " is not made of floats";
        return false;
    }
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size()) {
        error = "accessor " + std::to_string(index) + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size()) {
        error = "buffer view " + std::to_string(accessor.bufferView) + " names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = gltf.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t element = static_cast<size_t>(width) * static_cast<size_t>(componentSize);
    // A stride of 0 means the elements are packed with no gap. Otherwise it is the distance
    // between element starts in a buffer that interleaves several attributes.
    const size_t stride = view.byteStride ? view.byteStride : element;
    const size_t count = accessor.count;
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride: three elements of 12 bytes at
    // stride 32 need 2 * 32 + 12 = 76 bytes after the accessor's offset. Testing count first keeps
    // count - 1 from wrapping round when it is 0.
    if (view.byteOffset + view.byteLength > data.size() || stride < element ||
        (count > 0 && (count - 1) * stride + element + accessor.byteOffset > view.byteLength)) {
        error = "accessor " + std::to_string(index) + " reaches past the end of its buffer";
        return false;
    }
    // Sets the exact size and the loop overwrites each entry, so a caller may pass the same vector
    // again for the next attribute.
    out.resize(count * static_cast<size_t>(width));
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* at = data.data() + start + i * stride;
        for (int c = 0; c < width; ++c) {
            const unsigned char* item = at + static_cast<size_t>(c * componentSize);
            float value = 0.0f;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied rather than read through a float pointer, since the bytes need not be
                    // aligned for a float.
                    std::memcpy(&value, item, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = *item / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // The cast restores the sign. -128 / 127 would be a little below -1, so it is
                    // held at -1; -127 gives exactly -1.
                    value = std::max(static_cast<int8_t>(*item) / 127.0f, -1.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t v;
                    std::memcpy(&v, item, 2);
                    value = v / 65535.0f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t v;
                    std::memcpy(&v, item, 2);
                    // As with bytes, -32768 would fall just below -1 and is held there.
                    value = std::max(v / 32767.0f, -1.0f);
                    break;
                }
                // Reached by types the earlier test lets through because they are marked
                // normalised, such as 32-bit integers.
                default:
                    error = "accessor " + std::to_string(index) + " has an unknown component type";
                    return false;
            }
            // Packs the elements without the source's gaps: component 1 of element 2 at width 3
            // lands in out[7].
            out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = value;
        }
    }
    return true;
}

// Kept apart from ReadFloats because indices must stay exact integers. They are not compared with
// the number of vertices here. On failure `out` may already be partly filled, so its contents
// count only when the result is true.
bool ReadIndices(const tinygltf::Model& gltf, int index, std::vector<int>& out, std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size()) {
        error = "index accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    // With these three component types, `size` can only be 1, 2 or 4, which the reading loop below
    // relies on.
    if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.sparse.isSparse ||
        (accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = "index accessor " + std::to_string(index) + " is not unsigned integers";
        return false;
    }
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size()) {
        error = "index accessor " + std::to_string(index) + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size()) {
        error = "buffer view " + std::to_string(accessor.bufferView) + " names no buffer";
        return false;
    }
    const auto& data = gltf.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
    const size_t count = accessor.count;
    // The same reach test as in ReadFloats, with one index as the element: 36 packed 16-bit
    // indices need 35 * 2 + 2 = 72 bytes.
    if (view.byteOffset + view.byteLength > data.size() || stride < static_cast<size_t>(size) ||
        (count > 0 &&
         (count - 1) * stride + static_cast<size_t>(size) + accessor.byteOffset > view.byteLength)) {
        error = "index accessor " + std::to_string(index) + " reaches past the end of its buffer";
        return false;
    }
    out.resize(count);
    const unsigned char* base = data.data() + view.byteOffset + accessor.byteOffset;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* at = base + i * stride;
        uint32_t value = 0;
        if (size == 1) value = *at;
        if (size == 2) {
            uint16_t v;
            std::memcpy(&v, at, 2);
            value = v;
        }
        if (size == 4) std::memcpy(&value, at, 4);
        // The mesh keeps its indices as int, so a value above 2,147,483,647 would turn negative in
        // the cast below.
        if (value > static_cast<uint32_t>(INT32_MAX)) {
            error = "index accessor " + std::to_string(index) + " holds an index too large";
            return false;
        }
        out[i] = static_cast<int>(value);
    }
    return true;
}

// Follows the material's texture number to a texture, and that texture's source to an image. Null
// means the fault is already reported and the material goes without a texture.
std::shared_ptr<Texture> ReadTexture(Reader& reader, const tinygltf::Material& material, int textureIndex) {
    const auto& gltf = reader.gltf;
    const std::string where = "material '" + material.name + "'";
    // The order matters: the texture number is checked before it is used to look up the source,
    // and the source before it is used to look up the image.
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= gltf.textures.size() ||
        gltf.textures[static_cast<size_t>(textureIndex)].source < 0 ||
        static_cast<size_t>(gltf.textures[static_cast<size_t>(textureIndex)].source) >= gltf.images.size()) {
        reader.Error(where + " names texture " + std::to_string(textureIndex) +
                     ", which the file does not have; drawn without it");
        return nullptr;
    }
    const tinygltf::Image& image =
        gltf.images[static_cast<size_t>(gltf.textures[static_cast<size_t>(textureIndex)].source)];
    // No pixels means the image was not decoded. An image embedded in the file has no uri, so the
    // message falls back on its name.
    if (image.image.empty()) {
        reader.Error(where + " names texture image '" + (image.uri.empty() ? image.name : image.uri) +
                     "', which is missing or unreadable; drawn without it");
        return nullptr;
    }
    // The exact size test is what keeps the row copies below inside both arrays.
    if (image.component != 4 || image.bits != 8 || image.width <= 0 || image.height <= 0 ||
        image.image.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        reader.Error(where + " has a texture image that is not 8-bit RGBA; drawn without it");
        return nullptr;
    }
    // glTF images run top row first; the game's textures bottom row first (and v is flipped with them).
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> pixels(image.image.size());
    // Row y comes from row height - 1 - y: in an image 4 rows high, row 0 is filled from row 3.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * row,
                    image.image.data() + static_cast<size_t>(image.height - 1 - y) * row, row);
    // A new texture is made on each call, so two materials that use the same image get one each.
    // An unnamed image takes the material's name.
    auto texture = std::make_shared<Texture>(reader.model.name + "/" +
                                             (image.name.empty() ? material.name : image.name));
    texture->SetPixels(image.width, image.height, std::move(pixels));
    return texture;
}

// Adds exactly one material for each glTF material, even when its texture fails. ReadMeshes relies
// on this, as it uses glTF material numbers directly as positions in the model's list.
void ReadMaterials(Reader& reader) {
    for (const tinygltf::Material& source : reader.gltf.materials) {
        auto material = std::make_shared<Material>(source.name);
        const auto& pbr = source.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            material->color =
                Color{static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                      static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
        // Alpha counts only for blended materials. An opaque or cut-out material with a base alpha
        // of 0.5 would otherwise carry that value into its colour.
        if (source.alphaMode != "BLEND") material->color.a = 1.0f;
        material->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
        // Glossiness is the opposite of roughness: a roughness of 0.3 gives 0.7.
        material->SetFloat("_Glossiness", 1.0f - static_cast<float>(pbr.roughnessFactor));
        // A black emissive factor adds no light, so neither the emission colour nor the keyword is
        // set for it.
        if (source.emissiveFactor.size() == 3 &&
            (source.emissiveFactor[0] > 0 || source.emissiveFactor[1] > 0 || source.emissiveFactor[2] > 0)) {
            material->SetColor(Material::kEmissionColor,
                               Color{static_cast<float>(source.emissiveFactor[0]),
                                     static_cast<float>(source.emissiveFactor[1]),
                                     static_cast<float>(source.emissiveFactor[2]), 1.0f});
            material->EnableKeyword(Material::kEmissionKeyword);
        }
        // Without a texture, or when reading it fails, the material keeps just its base colour.
        if (pbr.baseColorTexture.index >= 0)
            if (auto texture = ReadTexture(reader, source, pbr.baseColorTexture.index))
                material->SetTexture(Material::kMainTex, std::move(texture));
        reader.model.materials.push_back(std::move(material));
    }
}

// A primitive's mesh, or null (with the error logged) when it cannot be drawn.
std::shared_ptr<Mesh> ReadPrimitive(Reader& reader, const tinygltf::Primitive& primitive,
                                    const std::string& where) {
    // tinygltf leaves the mode at -1 when it is not set, and glTF's default is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        reader.Error(where + " is not triangles (mode " + std::to_string(primitive.mode) + "); left out");
        return nullptr;
    }
    // The first error stops the work: each later step tests for an empty error before it does
    // anything, so a missing position attribute is not looked into and the first message is the
    // one reported.
    std::string error;
    const auto position = primitive.attributes.find("POSITION");
    std::vector<float> values;
    if (position == primitive.attributes.end()) error = "has no positions";
    auto mesh = std::make_shared<Mesh>();
    if (error.empty() && ReadFloats(reader.gltf, position->second, TINYGLTF_TYPE_VEC3, values, error)) {
        for (size_t i = 0; i + 2 < values.size(); i += 3)
            mesh->vertices.push_back(Mirror({values[i], values[i + 1], values[i + 2]}));
    }
    // Normals are optional, but normals that are present and unreadable drop the whole primitive.
    // The same goes for texture coordinates below.
    if (const auto normal = primitive.attributes.find("NORMAL");
        error.empty() && normal != primitive.attributes.end() &&
        ReadFloats(reader.gltf, normal->second, TINYGLTF_TYPE_VEC3, values, error))
        for (size_t i = 0; i + 2 < values.size(); i += 3)
            mesh->normals.push_back(Mirror({values[i], values[i + 1], values[i + 2]}));
    // v is measured from the other edge to match the rows flipped in ReadTexture: 0.25 becomes
    // 0.75.
    if (const auto uv = primitive.attributes.find("TEXCOORD_0");
        error.empty() && uv != primitive.attributes.end() &&
        ReadFloats(reader.gltf, uv->second, TINYGLTF_TYPE_VEC2, values, error))
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            mesh->uv.push_back({values[i], 1.0f - values[i + 1]});
    if (error.empty()) {
        if (primitive.indices >= 0) {
            ReadIndices(reader.gltf, primitive.indices, mesh->triangles, error);
        } else {
            // Without indices the vertices are used in order, three to a triangle: 0, 1, 2, then
            // 3, 4, 5. The swap below then makes the first one 0, 2, 1.
            mesh->triangles.resize(mesh->vertices.size());
            for (size_t i = 0; i < mesh->triangles.size(); ++i) mesh->triangles[i] = static_cast<int>(i);
        }
    }
    // Mirrored, the corners run the other way round.
    for (size_t i = 0; error.empty() && i + 2 < mesh->triangles.size(); i += 3)
        std::swap(mesh->triangles[i + 1], mesh->triangles[i + 2]);
    // Runs on the finished arrays, after the corners are swapped; an empty text means the mesh is
    // accepted.
    if (error.empty()) error = mesh->Validate();
    if (!error.empty()) {
        reader.Error(where + ": " + error + "; left out");
        return nullptr;
    }
    // Done only for an accepted mesh and after the corner swap, so it works from the triangles in
    // their final order.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

// Must follow ReadMaterials, or each material number would count as missing.
void ReadMeshes(Reader& reader) {
    const auto& gltf = reader.gltf;
    reader.meshParts.resize(gltf.meshes.size());
    for (size_t m = 0; m < gltf.meshes.size(); ++m) {
        const tinygltf::Mesh& source = gltf.meshes[m];
        for (size_t p = 0; p < source.primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = source.primitives[p];
            const std::string where = "mesh '" + source.name + "' primitive " + std::to_string(p);
            auto mesh = ReadPrimitive(reader, primitive, where);
            // A dropped primitive leaves no gap in the parts, so part numbers can differ from
            // primitive numbers: if primitive 1 fails, primitive 2 becomes part 1.
            if (!mesh) continue;
            std::shared_ptr<Material> material;
            if (primitive.material >= 0 &&
                static_cast<size_t>(primitive.material) < reader.model.materials.size())
                material = reader.model.materials[static_cast<size_t>(primitive.material)];
            else if (primitive.material >= 0)
                reader.Error(where + " names material " + std::to_string(primitive.material) +
                             ", which the file does not have; drawn white");
            reader.meshParts[m].push_back({std::move(mesh), std::move(material)});
        }
    }
}

// An unnamed node 7 becomes "Node7", and "Body/Door" becomes "Body_Door". The slash has to go
// because AddToTree joins names with it, and a channel's path would otherwise seem to have one
// level more.
std::string NodeName(const tinygltf::Node& node, size_t index) {
    std::string name = node.name.empty() ? "Node" + std::to_string(index) : node.name;
    std::replace(name.begin(), name.end(), '/', '_');  // names make object paths
    return name;
}

void ReadNodeTransform(const tinygltf::Node& source, ModelNode& node) {
    if (source.matrix.size() == 16) {
        // glTF stores the 16 numbers column by column, as glm does, so entries 12 to 14 land in
        // matrix[3], the translation.
        glm::mat4 matrix;
        for (int i = 0; i < 16; ++i)
            matrix[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<size_t>(i)]);
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
        // The mirror is its own inverse, so applying it on both sides restates the transform in
        // mirrored axes without leaving a reflection in it. A translation of (2, 3, 4) becomes
        // (-2, 3, 4) and a plain scale is unchanged.
        matrix = mirror * matrix * mirror;
        glm::vec3 skew;
        glm::vec4 perspective;
        // The node keeps only scale, rotation and position; skew and perspective are computed
        // because glm asks for them, and are then dropped.
        glm::decompose(matrix, node.scale, node.rotation, node.position, skew, perspective);
        return;
    }
    // Each part that the file leaves out keeps the value a new ModelNode starts with.
    if (source.translation.size() == 3)
        node.position =
            Mirror({static_cast<float>(source.translation[0]), static_cast<float>(source.translation[1]),
                    static_cast<float>(source.translation[2])});
    if (source.rotation.size() == 4)
        node.rotation =
            MirrorRotation(source.rotation[0], source.rotation[1], source.rotation[2], source.rotation[3]);
    // Scale is not mirrored: flipping X before and after scaling along the axes cancels out, and a
    // negated x would turn the node inside out.
    if (source.scale.size() == 3)
        node.scale = {static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                      static_cast<float>(source.scale[2])};
}

// Adds `index` and its subtree under `path`; refuses cycles, shared children and deep chains.
void AddToTree(Reader& reader, int index, const std::string& path, int depth, std::vector<int>& into) {
    const auto& gltf = reader.gltf;
    if (index < 0 || static_cast<size_t>(index) >= gltf.nodes.size()) {
        reader.Error("node " + std::to_string(index) + " is named as a child but does not exist; left out");
        return;
    }
    const auto slot = static_cast<size_t>(index);
    // Also stops a cycle, because a node is marked before its children are visited.
    if (reader.inTree[slot]) {
        reader.Error("node " + std::to_string(index) + " appears twice in the node tree; drawn once");
        return;
    }
    if (depth > kMaxDepth) {
        reader.Error("the node tree is deeper than " + std::to_string(kMaxDepth) +
                     " levels; the rest is left out");
        return;
    }
    reader.inTree[slot] = true;
    // `into` is the parent's child list or the model's roots. Only accepted nodes get in, so
    // following those lists from the roots meets each node once and comes to an end, which
    // Model::BuildNode needs.
    into.push_back(index);
    // The reference stays valid through the recursion because ReadNodes gives the vector its full
    // size beforehand and nothing here adds to it.
    ModelNode& node = reader.model.nodes[slot];
    // A node "Wheel" below the root node "Body" gets "Body/Wheel"; a root's path is just its name.
    reader.nodePaths[slot] = path.empty() ? node.name : path + "/" + node.name;
    std::vector<int> children;
    for (int child : gltf.nodes[slot].children)
        AddToTree(reader, child, reader.nodePaths[slot], depth + 1, children);
    reader.model.nodes[slot].children = std::move(children);
}

// Works in two passes: first each node gets its name, transform and parts at its glTF number, then
// AddToTree links those that the scene reaches. Nodes outside the scene stay in the list without
// children and without a path.
void ReadNodes(Reader& reader) {
    const auto& gltf = reader.gltf;
    Model& model = reader.model;
    model.nodes.resize(gltf.nodes.size());
    reader.nodePaths.assign(gltf.nodes.size(), std::string());
    reader.inTree.assign(gltf.nodes.size(), false);
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
        const tinygltf::Node& source = gltf.nodes[i];
        ModelNode& node = model.nodes[i];
        node.name = NodeName(source, i);
        ReadNodeTransform(source, node);
        // The parts are copied but hold shared pointers, so nodes that name the same mesh share
        // its data and materials.
        if (source.mesh >= 0 && static_cast<size_t>(source.mesh) < reader.meshParts.size())
            node.parts = reader.meshParts[static_cast<size_t>(source.mesh)];
        else if (source.mesh >= 0)
            reader.Error("node '" + node.name + "' names mesh " + std::to_string(source.mesh) +
                         ", which the file does not have; drawn without it");
    }
    std::vector<int> top;
    // tinygltf gives -1 when the file names no default scene; the first scene is taken then.
    const int sceneIndex = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (static_cast<size_t>(sceneIndex) < gltf.scenes.size()) {
        top = gltf.scenes[static_cast<size_t>(sceneIndex)].nodes;
    } else {
        // No scene: every node nobody names as a child is a top node.
        std::vector<bool> isChild(gltf.nodes.size(), false);
        for (const auto& node : gltf.nodes)
            for (int child : node.children)
                if (child >= 0 && static_cast<size_t>(child) < isChild.size())
                    isChild[static_cast<size_t>(child)] = true;
        // Nodes that only name each other in a circle are all children, so none of them becomes a
        // top node and they stay out of the tree.
        for (size_t i = 0; i < gltf.nodes.size(); ++i)
            if (!isChild[i]) top.push_back(static_cast<int>(i));
    }
    for (int index : top) AddToTree(reader, index, {}, 0, model.roots);
}

// Fills `out` and returns true, or returns false when the channel is to be left out; `out` may be
// half filled then. It needs the inTree and nodePaths that ReadNodes prepares.
bool ReadChannel(Reader& reader, const tinygltf::Animation& animation, size_t c, AnimationChannel& out) {
    const auto& gltf = reader.gltf;
    const tinygltf::AnimationChannel& channel = animation.channels[c];
    const std::string where = "animation '" + animation.name + "' channel " + std::to_string(c);
    // A node that exists but lies outside the tree is refused too, since it has no path by which
    // an instance could find it.
    if (channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= gltf.nodes.size() ||
        !reader.inTree[static_cast<size_t>(channel.target_node)]) {
        reader.Error(where + " targets node " + std::to_string(channel.target_node) +
                     ", which the model does not have; the channel is left out");
        return false;
    }
    // Left out without an error, unlike the unknown targets below.
    if (channel.target_path == "weights") return false;  // morph targets are not drawn
    if (channel.target_path == "translation")
        out.property = AnimationChannel::Property::Translation;
    else if (channel.target_path == "rotation")
        out.property = AnimationChannel::Property::Rotation;
    else if (channel.target_path == "scale")
        out.property = AnimationChannel::Property::Scale;
    else {
        reader.Error(where + " animates '" + channel.target_path + "'; the channel is left out");
        return false;
    }
    if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size()) {
        reader.Error(where + " names sampler " + std::to_string(channel.sampler) +
                     ", which does not exist; left out");
        return false;
    }
    const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    // Anything but "STEP" plays linearly, cubic splines included.
    out.interpolation = sampler.interpolation == "STEP" ? AnimationChannel::Interpolation::Step
                                                        : AnimationChannel::Interpolation::Linear;
    std::string error;
    std::vector<float> values;
    const bool rotation = out.property == AnimationChannel::Property::Rotation;
    if (!ReadFloats(gltf, sampler.input, TINYGLTF_TYPE_SCALAR, out.times, error) ||
        !ReadFloats(gltf, sampler.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, values,
                    error)) {
        reader.Error(where + ": " + error + "; left out");
        return false;
    }
    const size_t width = rotation ? 4 : 3;
    const size_t keys = out.times.size();
    // A cubic spline keeps an in-tangent, the value and an out-tangent per key: the values are played
    // linearly.
    const size_t perKey = cubic ? 3 : 1;
    // Five rotation keys need 5 * 4 = 20 floats, or 60 as a cubic spline. The exact match keeps
    // the reads below within `values`, and refusing zero keys lets front() and back() be called on
    // the times.
    if (keys == 0 || values.size() != keys * width * perKey) {
        reader.Error(where + " has " + std::to_string(keys) + " key times but " +
                     std::to_string(values.size() / width) + " values; left out");
        return false;
    }
    // Once the times are known to be sorted, testing the first is enough to rule out negative
    // ones. Equal neighbouring times pass.
    if (!std::is_sorted(out.times.begin(), out.times.end()) || out.times.front() < 0.0f) {
        reader.Error(where + " has key times out of order; left out");
        return false;
    }
    for (size_t k = 0; k < keys; ++k) {
        // Steps over the in-tangent of a cubic key: key 2 of a cubic translation starts at (2 * 3
        // + 1) * 3 = 21, a linear one at 2 * 3 = 6.
        const float* v = values.data() + (k * perKey + (cubic ? 1 : 0)) * width;
        if (rotation)
            out.rotations.push_back(MirrorRotation(v[0], v[1], v[2], v[3]));
        else if (out.property == AnimationChannel::Property::Translation)
            out.vectors.push_back(Mirror({v[0], v[1], v[2]}));
        else
            out.vectors.push_back({v[0], v[1], v[2]});
    }
    out.nodePath = reader.nodePaths[static_cast<size_t>(channel.target_node)];
    return true;
}

void ReadAnimations(Reader& reader) {
    for (size_t a = 0; a < reader.gltf.animations.size(); ++a) {
        const tinygltf::Animation& animation = reader.gltf.animations[a];
        AnimationClip clip;
        // An unnamed clip is called by its position, "Animation0" for the first, so that it can
        // still be asked for by name.
        clip.name = animation.name.empty() ? "Animation" + std::to_string(a) : animation.name;
        // Looping comes from a custom "loop" entry in the animation's extras. If it is absent or
        // not a boolean, the clip keeps its default.
        if (animation.extras.IsObject() && animation.extras.Has("loop") &&
            animation.extras.Get("loop").IsBool())
            clip.loop = animation.extras.Get("loop").Get<bool>();
        for (size_t c = 0; c < animation.channels.size(); ++c) {
            AnimationChannel channel;
            if (!ReadChannel(reader, animation, c, channel)) continue;
            // The times are sorted and not empty, so back() is the channel's last key; the clip
            // lasts as long as its longest channel.
            clip.length = std::max(clip.length, channel.times.back());
            clip.channels.push_back(std::move(channel));
        }
        // The clip is kept even when all its channels were left out; its length then stays at the
        // default.
        reader.model.clips.push_back(std::move(clip));
    }
}

// Files a model names (images, buffers) must sit in its own folder or below it.
struct FolderGuard {
    // Absolute and normalised, as LoadFromMemory sets it; Inside compares path texts and depends
    // on that.
    fs::path folder;
};

bool Inside(const FolderGuard& guard, const std::string& path) {
    const fs::path normal = fs::path(path).lexically_normal();
    // With the folder /models/cars, "/models/cars/tex/a.png" gives "tex/a.png" and passes, while
    // "/models/a.png" gives "../a.png" and is refused. The result is empty when the two share no
    // root, as for a relative path against the absolute folder.
    const fs::path relative = normal.lexically_relative(guard.folder);
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

// A file outside the folder is reported as not existing. `user` is the guard registered with the
// callbacks.
bool FileExists(const std::string& path, void* user) {
    const auto& guard = *static_cast<FolderGuard*>(user);
    std::error_code ignored;
    return Inside(guard, path) && fs::is_regular_file(path, ignored);
}

// Paths are used exactly as written, with no expansion of variables or home folders.
std::string ExpandPath(const std::string& path, void*) {
    return path;
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const auto& guard = *static_cast<FolderGuard*>(user);
    if (!Inside(guard, path)) {
        // Appended, not assigned, so that messages already gathered by the parser are kept.
        if (err) *err += "'" + path + "' is outside the model's folder\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot open '" + path + "'\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The parser's set of callbacks includes one for writing; this one refuses each call.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Makes a message fit one log line: line breaks at the end are removed and those inside become
// semicolons, so "a\nb\n" gives "a;b".
std::string FirstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

}  // namespace

// Does not return null: a file that cannot be opened or is too large gives a model with one error
// and no nodes.
std::shared_ptr<Model> ModelLoader::Load(const fs::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    std::error_code sizeError;
    const auto size = fs::file_size(file, sizeError);
    if (!in || sizeError) {
        auto model = std::make_shared<Model>();
        // Without a name the model is called after its file, "RedRacer" for "RedRacer.glb".
        model->name = name.empty() ? file.stem().string() : std::move(name);
        model->source = file.string();
        model->errors.push_back("cannot be opened");
        Log::Error("model " + file.string() + ": cannot be opened");
        return model;
    }
    // Checked before the contents are read, so that an oversized file is not brought into memory.
    if (size > kMaxFileBytes) {
        auto model = std::make_shared<Model>();
        model->name = name.empty() ? file.stem().string() : std::move(name);
        model->source = file.string();
        model->errors.push_back("is larger than a model may be");
        Log::Error("model " + file.string() + ": is larger than a model may be");
        return model;
    }
    // The extra brackets round the first argument keep this from being read as the declaration of
    // a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(bytes, file, std::move(name));
}

// `file` is not opened here. It supplies the source text, the label for errors, the fallback name
// and the folder in which images and buffers are looked up.
std::shared_ptr<Model> ModelLoader::LoadFromMemory(const std::string& bytes, const fs::path& file,
                                                   std::string name) {
    auto model = std::make_shared<Model>();
    model->name = name.empty() ? file.stem().string() : std::move(name);
    model->source = file.string();
    const std::string label = file.string();

    // Declared before the parser, which holds a pointer to it while it loads. Made absolute so
    // that it can be compared with the paths the parser builds from `base`.
    FolderGuard guard{fs::absolute(file).parent_path().lexically_normal()};
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks({&FileExists, &ExpandPath, &ReadWholeFile, &WriteWholeFile, &guard});
    tinygltf::Model gltf;
    std::string error, warning;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::string base = guard.folder.string();
    // A binary glTF starts with these four characters. The size is tested first so that shorter
    // input is not read past its end.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    bool ok = false;
    if (binary)
        ok = parser.LoadBinaryFromMemory(&gltf, &error, &warning, data,
                                         static_cast<unsigned int>(bytes.size()), base);
    else if (!bytes.empty() &&
             (bytes.front() == '{' || std::isspace(static_cast<unsigned char>(bytes.front()))))
        ok = parser.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(),
                                        static_cast<unsigned int>(bytes.size()), base);
    else
        error = "is not a glTF file (no glTF header)";
    // Made before the result is looked at, because a failed parse is reported through it as well.
    Reader reader{gltf, *model, label, {}, {}, {}, {}};
    if (!ok) {
        reader.Error(error.empty() ? "cannot be read" : "cannot be read: " + FirstLine(error));
        return model;
    }
    ReadMaterials(reader);
    ReadMeshes(reader);
    ReadNodes(reader);
    ReadAnimations(reader);
    return model;
}

}  // namespace cd
