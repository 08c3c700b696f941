/*
 * Turns a parsed JSON document into live objects or a prefab template, in two passes. The first
 * walks the object tree, makes objects and components, registers paths and ids with the resolver,
 * and queues the components that have field values. The second, ReadFields, reads the queued
 * values when every name is known. The queue points into the document and at the made components,
 * so both must last until it is done. A field that names a prefab file comes back through the
 * resolver to LoadPrefabFile, which runs a nested reader. Faults leave through Fail, which adds
 * the file and place.
 */
#include "platform/runtime/SceneFileReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/JsonText.h"
#include "platform/runtime/JsonTextError.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/SceneFileError.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

using nlohmann::json;

// Keys, names and type names come from the file: messages show only their start.
std::string Quoted(std::string_view text) {
    return "\"" + codec::Describe(text) + "\"";
}

constexpr size_t kShownFileName = 160;

// Object paths are kept longer, their ends being the telling parts.
std::string QuotedPath(std::string_view path) {
    constexpr size_t kHead = 40, kTail = 80;
    // Paths of up to 123 bytes are shown whole. A path of 200 bytes keeps its first 40 and, from
    // byte 120 on, its last 80, with "..." between them.
    if (path.size() <= kHead + kTail + 3) return "\"" + std::string(path) + "\"";
    // True for a UTF-8 continuation byte. The head cut moves back and the tail cut forward past
    // such bytes, so no character is split and the text only gets shorter.
    const auto inside = [&](size_t at) { return (static_cast<unsigned char>(path[at]) & 0xC0) == 0x80; };
    size_t head = kHead, tail = path.size() - kTail;
    while (head > 0 && inside(head)) --head;
    while (tail < path.size() && inside(tail)) ++tail;
    return "\"" + std::string(path.substr(0, head)) + "..." + std::string(path.substr(tail)) + "\"";
}

glm::vec3 ReadVector(const json& value) {
    return glm::vec3(codec::ReadFloats(value, 3, "numbers"));
}

int ReadLayer(const json& value) {
    if (value.is_string()) {
        const int layer = LayerMask::NameToLayer(value.get<std::string>());
        if (layer < 0) throw FieldError("no layer is named " + Quoted(value.get<std::string>()));
        return layer;
    }
    if (!value.is_number())
        throw FieldError("expected a layer name or a number 0..31, got " + codec::Describe(value));
    return codec::ReadInteger(value, codec::IntegerRange{"layer", 0, LayerMask::kLayerCount - 1}).As<int>();
}

std::string ReadText(const json& value, const char* what) {
    if (!value.is_string())
        throw FieldError(std::string("expected ") + what + ", got " + codec::Describe(value));
    return value.get<std::string>();
}

// A field of the type or of one of its registered bases, with the type that owns it (whose cast
// gives the pointer the field's functions expect).
std::pair<const FieldInfo*, const TypeInfo*> FindField(const TypeInfo& type, std::string_view name) {
    // Goes from the type itself up through its bases, so a field of the derived type hides one of
    // the same name in a base.
    for (const TypeInfo* walk = &type; walk; walk = walk->Base())
        for (const auto& field : walk->fields)
            if (field.name == name) return {&field, walk};
    return {nullptr, nullptr};
}

std::string FieldNames(const TypeInfo& type) {
    std::string names;
    for (const FieldInfo* field : type.AllFields()) names += (names.empty() ? "" : ", ") + field->name;
    return names.empty() ? type.name + " has no fields" : type.name + " has " + names;
}

}  // namespace

// fileName_ is made from file_, not from the moved-from parameter, so file_ has to stay declared
// before it in the class.
SceneFileReader::SceneFileReader(std::filesystem::path file, std::filesystem::path folder,
                                 std::vector<std::filesystem::path> prefabChain)
    : file_(std::move(file)),
      fileName_(file_.generic_string()),
      folder_(std::move(folder)),
      prefabChain_(std::move(prefabChain)),
      resolver_([this](std::string_view relativePath) { return LoadPrefabFile(relativePath); }) {}

