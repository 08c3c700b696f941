/*
 * Checks how MaterialDrawParams::Of turns a material into the values a draw uses: body colour,
 * texture and tiling, plus the optional pearl and decal. Most materials here are parsed from JSON
 * text by FromJson, passed to Of by address, and compared field by field with the expected result.
 * The last test instead changes one material through its setters and calls Of again after the
 * changes, because a result already taken is a separate value.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MaterialDrawParams.h"
#include "platform/render/Texture.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class MaterialDrawParamsTest : public ::testing::Test {
  protected:
    test::TestWorld w;

    static Material FromJson(const char* text) {
        Material m;
        m.ReadJson(nlohmann::json::parse(text));
        return m;
    }
};

TEST_F(MaterialDrawParamsTest, OrdinaryMaterialsAndNoneLeaveThePaintOff) {
    // A null material is valid input and gives a white, lit, untextured draw with its UVs
    // unchanged.
    const MaterialDrawParams none = MaterialDrawParams::Of(nullptr);
    EXPECT_EQ(none.color, glm::vec4(1.0f));
    EXPECT_EQ(none.mainTexture, nullptr);
    EXPECT_EQ(none.uvTransform, glm::vec4(1, 1, 0, 0));
    EXPECT_FALSE(none.unlit);
    EXPECT_FALSE(none.pearlescent);
    EXPECT_EQ(none.decal, nullptr);

    // The extra colour under an unknown name must parse without turning on the pearl or the decal.
    const Material plain = FromJson(R"({ "shader": "Unlit", "colors": { "_Color": [0.2, 0.4, 0.6, 0.5],
        "_EmissionColor": [1, 0, 0, 1], "_SomethingElse": [0, 1, 1, 1] }, "textures": { "_MainTex": "grid" },
        "scales": { "_MainTex": [4, 2] }, "offsets": { "_MainTex": [0.5, 0.25] },
        "floats": { "_DecalUVScale": 8 }, "keywords": ["_EMISSION"] })");
    const MaterialDrawParams p = MaterialDrawParams::Of(&plain);
    EXPECT_EQ(p.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(p.emission, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(p.unlit);
    ASSERT_NE(p.mainTexture, nullptr);
    EXPECT_EQ(p.mainTexture->name(), "grid");
    // The scale sits in x and y and the offset in z and w, so a scale of [4, 2] with an offset of
    // [0.5, 0.25] becomes (4, 2, 0.5, 0.25).
    EXPECT_EQ(p.uvTransform, glm::vec4(4, 2, 0.5f, 0.25f));
    // A decal scale alone is not a decal.
    EXPECT_FALSE(p.pearlescent);
    EXPECT_EQ(p.decal, nullptr);
}

TEST_F(MaterialDrawParamsTest, CarPaintFromASceneFileTurnsBothOn) {
    const Material paint = FromJson(R"({ "colors": { "_Color": [1, 0, 0, 1], "_PearlescentColor": [0, 1, 1],
        "_DecalColor": [1, 1, 1, 1] }, "textures": { "_Decal": "checker" }, "floats": { "_DecalUVScale": 4 } })");
    const MaterialDrawParams p = MaterialDrawParams::Of(&paint);
    EXPECT_EQ(p.color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(p.pearlescent);
    // The file gives this colour three channels only; the missing alpha is read as 1, which keeps
    // the pearl fully on.
    EXPECT_EQ(p.pearlescentColor, glm::vec4(0, 1, 1, 1));
    ASSERT_NE(p.decal, nullptr);
    // Compares addresses, so the result must point at the very texture the material holds, not at
    // an equal one.
    EXPECT_EQ(p.decal, paint.GetTexture("_Decal").get());
    EXPECT_EQ(p.decal->name(), "checker");
    EXPECT_EQ(p.decalColor, Color::white());
    // The single decal scale of 4 applies to both axes.
    EXPECT_EQ(p.decalUvTransform, glm::vec4(4, 4, 0, 0));
    // The decal does not take the body texture's tiling.
    EXPECT_EQ(p.mainTexture, nullptr);
    EXPECT_EQ(p.uvTransform, glm::vec4(1, 1, 0, 0));
}

TEST_F(MaterialDrawParamsTest, PaintDefaultsAndEdgeValues) {
    struct Case {
        const char* what;
        const char* json;
        bool pearlescent;
        bool decal;
        Color decalColor;
        glm::vec4 decalUv;
    };
    const Color white = Color::white();
    const glm::vec4 once(1, 1, 0, 0);
    // The decal's UV scale multiplies its own per-axis scale, while the offset is added unscaled:
    // 3 times [2, 1] with an offset of [0.5, 0] gives (6, 3, 0.5, 0). Alpha alone decides whether
    // a pearl or decal colour counts as off, so black with full alpha still switches the pearl on.
    const Case cases[] = {
        {"decal without colour or scale: white, once", R"({ "textures": { "_Decal": "grid" } })", false, true,
         white, once},
        {"decal scale 0 reads as once",
         R"({ "textures": { "_Decal": "grid" }, "floats": { "_DecalUVScale": 0 } })", false, true, white,
         once},
        {"the decal's own scale and offset apply on top",
         R"({ "textures": { "_Decal": "grid" }, "floats": { "_DecalUVScale": 3 },
              "scales": { "_Decal": [2, 1] }, "offsets": { "_Decal": [0.5, 0] } })",
         false,
         true,
         white,
         {6, 3, 0.5f, 0}},
        {"decal colour is taken as set",
         R"({ "textures": { "_Decal": "grid" }, "colors": { "_DecalColor": [0, 0, 1, 0.5] } })", false, true,
         Color{0, 0, 1, 0.5f}, once},
        {"a fully clear decal colour draws no decal",
         R"({ "textures": { "_Decal": "grid" }, "colors": { "_DecalColor": [1, 1, 1, 0] } })", false, false,
         white, once},
        {"a decal colour without a decal texture draws nothing",
         R"({ "colors": { "_DecalColor": [1, 1, 1, 1] } })", false, false, white, once},
        {"a null decal texture draws nothing", R"({ "textures": { "_Decal": null } })", false, false, white,
         once},
        {"a fully clear pearl is off", R"({ "colors": { "_PearlescentColor": [0, 1, 1, 0] } })", false, false,
         white, once},
        {"a black pearl still darkens the edges", R"({ "colors": { "_PearlescentColor": "#000000" } })", true,
         false, white, once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Material m = FromJson(c.json);
        const MaterialDrawParams p = MaterialDrawParams::Of(&m);
        EXPECT_EQ(p.pearlescent, c.pearlescent);
        EXPECT_EQ(p.decal != nullptr, c.decal);
        // Rows without a decal fill the colour and UV columns only to complete the struct; those
        // values are not compared.
        if (!c.decal) continue;
        EXPECT_EQ(p.decalColor, c.decalColor);
        EXPECT_EQ(p.decalUvTransform, c.decalUv);
    }
}

TEST_F(MaterialDrawParamsTest, GarageChangesShowOnTheNextDraw) {
    Material body;
    body.color = Color{1, 0, 0, 1};
    EXPECT_FALSE(MaterialDrawParams::Of(&body).pearlescent);
    body.SetColor(Material::kPearlescentColor, Color{0, 1, 1, 0.5f});
    body.SetTexture(Material::kDecal, std::make_shared<Texture>("stripes"));
    body.SetFloat(Material::kDecalUVScale, 2);
    MaterialDrawParams p = MaterialDrawParams::Of(&body);
    EXPECT_TRUE(p.pearlescent);
    // The pearl's alpha is carried through as set and not rounded up to fully on.
    EXPECT_EQ(p.pearlescentColor.w, 0.5f);
    ASSERT_NE(p.decal, nullptr);
    EXPECT_EQ(p.decalUvTransform, glm::vec4(2, 2, 0, 0));

    // Taking the decal off turns it off again.
    body.SetTexture(Material::kDecal, nullptr);
    // Of has to be called again here, as p still holds the values from before the decal was
    // removed. The pearl stays on, since the two effects are switched independently.
    p = MaterialDrawParams::Of(&body);
    EXPECT_EQ(p.decal, nullptr);
    EXPECT_TRUE(p.pearlescent);
}

}  // namespace
}  // namespace cd
