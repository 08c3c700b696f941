/*
 * Stores a material's properties and converts materials to and from JSON and text. A few
 * well-known property names lead to dedicated fields and other names to one map per kind of value,
 * so the setters and getters must agree on which names are special. JSON is read through those
 * same setters, which keeps the routing in one place. The codec at the end decides whether a value
 * means no material, one from the MaterialLibrary or a new one of its own, and it tries changes to
 * a library material on a copy first.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <atomic>

#include "platform/render/MaterialLibrary.h"
#include "platform/render/TextureLibrary.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/RefResolver.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Runs as a static initialiser, as the names must be registered before the codecs can read or
// print these enums.
[[maybe_unused]] const bool materialNames = [] {
    EnumNames<MaterialShader>::Register(
        {{"Standard", MaterialShader::Standard}, {"Unlit", MaterialShader::Unlit}});
    EnumNames<MaterialGlobalIlluminationFlags>::Register({
        {"None", MaterialGlobalIlluminationFlags::None},
        {"RealtimeEmissive", MaterialGlobalIlluminationFlags::RealtimeEmissive},
        {"BakedEmissive", MaterialGlobalIlluminationFlags::BakedEmissive},
        {"AnyEmissive", MaterialGlobalIlluminationFlags::AnyEmissive},
        {"EmissiveIsBlack", MaterialGlobalIlluminationFlags::EmissiveIsBlack},
    });
    return true;
}();

// Ids start at 1 and are not handed out again when a material goes away. The counter is atomic, so
// materials made on different threads still get different ids.
uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Returns a copy, so the result stays good when the map changes later. A missing key gives the
// fallback and adds no entry.
template <class Map, class Value>
Value Lookup(const Map& map, std::string_view key, Value fallback) {
    auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

// A std::string is built only for a new key; setting a known property again needs no key
// allocation.
template <class Map, class Value>
void Store(Map& map, std::string_view key, Value value) {
    if (auto found = map.find(key); found != map.end())
        found->second = std::move(value);
    else
        map.emplace(std::string(key), std::move(value));
}

// Reads an object of NAME: VALUE pairs with `read` for each value, naming the key on error.
template <class Read>
void ReadEach(const nlohmann::json& j, const char* section, Read read) {
    if (!j.is_object())
        throw FieldError(std::string("\"") + section + "\": expected an object of property names, got " +
                         codec::Describe(j));
    for (const auto& [key, value] : j.items()) {
        // An error from one value is thrown again with its section and property in front, so that
        // a bad number among many can be found. Only FieldError is caught; other exceptions pass
        // through as they are.
        try {
            read(key, value);
        } catch (const FieldError& error) {
            throw FieldError(std::string("\"") + section + "\" \"" + codec::Describe(key) +
                             "\": " + error.what());
        }
    }
}

// The codecs ask for a resolver, but a material has no objects or prefabs to resolve, so both
// lookups throw.
struct NoReferences : RefResolver {
    GameObject& ResolveObject(std::string_view reference) override {
        throw FieldError("materials hold no object references, got '" + codec::Describe(reference) + "'");
    }
    std::shared_ptr<Prefab> ResolvePrefab(std::string_view name) override {
        throw FieldError("materials hold no prefabs, got '" + codec::Describe(name) + "'");
    }
};

}  // namespace

Material::Material() : id_(NextMaterialId()) {}

Material::Material(std::string materialName) : name(std::move(materialName)), id_(NextMaterialId()) {}

// Written out because the copy needs an id of its own while the rest is taken over. A new member
// has to be added here too, or copies silently get its default. Textures are held by shared_ptr,
// so the copy points at the same ones.
Material::Material(const Material& other)
    : name(other.name),
      shader(other.shader),
      globalIlluminationFlags(other.globalIlluminationFlags),
      color(other.color),
      mainTexture(other.mainTexture),
      mainTextureOffset(other.mainTextureOffset),
      mainTextureScale(other.mainTextureScale),
      id_(NextMaterialId()),
      emissionColor_(other.emissionColor_),
      emissionOn_(other.emissionOn_),
      keywords_(other.keywords_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      offsets_(other.offsets_),
      scales_(other.scales_) {}

bool Material::HasProperty(std::string_view property) const {
    // These three have dedicated fields and so exist on each material, even when the main texture
    // is null. For other names a value must have been stored; an offset or scale alone does not
    // count.
    if (property == kColor || property == kMainTex || property == kEmissionColor) return true;
    return colors_.count(property) || floats_.count(property) || vectors_.count(property) ||
           textures_.count(property);
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == kColor)
        color = value;
    else if (property == kEmissionColor)
        emissionColor_ = value;
    else
        Store(colors_, property, value);
}

// A name that was not set reads as black with zero alpha.
Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (property == kEmissionColor) return emissionColor_;
    return Lookup(colors_, property, Color{0, 0, 0, 0});
}

void Material::SetFloat(std::string_view property, float value) {
    Store(floats_, property, value);
}
float Material::GetFloat(std::string_view property) const {
    return Lookup(floats_, property, 0.0f);
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
    // The engine keeps colours and vectors in one table; so does this, for the tint.
    if (property == kColor || property == kEmissionColor) {
        // x, y, z and w become r, g, b and a, and GetVector turns them back in the same order.
        SetColor(property, {value.x, value.y, value.z, value.w});
        return;
    }
    Store(vectors_, property, value);
}

glm::vec4 Material::GetVector(std::string_view property) const {
    if (property == kColor || property == kEmissionColor) {
        const Color c = GetColor(property);
        return {c.r, c.g, c.b, c.a};
    }
    // Only the tint and the emission colour are shared with the colour calls. Another name is
    // looked up among the vectors alone, so one stored with SetColor reads as zero here.
    return Lookup(vectors_, property, glm::vec4(0.0f));
}

// A null texture under another name is stored as an entry, so HasProperty still reports that name.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == kMainTex)
        mainTexture = std::move(texture);
    else
        Store(textures_, property, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    return Lookup(textures_, property, std::shared_ptr<Texture>());
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    if (property == kMainTex)
        mainTextureOffset = offset;
    else
        Store(offsets_, property, offset);
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == kMainTex) return mainTextureOffset;
    return Lookup(offsets_, property, glm::vec2(0.0f));
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    if (property == kMainTex)
        mainTextureScale = scale;
    else
        Store(scales_, property, scale);
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    if (property == kMainTex) return mainTextureScale;
    // The fallback is 1 and not 0, so that a texture without a stored scale keeps its size.
    return Lookup(scales_, property, glm::vec2(1.0f));
}

// A keyword is listed once however often it is enabled. emissionOn_ mirrors whether the emission
// keyword is in the list, so the list should change only through this method and DisableKeyword.
// Setting an emission colour does not turn the keyword on.
void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
    if (keyword == kEmissionKeyword) emissionOn_ = true;
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
    if (keyword == kEmissionKeyword) emissionOn_ = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Applies the sections that are present and leaves the rest of the material alone. Properties are
// merged into those already there, while keywords replace the old list. An error in a later
// section leaves the earlier ones applied, so a caller that needs all or nothing must try a copy
// first, as the codec does for library materials. The name key is accepted but not applied here;
// the codec uses it to pick the material.
void Material::ReadJson(const nlohmann::json& j) {
    if (!j.is_object()) throw FieldError("expected a material object or name, got " + codec::Describe(j));
    NoReferences resolver;
    static const char* const kKeys[] = {
        "name",     "shader",  "colors", "floats",   "vectors",
        "textures", "offsets", "scales", "keywords", "globalIlluminationFlags"};
    // All keys are checked before anything is changed, so a misspelt section is refused with the
    // material untouched.
    for (const auto& [key, value] : j.items()) {
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) ==
            std::end(kKeys))
            throw FieldError("unknown material key \"" + codec::Describe(key) +
                             "\" (expected name, shader, colors, floats, vectors, textures, offsets, scales, "
                             "keywords or globalIlluminationFlags)");
    }
    if (j.contains("shader")) Codec<MaterialShader>::Read(j["shader"], shader, resolver);
    if (j.contains("globalIlluminationFlags"))
        Codec<MaterialGlobalIlluminationFlags>::Read(j["globalIlluminationFlags"], globalIlluminationFlags,
                                                     resolver);
    if (j.contains("colors"))
        ReadEach(j["colors"], "colors", [&](const std::string& key, const nlohmann::json& value) {
            // The value is read into a local first, so a bad one throws before the setter runs.
            // The setter then sends the tint and emission names to their own fields.
            Color c;
            Codec<Color>::Read(value, c, resolver);
            SetColor(key, c);
        });
    if (j.contains("floats"))
        ReadEach(j["floats"], "floats", [&](const std::string& key, const nlohmann::json& value) {
            float f = 0;
            Codec<float>::Read(value, f, resolver);
            SetFloat(key, f);
        });
    if (j.contains("vectors"))
        ReadEach(j["vectors"], "vectors", [&](const std::string& key, const nlohmann::json& value) {
            glm::vec4 v;
            Codec<glm::vec4>::Read(value, v, resolver);
            SetVector(key, v);
        });
    if (j.contains("textures"))
        ReadEach(j["textures"], "textures", [&](const std::string& key, const nlohmann::json& value) {
            std::shared_ptr<Texture> t;
            Codec<std::shared_ptr<Texture>>::Read(value, t, resolver);
            SetTexture(key, std::move(t));
        });
    if (j.contains("offsets"))
        ReadEach(j["offsets"], "offsets", [&](const std::string& key, const nlohmann::json& value) {
            glm::vec2 v;
            Codec<glm::vec2>::Read(value, v, resolver);
            SetTextureOffset(key, v);
        });
    if (j.contains("scales"))
        ReadEach(j["scales"], "scales", [&](const std::string& key, const nlohmann::json& value) {
            glm::vec2 v;
            Codec<glm::vec2>::Read(value, v, resolver);
            SetTextureScale(key, v);
        });
    if (j.contains("keywords")) {
        // The new list is read completely before the old one is cleared, so a bad entry leaves the
        // keywords as they were.
        std::vector<std::string> words;
        try {
            Codec<std::vector<std::string>>::Read(j["keywords"], words, resolver);
        } catch (const FieldError& error) {
            throw FieldError(std::string("\"keywords\": ") + error.what());
        }
        // Loops over a copy because DisableKeyword erases from keywords_ itself. Going through the
        // two methods keeps emissionOn_ in step and drops duplicates from the list read.
        for (const auto& keyword : std::vector<std::string>(keywords_)) DisableKeyword(keyword);
        for (const auto& keyword : words) EnableKeyword(keyword);
    }
}

// The shader and the tint are written in each case; the name, the emission colour, the main
// texture with its offset and scale, and the keywords only when they differ from their plain
// values. Indexing with a section name creates that section, so one without entries does not
// appear.
nlohmann::json Material::ToJson() const {
    auto colour = [](const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); };
    nlohmann::json j = nlohmann::json::object();
    if (!name.empty()) j["name"] = name;
    j["shader"] = Codec<MaterialShader>::Print(shader);
    j["colors"][kColor] = colour(color);
    if (emissionColor_ != Color::black()) j["colors"][kEmissionColor] = colour(emissionColor_);
    for (const auto& [key, value] : colors_) j["colors"][key] = colour(value);
    for (const auto& [key, value] : floats_) j["floats"][key] = value;
    for (const auto& [key, value] : vectors_) j["vectors"][key] = {value.x, value.y, value.z, value.w};
    if (mainTexture) j["textures"][kMainTex] = mainTexture->name();
    // A null texture is written as a JSON null, so its property name is kept.
    for (const auto& [key, value] : textures_)
        j["textures"][key] = value ? nlohmann::json(value->name()) : nlohmann::json();
    if (mainTextureOffset != glm::vec2(0.0f))
        j["offsets"][kMainTex] = {mainTextureOffset.x, mainTextureOffset.y};
    for (const auto& [key, value] : offsets_) j["offsets"][key] = {value.x, value.y};
    if (mainTextureScale != glm::vec2(1.0f)) j["scales"][kMainTex] = {mainTextureScale.x, mainTextureScale.y};
    for (const auto& [key, value] : scales_) j["scales"][key] = {value.x, value.y};
    if (!keywords_.empty()) j["keywords"] = keywords_;
    return j;
}

// Null clears the reference, a string names a library material, and an object either edits the
// library material it names or describes a new one. In each case out is assigned last, so it keeps
// its old value when reading throws.
void Codec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& out,
                                            RefResolver&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (j.is_string()) {
        if (j.get<std::string>().empty()) throw FieldError("expected a material name, got an empty one");
        out = World::Current().Service<MaterialLibrary>().Get(j.get<std::string>());
        return;
    }
    if (!j.is_object()) throw FieldError("expected a material name or object, got " + codec::Describe(j));
    std::shared_ptr<Material> material;
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty())
            throw FieldError("\"name\": expected a material name, got " + codec::Describe(j["name"]));
        // Checked on a copy first, so a bad object leaves the shared material as it was.
        const auto shared = World::Current().Service<MaterialLibrary>().Get(j["name"].get<std::string>());
        Material trial(*shared);
        // If the trial throws, the shared material has not been touched. If it passes, the same
        // JSON is applied for real, and whoever holds that material sees the change.
        trial.ReadJson(j);
        shared->ReadJson(j);
        material = shared;
    } else {
        // Without a name the material is new and does not go into the library here, so changes to
        // it reach only those given this pointer.
        material = std::make_shared<Material>();
        material->ReadJson(j);
    }
    out = std::move(material);
}

// The word none gives null, text starting with a brace is read as JSON, and the rest is taken as a
// name. The brace must be the very first character; with a space before it the text counts as a
// name.
void Codec<std::shared_ptr<Material>>::Parse(std::string_view text, std::shared_ptr<Material>& out,
                                             RefResolver& resolver) {
    if (text == "none") {
        out = nullptr;
        return;
    }
    if (!text.empty() && text.front() == '{') {
        Read(codec::ParseJsonText(text, "a material object"), out, resolver);
        return;
    }
    // Wrapped as a JSON string and not parsed, so the text null means a material of that name.
    // Empty text also comes this way, and Read refuses it.
    Read(nlohmann::json(std::string(text)), out, resolver);
}

// Gives text in the forms Parse takes. A named material prints as its name alone, without its
// property values; only one without a name is written out as JSON.
std::string Codec<std::shared_ptr<Material>>::Print(const std::shared_ptr<Material>& material) {
    if (!material) return "none";
    if (!material->name.empty()) return material->name;
    return material->ToJson().dump();
}

}  // namespace cd
