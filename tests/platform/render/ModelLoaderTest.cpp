/*
 * Loads the committed .glb models, and altered copies of them, and checks the nodes, materials,
 * clips and errors that come out. Bytes go through ModelLoader::Load or ModelLibrary into a model,
 * which then becomes scene objects through Instantiate, InstantiateInto or a ModelInstance.
 * Several failure tests split a good file with Glb, change one JSON entry, join it again and load
 * it from a TempFolder. They match the log text, so the wording of the loader's errors is part of
 * what is tested. The last test runs the Python generators instead and compares their output with
 * the committed files byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ModelLoader.h"
#include "platform/runtime/GameObject.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

namespace fs = std::filesystem;

const fs::path kModels = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "models";

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, not an error, so callers that must tell the two apart check for the file first.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary, closed at the end of the statement, so the whole file is on disk
// before the next Load. It replaces an existing file but does not create folders; the parent must
// be there.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Copies the four bytes because the offset need not be aligned for a uint32_t. The value is read
// in the machine's own byte order, which has to be little-endian as glTF is, and the caller must
// keep at + 4 within the string.
uint32_t Word(const std::string& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A .glb taken apart into its JSON and binary chunks, and put back together after a change.
struct Glb {
    nlohmann::json json;
    std::string binary;

    // The file header takes 12 bytes, then the JSON chunk has its length at 12, its type at 16 and
    // its text from 20. The binary chunk's own 8 bytes of length and type are skipped, so a JSON
    // length of 1000 puts the binary data at 1028. Everything from there to the end is kept, which
    // expects one JSON chunk followed by one binary chunk.
    static Glb Split(const std::string& bytes) {
        const uint32_t jsonLength = Word(bytes, 12);
        Glb glb{nlohmann::json::parse(bytes.substr(20, jsonLength)), bytes.substr(20 + jsonLength + 8)};
        return glb;
    }
    std::string Join() const {
        // Chunks must be a multiple of 4 bytes long, and trailing spaces leave the JSON valid: 10
        // characters become 12. The binary part gets no padding here, as it is written back with
        // the length Split found.
        std::string text = json.dump();
        while (text.size() % 4) text += ' ';
        // Holds the header's place until the end, because the header contains the total length,
        // known once both chunks are in.
        std::string out(12, '\0');
        const auto put = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        put(static_cast<uint32_t>(text.size()));
        put(0x4E4F534A);
        out += text;
        put(static_cast<uint32_t>(binary.size()));
        put(0x004E4942);
        out += binary;
        // out.size() already counts the 12 placeholder bytes, as the total length in a .glb
        // includes its header.
        const uint32_t header[3] = {0x46546C67, 2, static_cast<uint32_t>(out.size())};
        std::memcpy(out.data(), header, 12);
        return out;
    }
};

// Each triangle's corners run so that cross(b - a, c - a) points along the normals the file gave:
// the mirroring into the game's axes turned both round together.
void ExpectFacesAgreeWithNormals(const Mesh& mesh, const std::string& what) {
    // Counted and checked once, so that a mesh wound the wrong way gives one failure and not one
    // for each triangle.
    int wrong = 0;
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const auto a = static_cast<size_t>(mesh.triangles[i]), b = static_cast<size_t>(mesh.triangles[i + 1]),
                   c = static_cast<size_t>(mesh.triangles[i + 2]);
        const glm::vec3 face =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // Corner a's normal stands for the whole triangle. A triangle without area has a zero
        // cross product and counts as wrong too.
        if (glm::dot(face, mesh.normals[a]) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(ModelLoaderTest, ACarLoadsWithItsNamedPartsInTheGamesAxes) {
    test::TestWorld world;
    const auto model = ModelLoader::Load(kModels / "cars" / "RedRacer.glb", "cars/RedRacer");
    // The streamed message is evaluated when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(model->errors.empty()) << model->errors.front();
    for (const char* name : {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR", "HeadLightL", "HeadLightR",
                             "BrakeLightL", "BrakeLightR"})
        EXPECT_GE(model->FindNode(name), 0) << name;
    // Front left is ahead (+Z) and on the left (-X) of the game's axes.
    const ModelNode& frontLeft = model->nodes[static_cast<size_t>(model->FindNode("WheelFL"))];
    EXPECT_LT(frontLeft.position.x, -0.5f);
    EXPECT_GT(frontLeft.position.z, 1.0f);
    EXPECT_NEAR(frontLeft.position.y, 0.36f, 1e-4f);
    const ModelNode& headLight = model->nodes[static_cast<size_t>(model->FindNode("HeadLightL"))];
    ASSERT_FALSE(headLight.parts.empty());
    EXPECT_TRUE(headLight.parts[0].material->IsKeywordEnabled(Material::kEmissionKeyword));
    EXPECT_GT(headLight.parts[0].material->emission().r, 0.5f);
    const auto paint = model->FindMaterial("Paint");
    ASSERT_TRUE(paint);
    EXPECT_GT(paint->color.r, 0.8f);
    EXPECT_LT(paint->color.g, 0.2f);
    for (const ModelNode& node : model->nodes)
        for (const auto& part : node.parts) {
            ASSERT_TRUE(part.mesh);
            EXPECT_TRUE(part.mesh->Validate().empty()) << node.name;
            ExpectFacesAgreeWithNormals(*part.mesh, node.name);
        }
}

TEST(ModelLoaderTest, AnInstanceKeepsTheNodeNamesAndItsOwnPaint) {
    test::TestWorld world;
    GameObject& a = GameObject::Create("CarA");
    auto& first = a.AddComponent<ModelInstance>();
    // The name, and below it skipNodes and node, must be set before Awake, which builds the child
    // objects from them.
    first.model.name = "cars/BlueRacer";
    first.Awake();
    GameObject& b = GameObject::Create("CarB");
    auto& second = b.AddComponent<ModelInstance>();
    second.model.name = "cars/BlueRacer";
    second.skipNodes = {"WheelFL"};
    second.Awake();
    // Compares pointers, not contents: the library and the instance must hold the very same model
    // object.
    EXPECT_EQ(ModelLibrary::Current().Get("cars/BlueRacer").get(), first.loadedModel().get())
        << "loaded once";

    Transform* wheel = a.transform().Find("WheelFL");
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->gameObject().GetComponent<MeshRenderer>());
    EXPECT_LT(wheel->position().x, 0.0f);
    EXPECT_EQ(b.transform().Find("WheelFL"), nullptr) << "skipped";
    EXPECT_NE(b.transform().Find("WheelFR"), nullptr);

    // Both cars share one loaded model, so painting must give this instance a material of its own.
    // Had it changed the shared one, CarA's green would rise to 0.9 as well and fail the 0.5 limit
    // below.
    second.SetPaint(Color{0.1f, 0.9f, 0.1f, 1});
    Transform* bodyA = a.transform().Find("Body");
    Transform* bodyB = b.transform().Find("Body");
    ASSERT_TRUE(bodyA && bodyB);
    EXPECT_LT(bodyA->gameObject().GetComponent<MeshRenderer>()->sharedMaterial->color.g, 0.5f);
    EXPECT_GT(bodyB->gameObject().GetComponent<MeshRenderer>()->sharedMaterial->color.g, 0.8f);

    // Only one node's subtree, at the object's own origin: a wheel for a wheel object.
    GameObject& tyre = GameObject::Create("Tyre");
    auto& wheelOnly = tyre.AddComponent<ModelInstance>();
    wheelOnly.model.name = "cars/BlueRacer";
    wheelOnly.node = "WheelRR";
    wheelOnly.Awake();
    ASSERT_EQ(tyre.transform().childCount(), 1);
    EXPECT_EQ(tyre.transform().GetChild(0).name(), "WheelRR");
    EXPECT_EQ(tyre.transform().GetChild(0).localPosition(), glm::vec3(0.0f));
}

TEST(ModelLoaderTest, TheCharactersClipsNameNodesOfTheInstance) {
    test::TestWorld world;
    const auto model = ModelLibrary::Current().Get("characters/Player");
    ASSERT_TRUE(model->errors.empty()) << model->errors.front();
    GameObject& player = model->Instantiate();
    for (const char* clipName : {"idle", "walk", "run", "jump", "fall", "seated", "idle_look", "idle_stretch",
                                 "idle_wave", "idle_watch", "idle_shift"}) {
        const AnimationClip* clip = model->FindClip(clipName);
        ASSERT_NE(clip, nullptr) << clipName;
        EXPECT_GT(clip->length, 0.0f) << clipName;
        ASSERT_FALSE(clip->channels.empty()) << clipName;
        for (const auto& channel : clip->channels) {
            // Clips refer to nodes by a text path from the instance's root, such as
            // Hips/Torso/UpperArmL/LowerArmL, so a node renamed or moved under another parent
            // shows up here.
            EXPECT_NE(player.transform().Find(channel.nodePath), nullptr)
                << clipName << ": " << channel.nodePath;
            // Rotation channels keep their keys in rotations, the others in vectors; whichever is
            // used needs exactly one value for each entry in times.
            const size_t keys = channel.property == AnimationChannel::Property::Rotation
                                    ? channel.rotations.size()
                                    : channel.vectors.size();
            EXPECT_EQ(keys, channel.times.size()) << clipName;
        }
    }
    EXPECT_TRUE(model->FindClip("walk")->loop);
    EXPECT_FALSE(model->FindClip("jump")->loop);
    EXPECT_NE(player.transform().Find("Hips/Torso/UpperArmL/LowerArmL"), nullptr);
}

TEST(ModelLoaderTest, ATowersWindowTextureComesFromTheFileBottomRowFirst) {
    test::TestWorld world;
    const auto model = ModelLoader::Load(kModels / "city" / "TowerBlue.glb");
    ASSERT_TRUE(model->errors.empty()) << model->errors.front();
    const auto facade = model->FindMaterial("Facade");
    ASSERT_TRUE(facade && facade->mainTexture);
    EXPECT_EQ(facade->mainTexture->width(), 16);
    EXPECT_TRUE(facade->mainTexture->hasPixels());
    const ModelNode& building = model->nodes[static_cast<size_t>(model->FindNode("Building"))];
    // The texture needs coordinates to be drawn with, so the mesh must have kept its uv list too.
    EXPECT_FALSE(building.parts[0].mesh->uv.empty());
}

// Damaged bytes made from a good file: each is refused with one error line naming the file and
// what is wrong, and leaves an empty model that draws nothing.
TEST(ModelLoaderTest, DamagedTruncatedOrForeignFilesGiveAnEmptyModelAndAClearError) {
    test::TestWorld world;
    test::TempFolder folder;
    const std::string good = ReadBytes(kModels / "cars" / "Van.glb");
    std::string damaged = good;
    // The JSON text starts at byte 20, so this spoils its content while the header and the chunk
    // length stay whole: the file is still recognised as glTF, but cannot be parsed.
    for (size_t i = 40; i < 200; ++i) damaged[i] = static_cast<char>(0xA5);
    std::string badLength = good;
    // Written over the JSON chunk's length at byte 12. It is 2147483632, and adding the 20 bytes
    // in front of the text passes the largest signed 32-bit number, so a bounds check has to hold
    // for that sum as well.
    const uint32_t huge = 0x7FFFFFF0;
    std::memcpy(badLength.data() + 12, &huge, 4);
    struct Case {
        const char* file;
        std::string bytes;
        const char* says;
    };
    // The expected text depends on how far the loader gets: a file with the right opening bytes
    // that fails later cannot be read, while one with other opening bytes, or none, is not a glTF
    // file.
    const Case cases[] = {
        {"truncated.glb", good.substr(0, good.size() / 2), "cannot be read"},
        {"header-only.glb", good.substr(0, 12), "cannot be read"},
        {"damaged.glb", damaged, "cannot be read"},
        {"chunk-length.glb", badLength, "cannot be read"},
        {"picture.glb", std::string("\x89PNG\r\n\x1a\n", 8) + good.substr(100, 400), "not a glTF file"},
        {"empty.glb", "", "not a glTF file"},
    };
    for (const Case& c : cases) {
        world.log->Clear();
        const fs::path file = folder.path / c.file;
        WriteBytes(file, c.bytes);
        const auto model = ModelLoader::Load(file);
        EXPECT_TRUE(model->empty()) << c.file;
        // Stops the test on a mismatch, because the next line takes the first log entry. The log
        // was cleared for this round, so the one line belongs to this file.
        ASSERT_EQ(world.log->Lines().size(), 1u) << c.file;
        const std::string& line = world.log->Lines()[0].text;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        GameObject& holder = GameObject::Create(c.file);
        model->InstantiateInto(holder.transform());
        EXPECT_EQ(holder.transform().childCount(), 0) << c.file;
    }
}

TEST(ModelLoaderTest, AMissingTextureIsReportedAndTheModelDrawsWithoutIt) {
    test::TestWorld world;
    test::TempFolder folder;
    Glb glb = Glb::Split(ReadBytes(kModels / "city" / "TowerRed.glb"));
    // Follows the image to the range of the binary chunk that holds it: an offset of 400 and a
    // length of 100 would copy bytes 400 to 499. This must come before the link is erased below.
    const auto& view = glb.json["bufferViews"][glb.json["images"][0]["bufferView"].get<size_t>()];
    const std::string png =
        glb.binary.substr(view["byteOffset"].get<size_t>(), view["byteLength"].get<size_t>());
    // Swaps the embedded image for a file name. The buffer view and its bytes stay in the file, so
    // no other offset shifts.
    glb.json["images"][0].erase("bufferView");
    glb.json["images"][0].erase("mimeType");
    glb.json["images"][0]["uri"] = "windows_missing.png";
    const fs::path file = folder.path / "tower.glb";
    WriteBytes(file, glb.Join());
    const auto model = ModelLoader::Load(file);
    ASSERT_EQ(model->errors.size(), 1u);
    EXPECT_TRUE(world.log->Contains("model " + file.string() +
                                    ": material 'Facade' names texture image "
                                    "'windows_missing.png', which is missing or unreadable"));
    const auto facade = model->FindMaterial("Facade");
    ASSERT_TRUE(facade);
    EXPECT_FALSE(facade->mainTexture);
    EXPECT_GE(model->FindNode("Building"), 0) << "the building itself still draws";

    // An image beside the model loads; one that climbs out of the model's folder is not read.
    WriteBytes(folder.path / "windows_missing.png", png);
    // The error from the first load must go, or the check for an empty log would fail.
    world.log->Clear();
    EXPECT_TRUE(ModelLoader::Load(file)->FindMaterial("Facade")->mainTexture);
    EXPECT_TRUE(world.log->Lines().empty());
    glb.json["images"][0]["uri"] = "../outside.png";
    // A readable picture really is at the place the path leads to from the inner folder, so the
    // missing texture below comes from the path being refused and not from an absent file.
    WriteBytes(folder.path / "outside.png", png);
    const fs::path nested = folder.path / "inner";
    fs::create_directories(nested);
    WriteBytes(nested / "tower.glb", glb.Join());
    world.log->Clear();
    const auto escaped = ModelLoader::Load(nested / "tower.glb");
    EXPECT_FALSE(escaped->FindMaterial("Facade")->mainTexture);
    EXPECT_TRUE(world.log->Contains("'../outside.png', which is missing or unreadable"));
}

TEST(ModelLoaderTest, AChannelForANodeThatDoesNotExistIsLeftOutOfItsClip) {
    test::TestWorld world;
    test::TempFolder folder;
    Glb glb = Glb::Split(ReadBytes(kModels / "characters" / "Pedestrian2.glb"));
    auto& walk = glb.json["animations"][1];
    // The change below relies on walk being the second animation; this stops the test if the
    // generator's order changes.
    ASSERT_EQ(walk["name"], "walk");
    const size_t channels = walk["channels"].size();
    // The count was taken before this edit. The one channel changed is the one that must go: a
    // clip with 10 channels would keep 9.
    walk["channels"][0]["target"]["node"] = 999;
    const fs::path file = folder.path / "walker.glb";
    WriteBytes(file, glb.Join());
    const auto model = ModelLoader::Load(file);
    EXPECT_TRUE(
        world.log->Contains("model " + file.string() +
                            ": animation 'walk' channel 0 targets node 999, which the model does not have"));
    const AnimationClip* clip = model->FindClip("walk");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels.size(), channels - 1);
    EXPECT_GE(model->FindNode("Head"), 0);
}

TEST(ModelLoaderTest, ABrokenMeshIsLeftOutAndTheRestDraws) {
    test::TestWorld world;
    test::TempFolder folder;
    Glb glb = Glb::Split(ReadBytes(kModels / "props" / "Bench.glb"));
    // The first accessor (the first part's positions) claims far more vertices than its bytes hold.
    glb.json["accessors"][0]["count"] = 100000000;
    const fs::path file = folder.path / "bench.glb";
    WriteBytes(file, glb.Join());
    const auto model = ModelLoader::Load(file);
    ASSERT_FALSE(model->empty());
    // The error names the mesh and the primitive's index, as the loss is limited to that
    // primitive; the mesh's others still become parts of the node.
    EXPECT_TRUE(world.log->Contains("model " + file.string() + ": mesh 'Bench' primitive 0"));
    const ModelNode& bench = model->nodes[static_cast<size_t>(model->FindNode("Bench"))];
    EXPECT_FALSE(bench.parts.empty()) << "the bench's other material still draws";
}

TEST(ModelLoaderTest, UnknownModelNamesDrawNothing) {
    test::TestWorld world;
    // An unknown name, a path that climbs with .. and an absolute path must all end alike: no
    // children, and a log line that quotes the name.
    for (const char* name : {"cars/NoSuchCar", "../assets/models/cars/Van", "/etc/passwd"}) {
        world.log->Clear();
        GameObject& holder = GameObject::Create("Holder");
        auto& instance = holder.AddComponent<ModelInstance>();
        instance.model.name = name;
        instance.Awake();
        EXPECT_EQ(holder.transform().childCount(), 0) << name;
        EXPECT_TRUE(world.log->Contains(std::string("model '") + name + "'")) << name;
    }
}

// The committed models are what the generators write; a change to a generator needs them rewritten.
TEST(ModelLoaderTest, CommittedModelsMatchTheirGenerators) {
    test::TempFolder folder;
    // The single quotes keep paths with spaces in one piece. Normal output is dropped, while error
    // output still shows in the test run.
    const std::string command = "python3 '" + std::string(CITYDRIVE_SOURCE_DIR) +
                                "/tools/models/generate.py' --out '" + folder.path.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> differing;
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), folder.path);
        // The line-up scene is the one generated file kept under scenes and not under the models
        // folder.
        const fs::path committed = relative == "ModelLineup.json"
                                       ? fs::path(CITYDRIVE_SOURCE_DIR) / "scenes" / "ModelLineup.json"
                                       : kModels / relative;
        ++compared;
        // Existence is checked first because ReadBytes gives an empty string for a missing file,
        // which would equal an empty generated one.
        if (!fs::exists(committed) || ReadBytes(committed) != ReadBytes(entry.path()))
            differing.push_back(relative.string());
    }
    for (const auto& entry : fs::recursive_directory_iterator(kModels))
        if (entry.is_regular_file() && !fs::exists(folder.path / fs::relative(entry.path(), kModels)))
            differing.push_back(fs::relative(entry.path(), kModels).string() + " (no generator writes it)");
    // A floor of 91 files, so that the test cannot pass by comparing next to nothing.
    EXPECT_GT(compared, 90u);
    EXPECT_TRUE(differing.empty()) << differing.size() << " files differ from their generators, first "
                                   << differing.front() << ": run python3 tools/models/generate.py";
}

}  // namespace
}  // namespace cd
