/*
 * Covers materials from the scene file to the renderer: how they are parsed, shared by name,
 * copied for one renderer, changed by property name and set from the console. Tests that need
 * objects pass JSON to Build, which writes a scene file and loads it, then fetch the resulting
 * renderers by object name with RendererOf. The property test works on a Material alone and needs
 * no scene.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/console/Console.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Both lookups are dereferenced unchecked, so the named object must already exist and carry a
// MeshRenderer.
MeshRenderer& RendererOf(const char* name) {
    return *GameObject::Find(name)->GetComponent<MeshRenderer>();
}

class MaterialTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    test::TempFolder folder;

    // Takes the comma-separated contents of the "objects" array, without its brackets. Every call
    // writes to the same file name, and an error thrown while loading passes through to the
    // caller.
    void Build(const std::string& objects) {
        SceneFile::Build(folder.Write("scene.json", "{ \"objects\": [" + objects + "] }"));
    }
};

TEST_F(MaterialTest, SceneFilesShareNamedMaterialsAndKeepInlineOnesOwn) {
    Build(R"(
      { "name": "Body", "components": [ { "type": "MeshRenderer", "fields": { "material":
          { "name": "CarPaint", "colors": { "_Color": [0.8, 0.1, 0.1, 1], "_PearlescentColor": "#00FF00" },
            "floats": { "_DecalUVScale": 25 }, "textures": { "_MainTex": "checker", "_Decal": "grid" },
            "offsets": { "_MainTex": [0, 0.5] }, "keywords": ["_EMISSION"] } } } ] },
      { "name": "Door", "components": [ { "type": "MeshRenderer", "fields": { "material": "CarPaint" } } ] },
      { "name": "Sign", "components": [ { "type": "MeshRenderer", "fields": { "material":
          { "colors": { "_Color": [0, 0, 1, 1] }, "shader": "Unlit" } } } ] })");
    MeshRenderer& body = RendererOf("Body");
    MeshRenderer& door = RendererOf("Door");
    ASSERT_TRUE(body.sharedMaterial);
    // The door gives only the name "CarPaint", yet must hold the same Material object as the body,
    // which is also the one the library finds under that name. Pointer equality proves the
    // sharing; equal colours would not.
    EXPECT_EQ(body.sharedMaterial, door.sharedMaterial);
    EXPECT_EQ(body.sharedMaterial, w.world.Service<MaterialLibrary>().Find("CarPaint"));
    const Material& paint = *body.sharedMaterial;
    EXPECT_EQ(paint.color, (Color{0.8f, 0.1f, 0.1f, 1}));
    // A six-digit hex colour leaves the alpha out, and it is read as 1.
    EXPECT_EQ(paint.GetColor("_PearlescentColor"), (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(paint.GetFloat("_DecalUVScale"), 25.0f);
    // "_MainTex" in the file lands in the mainTexture member, and its offset in mainTextureOffset,
    // while "_Decal" is reached by name through GetTexture.
    ASSERT_TRUE(paint.mainTexture);
    EXPECT_EQ(paint.mainTexture->name(), "checker");
    EXPECT_EQ(paint.GetTexture("_Decal")->name(), "grid");
    EXPECT_EQ(paint.mainTextureOffset, glm::vec2(0, 0.5f));
    EXPECT_TRUE(paint.IsKeywordEnabled("_EMISSION"));

    const Material& sign = *RendererOf("Sign").sharedMaterial;
    EXPECT_EQ(sign.shader, MaterialShader::Unlit);
    EXPECT_TRUE(sign.name.empty());
}

TEST_F(MaterialTest, ABadMaterialRefusesTheFileNamingTheKey) {
    struct Case {
        const char* material;
        const char* says;
    };
    // Each row pairs a faulty material with a piece of the message it must produce: the offending
    // key or value, or the kind of value expected.
    for (const Case& c :
         {Case{R"({ "colours": {} })", "unknown material key \"colours\""},
          Case{R"({ "colors": { "_Color": "red" } })", "\"colors\" \"_Color\""},
          Case{R"({ "floats": { "_Glossiness": true } })", "\"floats\" \"_Glossiness\""},
          Case{R"({ "shader": "Toon" })", "Toon"}, Case{"42", "expected a material name or object"}}) {
        try {
            Build(
                std::string(
                    R"({ "name": "Box", "components": [ { "type": "MeshRenderer", "fields": { "material": )") +
                c.material + " } } ] }");
            // Reached only when Build did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted " << c.material;
        } catch (const SceneFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("material"), std::string::npos) << error.what();
        }
    }
    EXPECT_FALSE(GameObject::Find("Box")) << "nothing of a refused file stays";
}

TEST_F(MaterialTest, ARenderersOwnCopyLeavesTheSharedOneAlone) {
    Build(R"(
      { "name": "A", "components": [ { "type": "MeshRenderer", "fields": { "material": { "name": "Track" } } } ] },
      { "name": "B", "components": [ { "type": "MeshRenderer", "fields": { "material": "Track" } } ] })");
    MeshRenderer& a = RendererOf("A");
    MeshRenderer& b = RendererOf("B");
    // Taken from b before a makes its copy, so the test keeps hold of the shared material whatever
    // happens to a.
    const auto shared = b.sharedMaterial;
    // Calling material() swaps a's sharedMaterial for a private copy, and later calls return that
    // same copy. Code that means to change every sharer must therefore go through sharedMaterial
    // instead.
    Material& own = a.material();
    own.mainTextureOffset = {0, 0.25f};
    EXPECT_NE(a.sharedMaterial, shared);
    EXPECT_EQ(&a.material(), &own) << "the copy is made once";
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f));
    // Writing the shared one shows on every renderer that shares it.
    shared->SetColor("_Color", Color::red());
    EXPECT_EQ(b.sharedMaterial->color, Color::red());
    // Assigning the shared material again drops a's private copy from use, so the red set above
    // now shows on a as well.
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.sharedMaterial->color, Color::red());
}

TEST_F(MaterialTest, NamedPropertiesAndTheEmissionKeyword) {
    Material material;
    EXPECT_EQ(material.emission(), Color::black());
    material.SetColor(Material::kEmissionColor, {1, 0.5f, 0, 1});
    EXPECT_EQ(material.emission(), Color::black()) << "no emission until the keyword is on";
    material.EnableKeyword("_EMISSION");
    // Enabling a keyword twice must store it once, or the single disable below would leave
    // emission on.
    material.EnableKeyword("_EMISSION");
    EXPECT_EQ(material.shaderKeywords().size(), 1u);
    EXPECT_EQ(material.emission(), (Color{1, 0.5f, 0, 1}));
    material.DisableKeyword("_EMISSION");
    EXPECT_EQ(material.emission(), Color::black());

    // Writing "_Color" by name reaches the color member itself, and the alpha of 0.5 is what makes
    // the material count as transparent.
    material.SetVector("_Color", {0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_EQ(material.color, (Color{0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_TRUE(material.transparent());
    material.SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(material.mainTextureOffset, glm::vec2(0.5f, 0));
    // A property that was never set reads as clear black with alpha 0, so HasProperty is the way
    // to tell it from one set to that value.
    EXPECT_FALSE(material.HasProperty("_DecalColor"));
    EXPECT_EQ(material.GetColor("_DecalColor"), (Color{0, 0, 0, 0}));
    material.SetColor("_DecalColor", Color::green());
    EXPECT_TRUE(material.HasProperty("_DecalColor"));
    EXPECT_EQ(Material(material).GetColor("_DecalColor"), Color::green()) << "a copy keeps every property";
}

TEST_F(MaterialTest, TheConsoleSetsAndPrintsMaterials) {
    Build(R"({ "name": "Box", "components": [ { "type": "MeshRenderer" } ] })");
    std::ostringstream out;
    Console console(w.world, out);
    // The whole JSON object travels as one quoted console argument, which is why its inner quotes
    // are escaped.
    ASSERT_TRUE(
        console.RunLine(R"(set /Box MeshRenderer.material "{\"colors\": {\"_Color\": [0, 1, 0, 1]}}")"));
    EXPECT_EQ(RendererOf("Box").sharedMaterial->color, Color::green());
    // A bare word is taken as a material name, and reading the field back prints that name rather
    // than the material's contents.
    ASSERT_TRUE(console.RunLine("set /Box MeshRenderer.material Chrome"));
    ASSERT_TRUE(console.RunLine("get /Box MeshRenderer.material"));
    EXPECT_EQ(*console.lastLine(), "/Box MeshRenderer.material = Chrome");
}

}  // namespace
}  // namespace cd
