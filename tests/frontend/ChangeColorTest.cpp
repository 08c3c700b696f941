/*
 * Tests car paint from the stored text of a colour up to the materials on the car. The record
 * tests cover the encoding and the fallback for unreadable rows. The paint tests run the garage
 * scene, where pickers supply colours, ChangeColor writes them to materials and preference rows,
 * and Start reads those rows back. Rows must therefore be written before Start, and a dragged
 * colour needs one frame to reach the material.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/ChangeColor.h"
#include "frontend/ColorRecord.h"
#include "frontend/GarageScene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"

namespace frontend_test {
namespace {

using cd::Color;
using cd::Material;

// Compares channel by channel, so a failure names the channel that differs, and allows for float
// rounding.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

ChangeColor& Paint(GarageScene& s) {
    return *s.Object("/Paint").GetComponent<ChangeColor>();
}
CUIColorPicker& Picker(GarageScene& s, const char* name) {
    return *s.Object(std::string("/Paint/") + name).GetComponent<CUIColorPicker>();
}
// This is the first body material, whichever one the car is wearing; after another material is
// chosen it no longer stands for what is on show.
Material& Body(GarageScene& s) {
    return *Paint(s).bodyMaterials[0];
}

TEST(ColorRecord, IsBase64OfAFloatArrayCodeAndFourLittleEndianFloats) {
    // One code byte plus four floats of 4 bytes make 17 bytes, which Base64 writes as 24
    // characters ending in a single padding sign.
    EXPECT_EQ(ColorRecord::Encode({1, 0, 0, 1}), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(ColorRecord::Encode({0.25f, 0.5f, 0.75f, 1}), "AAAAgD4AAAA/AABAPwAAgD8=");
    const auto back = ColorRecord::Decode("AAAAgD4AAAA/AABAPwAAgD8=");
    ASSERT_TRUE(back);
    ExpectColor(*back, {0.25f, 0.5f, 0.75f, 1});
}

// Saves from an older build or damaged rows: the clear colour and a line naming the key.
TEST(ColorRecord, ADamagedOrOlderRecordReadsAsTheClearColour) {
    struct Case {
        const char* stored;
        const char* why;
    };
    const Case cases[] = {
        {"", "not Base64 text"},
        {"red", "not Base64 text"},
        {"AAAAgD8AAAAAAAAAAAAAgD8", "not Base64 text"},   // padding cut off
        {"AAAAgD8=AAAAAAAAAAAAgD8=", "not Base64 text"},  // data after padding
        {"AAAAgD4AAAA/AABAPw==", "not 17 bytes long"},    // three floats: no alpha
        {"AQAAgD8AAAAAAAAAAAAAgD8=", "not an array of floats"},
        {"AAAAwH8AAAAAAAAAAAAAgD8=", "a component that is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new world for each case gives it its own store and log, so a line logged for an
        // earlier case cannot satisfy this one.
        cd::test::TestWorld w;
        cd::World::Current().Service<cd::PrefsStore>().SetString("CarColor", c.stored);
        ExpectColor(ColorRecord::Read("CarColor"), Color::clear());
        EXPECT_TRUE(w.log->Contains(std::string("Stored colour \"CarColor\" is unreadable (") + c.why));
    }
    cd::test::TestWorld w;
    cd::World::Current().Service<cd::PrefsStore>().SetInt("CarColor", 3);  // a row of another type
    ExpectColor(ColorRecord::Read("CarColor"), Color::clear());
    EXPECT_TRUE(w.log->Contains("Stored colour \"CarColor\" is unreadable"));
    w.log->Take();
    ExpectColor(ColorRecord::Read("DecalColor"), Color::clear());
    EXPECT_FALSE(w.log->Contains("DecalColor")) << "a missing key is no fault";
}

// Saved in one visit, the rows are all the next start has.
TEST(ChangeColor, TheSavedPaintIsBackOnTheNextVisit) {
    // These outlive the inner block, whose end destroys the first garage with its store; the
    // values are copied by hand into the second garage's store.
    std::string carColor, decalColor;
    int decalId = -1;
    {
        GarageScene s;
        s.Start();
        ExpectColor(Body(s).color, Color::clear());  // nothing saved yet
        Picker(s, "CarPicker").SetColor({0.1f, 0.2f, 0.3f, 1});
        Picker(s, "DecalPicker").SetColor({0.9f, 0.8f, 0.7f, 1});
        Paint(s).SaveColor();
        Paint(s).SaveDecalColor();
        // The decal number comes from the object's name, so "3" picks entry 3. The choice is
        // stored at once, without a separate save call as the two colours need.
        Paint(s).SetDecal(cd::GameObject::Create("3"));
        EXPECT_EQ(Body(s).GetTexture(Material::kDecal), Paint(s).decalTextures[3]);
        carColor = cd::World::Current().Service<cd::PrefsStore>().GetString("CarColor");
        decalColor = cd::World::Current().Service<cd::PrefsStore>().GetString("DecalColor");
        decalId = cd::World::Current().Service<cd::PrefsStore>().GetInt("DecalID", -1);
    }
    EXPECT_EQ(decalId, 3);
    GarageScene s;
    cd::World::Current().Service<cd::PrefsStore>().SetString("CarColor", carColor);
    cd::World::Current().Service<cd::PrefsStore>().SetString("DecalColor", decalColor);
    cd::World::Current().Service<cd::PrefsStore>().SetInt("DecalID", decalId);
    s.Start();
    ExpectColor(Body(s).color, {0.1f, 0.2f, 0.3f, 1});
    ExpectColor(Body(s).GetColor(Material::kDecalColor), {0.9f, 0.8f, 0.7f, 1});
    // Comparing with the library's texture instead of the list also pins which texture entry 3 of
    // the scene's decals is.
    EXPECT_EQ(Body(s).GetTexture(Material::kDecal),
              cd::World::Current().Service<cd::TextureLibrary>().Get("grid"));
    // The pickers must be restored along with the material, since they are the source of the
    // colour for the next drag or save.
    ExpectColor(Picker(s, "CarPicker").value, {0.1f, 0.2f, 0.3f, 1});
    ExpectColor(Picker(s, "DecalPicker").value, {0.9f, 0.8f, 0.7f, 1});
}

TEST(ChangeColor, AStoredDecalOutsideTheListPutsTheFirstOne) {
    // 5 is one past the last index and -1 is one before the first, so both edges of the range 0 to
    // 4 are covered. Each falls back to entry 0 and logs the rejected number.
    for (int stored : {5, -1}) {
        SCOPED_TRACE(stored);
        GarageScene s;
        cd::World::Current().Service<cd::PrefsStore>().SetInt("DecalID", stored);
        s.Start();
        EXPECT_EQ(Body(s).GetTexture(Material::kDecal), Paint(s).decalTextures[0]);
        EXPECT_TRUE(
            s.w.log->Contains("Paint: there is no decal " + std::to_string(stored) + " (decals are 0 to 4)"));
    }
}

TEST(ChangeColor, DraggingAPickerPaintsTheCurrentMaterial) {
    GarageScene s;
    s.Start();
    auto& paint = Paint(s);
    auto& body = Picker(s, "CarPicker");
    body.SetColor({0.2f, 0.4f, 0.6f, 1});
    // The hue is kept apart from the picked colour. Body paint ignores it, while the pearl mode
    // below uses it and turns {1, 0.5, 0} into {0, 0.5, 1}.
    body.SetHueColor({1, 0.5f, 0, 1});
    Picker(s, "DecalPicker").SetColor({0, 1, 0, 1});

    paint.isDragging = true;
    s.w.Frames(1);
    ExpectColor(Body(s).color, {0.2f, 0.4f, 0.6f, 1});
    // Until the pearl mode is chosen, painting the body sets the pearl to the same colour.
    ExpectColor(Body(s).GetColor(Material::kPearlescentColor), {0.2f, 0.4f, 0.6f, 1});
    paint.IsPearl();
    s.w.Frames(1);
    ExpectColor(Body(s).GetColor(Material::kPearlescentColor), {0, 0.5f, 1, 1});
    // From here the drag reads the decal picker instead of the car picker, which is why the result
    // is green.
    paint.IsDecalColor();
    s.w.Frames(1);
    ExpectColor(Body(s).GetColor(Material::kDecalColor), {0, 1, 0, 1});
    paint.isDragging = false;
    // White is left in the picker on purpose: the frame below must not apply it, but the material
    // chosen further down picks it up.
    body.SetColor({1, 1, 1, 1});
    s.w.Frames(1);
    ExpectColor(Body(s).color, {0.2f, 0.4f, 0.6f, 1});  // only while dragging

    // Body material 1 for every paintable mesh, painted from the pickers and the slider.
    s.Object("/Paint/Materials/1").GetComponent<cd::Button>()->Press();
    EXPECT_EQ(paint.currentMaterialID, 1);
    const auto& chrome = paint.bodyMaterials[1];
    // The mesh must share the very material in the list, not a copy, or later painting of the list
    // entry would not show on the car.
    EXPECT_EQ(s.Object("/Cars/Car0/Body").GetComponent<cd::MeshRenderer>()->sharedMaterial, chrome);
    ExpectColor(chrome->color, {1, 1, 1, 1});
    ExpectColor(chrome->GetColor(Material::kPearlescentColor), {0, 0.5f, 1, 1});
    EXPECT_FLOAT_EQ(chrome->GetFloat(Material::kDecalUVScale), 2.0f);
    paint.IsWood();
    EXPECT_EQ(chrome->GetTexture(Material::kDecal), paint.decalTextures[4]);
    // The wood finish uses the last decal and sets its own scale, replacing the 2 that was there
    // before.
    EXPECT_FLOAT_EQ(chrome->GetFloat(Material::kDecalUVScale), 25.0f);
}

TEST(ChangeColor, AButtonNameThatIsNotANumberCountsAsZero) {
    struct Case {
        const char* name;
        int index;
    };
    // The whole name has to be a number, so "3a" gives 0 and not 3. The range is not checked here:
    // 12 comes back unchanged although the garage scene's decals end at 4.
    for (const Case& c :
         {Case{"0", 0}, Case{"3", 3}, Case{"12", 12}, Case{"Wood", 0}, Case{"3a", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.name);
        cd::test::TestWorld w;
        EXPECT_EQ(ChangeColor::IndexOf(cd::GameObject::Create(c.name)), c.index);
    }
}

}  // namespace
}  // namespace frontend_test
