#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MaterialGlobalIlluminationFlags.h"
#include "platform/render/MaterialShader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/FloatToInt.h"

namespace cd {

// How a surface looks: named colour, float, vector and texture properties and keywords, as the
// engine's materials hold them. The renderer reads "_Color" (tint), "_MainTex" (with its offset and
// scale) and "_EmissionColor" while the "_EMISSION" keyword is on; a tint alpha below 1 draws the
// surface see-through. It also draws car paint where set: "_PearlescentColor", "_Decal",
// "_DecalColor" and "_DecalUVScale" (see MaterialDrawParams). Every other property is kept for
// the game.
//
// Materials are shared: renderers that name the same material draw with the same one, and a
// change to it shows on all of them (MeshRenderer::material() makes a renderer its own copy).
//
// In scene files a material is a name (a shared material of the world's MaterialLibrary) or an
// object; an object with a "name" sets up that shared material, one without is the renderer's own:
//
//   { "name": "CarPaint", "shader": "Standard", "colors": { "_Color": [0.8, 0.1, 0.1, 1] },
//     "floats": { "_Glossiness": 0.7 }, "textures": { "_MainTex": "checker" },
//     "offsets": { "_MainTex": [0, 0.5] }, "scales": { "_MainTex": [4, 4] },
//     "vectors": { "_Wind": [1, 0, 0, 0] }, "keywords": ["_EMISSION"] }
class Material {
  public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kEmissionKeyword = "_EMISSION";
    static constexpr const char* kPearlescentColor = "_PearlescentColor";
    static constexpr const char* kDecal = "_Decal";
    static constexpr const char* kDecalColor = "_DecalColor";
    static constexpr const char* kDecalUVScale = "_DecalUVScale";

    Material();
    explicit Material(std::string name);
    // A copy is a new material with the same properties.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    MaterialShader shader = MaterialShader::Standard;
    MaterialGlobalIlluminationFlags globalIlluminationFlags =
        MaterialGlobalIlluminationFlags::EmissiveIsBlack;
    // "_Color" and "_MainTex" as fields, for the renderer's per-draw reads.
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};

    uint64_t id() const { return id_; }

    bool HasProperty(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    // A property never set reads as the default: black for colours, 0 for floats, none for textures.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return FloatToInt::Truncate(GetFloat(property)); }
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);
    glm::vec2 GetTextureScale(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    // What the renderer draws as emission: "_EmissionColor" while "_EMISSION" is on, else black.
    Color emission() const { return emissionOn_ ? emissionColor_ : Color::black(); }
    // See-through when the tint's alpha is below 1.
    bool transparent() const { return color.a < 0.999f; }

    // Applies the properties of a scene file's material object; throws FieldError naming the
    // key that is wrong. Only the keys given change.
    void ReadJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;

  private:
    uint64_t id_;
    Color emissionColor_ = Color::black();
    bool emissionOn_ = false;
    std::vector<std::string> keywords_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, glm::vec2, std::less<>> offsets_;
    std::map<std::string, glm::vec2, std::less<>> scales_;
};

// A material in a scene file: a shared material's name, or a material object (see Material).
template <>
struct Codec<std::shared_ptr<Material>> {
    static std::string Name() { return "material"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<Material>& out, RefResolver& resolver);
    static void Parse(std::string_view text, std::shared_ptr<Material>& out, RefResolver& resolver);
    static std::string Print(const std::shared_ptr<Material>& material);
};

}  // namespace cd