void SceneFileReader::Fail(const std::string& where, const std::string& what) const {
    throw SceneFileError(fileName_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

template <class Read>
void SceneFileReader::At(const std::string& where, Read&& read) const {
    // Adds the place to errors from code that knows only the value. When a nested reader fails on
    // a prefab file, its SceneFileError is caught here too, so the final message names the outer
    // file and field first, then the inner file and its place.
    try {
        read();
    } catch (const std::exception& error) {
        Fail(where, error.what());
    }
}

void SceneFileReader::CheckKeys(const json& object, const std::string& where,
                                std::initializer_list<const char*> keys) const {
    // The first key not in the list ends the load. Later code may therefore skip keys it doesn't
    // handle without hiding a misspelling.
    for (const auto& [key, value] : object.items()) {
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) != keys.end())
            continue;
        std::string known;
        for (const char* k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
        Fail(where, "unknown key " + Quoted(key) + " (expected " + known + ")");
    }
}

void SceneFileReader::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) Fail("", "cannot be read (missing or not readable)");
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Kept as a member because the queued components hold pointers to their "fields" values
        // inside it.
        document_ = JsonText::Parse(text.str());
    } catch (const JsonTextError& error) {
        Fail(error.objectPath().empty() ? "" : "object " + QuotedPath(error.objectPath()), error.what());
    }
}

// Both keys are optional, so an empty object builds nothing. Fields come last because a scene
// object may name a prefab, which is made after it.
void SceneFileReader::BuildScene() {
    Load();
    if (!document_.is_object())
        Fail("", "expected an object with \"objects\" and \"prefabs\", got " + codec::Describe(document_));
    CheckKeys(document_, "", {"objects", "prefabs"});
    const Part scene{FileRefResolver::kScene, ""};
    if (auto objects = document_.find("objects"); objects != document_.end()) {
        if (!objects->is_array())
            Fail("\"objects\"", "expected a list of objects, got " + codec::Describe(*objects));
        for (const auto& object : *objects) CreateObject(object, nullptr, "", scene);
    }
    if (auto prefabs = document_.find("prefabs"); prefabs != document_.end()) {
        if (!prefabs->is_object())
            Fail("\"prefabs\"", "expected an object of named prefabs, got " + codec::Describe(*prefabs));
        int index = 0;
        // The JSON library keeps object keys sorted, so prefabs "Car" and "Bus" get index 1 and 0
        // whatever their order in the file. The index keeps the paths and ids of each part apart
        // in the resolver.
        for (const auto& [name, object] : prefabs->items()) {
            if (name.empty()) Fail("\"prefabs\"", "a prefab needs a name");
            const Part part{index++, "prefab " + Quoted(name) + ", "};
            resolver_.AddPrefab(name, CreatePrefab(name, object, part));
        }
    }
    ReadFields();
}

std::shared_ptr<Prefab> SceneFileReader::BuildPrefab() {
    Load();
    // The whole document is the one root object here, and the prefab is named after the file:
    // "Car.json" gives "Car". Its components are already queued, so ReadFields must run before the
    // prefab is handed out.
    auto prefab = CreatePrefab(file_.stem().string(), document_, Part{0, ""});
    ReadFields();
    return prefab;
}

std::shared_ptr<Prefab> SceneFileReader::CreatePrefab(const std::string& name, const json& object,
                                                      const Part& part) {
    // Built in a scope of its own and taken out of the world at once: a template never wakes.
    World& world = World::Current();
    // Has to be open before CreateObject, which makes its objects in the current world. There is
    // no Commit: TakeTemplate takes the root while the scope is still open.
    World::BuildScope scope(world, World::kNoScene);
    GameObject& root = CreateObject(object, nullptr, "", part);
    return std::make_shared<Prefab>(name, world.TakeTemplate(root));
}

GameObject& SceneFileReader::CreateObject(const json& object, Transform* parent,
                                          const std::string& parentPath, const Part& part) {
    // Names the list the object stands in, for faults found before its own name is known.
    const std::string listed =
        part.label + (parentPath.empty() ? "objects" : "object " + QuotedPath(parentPath) + ", children");
    if (!object.is_object()) Fail(listed, "expected an object, got " + codec::Describe(object));
    auto name = object.find("name");
    if (name == object.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(listed, "every object needs a \"name\" text, got " + codec::Describe(object));
    const std::string& text = name->get_ref<const std::string&>();
    // A slash in a name would make paths ambiguous: a root called "A/B" would read the same as
    // child "B" of "A".
    if (text.find('/') != std::string::npos) Fail(listed, "object name " + Quoted(text) + " contains '/'");

    const std::string path = parentPath + "/" + text;
    const std::string where = part.label + "object " + QuotedPath(path);
    CheckKeys(
        object, where,
        {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "children", "components"});

    // The object is parented and its path registered before its components and children are made.
    // Children recurse with this path, so "Icon" under the root "Play" becomes "/Play/Icon".
    GameObject& created = World::Current().CreateObject(text);
    if (parent) created.transform().SetParent(parent, false);
    resolver_.AddPath(part.index, path, created);
    if (auto id = object.find("id"); id != object.end()) {
        std::string idText;
        At(where + ", \"id\"", [&] { idText = ReadText(*id, "an id text"); });
        if (idText.empty()) Fail(where + ", \"id\"", "an id cannot be empty");
        // An empty result means the id was free; otherwise it is the place of the object that
        // already has it in this part.
        const std::string taken = resolver_.AddId(part.index, idText, created, where);
        if (!taken.empty()) Fail(where, "id " + Quoted(idText) + " is already used by " + taken);
    }
    ReadObjectSettings(object, created, where);

    if (auto components = object.find("components"); components != object.end()) {
        if (!components->is_array())
            Fail(where + ", \"components\"",
                 "expected a list of components, got " + codec::Describe(*components));
        for (const auto& component : *components) CreateComponent(component, created, where, part);
    }
    if (auto children = object.find("children"); children != object.end()) {
        if (!children->is_array())
            Fail(where + ", \"children\"", "expected a list of objects, got " + codec::Describe(*children));
        for (const auto& child : *children) CreateObject(child, &created.transform(), path, part);
    }
    return created;
}

void SceneFileReader::ReadObjectSettings(const json& object, GameObject& created,
                                         const std::string& where) const {
    Transform& transform = created.transform();
    // Settings are applied in the library's sorted key order, not the file's. Keys such as
    // "children" match no branch here, as CreateObject handles them.
    for (const auto& [key, value] : object.items()) {
        const std::string at = where + ", " + Quoted(key);
        if (key == "tag")
            At(at, [&] { created.SetTag(ReadText(value, "a tag text")); });
        else if (key == "layer")
            At(at, [&] { created.SetLayer(ReadLayer(value)); });
        else if (key == "active")
            At(at, [&] {
                if (!value.is_boolean())
                    throw FieldError("expected true or false, got " + codec::Describe(value));
                created.SetActive(value.get<bool>());
            });
        else if (key == "position")
            At(at, [&] { transform.SetLocalPosition(ReadVector(value)); });
        else if (key == "rotation")
            At(at, [&] { transform.SetLocalRotation(Transform::Euler(ReadVector(value))); });
        else if (key == "scale")
            At(at, [&] { transform.SetLocalScale(ReadVector(value)); });
    }
}

void SceneFileReader::CreateComponent(const json& component, GameObject& object, const std::string& where,
                                      const Part& part) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
        Fail(where + ", \"components\"",
             "expected {\"type\": \"TypeName\", ...}, got " + codec::Describe(component));
    // The check above also guards this lookup, since reading a missing key of a const object is
    // undefined in the JSON library.
    const std::string& typeName = component["type"].get_ref<const std::string&>();
    const std::string at = where + ", component " + codec::Describe(typeName);
    CheckKeys(component, at, {"type", "enabled", "fields"});

    const TypeInfo* type = Reflection::Find(typeName);
    // Three separate refusals, so the message tells a misspelt type from a registered one that is
    // no component or can't be constructed.
    if (!type) Fail(at, "unknown component type (not registered)");
    if (!type->cast) Fail(at, "not a component type");
    if (!type->create) Fail(at, "cannot be made from a file (abstract or without a default constructor)");

    bool enabled = true;
    if (auto flag = component.find("enabled"); flag != component.end()) {
        if (!flag->is_boolean())
            Fail(at + ", \"enabled\"", "expected true or false, got " + codec::Describe(*flag));
        enabled = flag->get<bool>();
    }
    const json* fields = nullptr;
    if (auto found = component.find("fields"); found != component.end()) {
        if (!found->is_object())
            Fail(at + ", \"fields\"", "expected an object of field values, got " + codec::Describe(*found));
        fields = &*found;
    }

    std::shared_ptr<Component> made;
    At(at, [&] { made = type->create(); });
    auto* behaviour = dynamic_cast<Behaviour*>(made.get());
    // Only false is refused for other components; "enabled": true is accepted on them and changes
    // nothing.
    if (!enabled && !behaviour) Fail(at + ", \"enabled\"", "only a Behaviour can be disabled");
    if (behaviour) behaviour->SetEnabled(enabled);
    Component& attached = object.Attach(std::move(made), type->hooks);
    // The values can't be read yet, since they may refer to objects further on in the file. A
    // component without "fields" is not queued and keeps what its constructor set.
    if (fields) pending_.push_back({&attached, type, fields, at, part.index});
}

// SetPart comes before a component's fields so that its paths and ids are looked up from its own
// part. Prefab files loaded along the way use a reader with a queue of its own, so this loop's
// queue does not change under it.
void SceneFileReader::ReadFields() {
    for (const PendingComponent& pending : pending_) {
        resolver_.SetPart(pending.part);
        for (const auto& [name, value] : pending.fields->items()) ReadField(pending, name, value);
    }
    pending_.clear();
}

void SceneFileReader::ReadField(const PendingComponent& pending, const std::string& name, const json& value) {
    const std::string at = pending.where + ", field " + Quoted(name);
    auto [field, owner] = FindField(*pending.type, name);
    if (!field) Fail(at, "unknown field (" + FieldNames(*pending.type) + ")");
    // The field's functions expect a pointer to the type that declares the field. For an inherited
    // field that is the base part of the component, which may lie at another address, so the
    // owner's cast is used.
    void* self = owner->cast(pending.component);
    if (!self) Fail(at, "the component is not a " + owner->name);
    At(at, [&] { field->read(self, value, resolver_); });
}

std::filesystem::path SceneFileReader::FolderOf(const std::filesystem::path& file) {
    std::error_code error;
    // Made absolute first, because a bare "Level.json" has an empty parent path; this way it gives
    // the current directory.
    const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : canonical;
}

bool SceneFileReader::Inside(const std::filesystem::path& canonical) const {
    // Compares whole path elements rather than text. With the folder /data/scenes,
    // /data/scenes/cars/Car.json runs through the folder's elements and is inside, while
    // /data/scenes2/Car.json differs at the second name and is not. The folder itself does not
    // count as inside.
    auto [end, unused] = std::mismatch(folder_.begin(), folder_.end(), canonical.begin(), canonical.end());
    return end == folder_.end() && canonical != folder_;
}

std::shared_ptr<Prefab> SceneFileReader::LoadPrefabFile(std::string_view relativePath) {
    const std::filesystem::path named(relativePath);
    const auto refuse = [&] {
        throw FieldError(
            "prefab file '" + JsonText::TextExcerpt(relativePath, kShownFileName) +
            "' is outside the folder of the scene files ('" + folder_.generic_string() +
            "'); a prefab file is named relative to the file naming it and must lie inside that folder");
    };
    if (named.has_root_path() || relativePath.find('\0') != std::string_view::npos) refuse();
    // Relative to the naming file, not to folder_. With the folder /data/scenes, a file in
    // /data/scenes/cars may name "../Wheel.json", which is still inside, but "../../Wheel.json" is
    // refused.
    const std::filesystem::path file = file_.parent_path() / named;
    // Symbolic links are followed: one that leads out is outside too.
    std::error_code error;
    // Works for a file that doesn't exist as well; that case is reported by the nested reader's
    // Load.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    if (error || !Inside(canonical)) refuse();
    // A file named several times by this file is loaded once and shared as one Prefab. Nested
    // readers keep their own maps.
    if (auto found = prefabFiles_.find(canonical); found != prefabFiles_.end()) return found->second;
    // If Car.json names Wheel.json and that names Car.json again, the chain holds both and the
    // message reads "Car.json -> Wheel.json -> Car.json". A file still being loaded is not in
    // prefabFiles_ yet, so the lookup above can't hide the loop.
    if (std::find(prefabChain_.begin(), prefabChain_.end(), canonical) != prefabChain_.end()) {
        std::string chain;
        for (const auto& link : prefabChain_) chain += link.filename().string() + " -> ";
        throw FieldError("prefab files name each other: " + chain + canonical.filename().string());
    }
    auto chain = prefabChain_;
    chain.push_back(canonical);
    // The nested reader gets the same folder_, so the limit stays that of the first file however
    // deep the nesting goes. If it throws, nothing is stored for this path.
    auto prefab = SceneFileReader(file, folder_, std::move(chain)).BuildPrefab();
    prefabFiles_[canonical] = prefab;
    return prefab;
}

}  // namespace cd
