/*
 * Checks that sliders and filled images keep their values within range, and that sliders and
 * toggles run their bindings when a value changes. Some tests set values on bare components. The
 * scene tests load a settings menu from a fixture file, change its controls by code or by touches
 * sent through the event system, and read the outcome from a probe that the file's bindings call.
 * The last test loads a file that must be refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Reflection.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace cd {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures";
constexpr glm::vec2 kScreen{1920, 1080};

TEST(ValueControlsTest, ASliderKeepsItsValueInRangeAndWholeWhenAsked) {
    test::TestWorld w;
    auto& slider = GameObject::Create("Slider").AddComponent<Slider>();
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Each case sets the range before the value, which is limited against it: 12 in 0..10 becomes
    // 10, and NaN, which has no order, becomes the minimum.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f},        {0, 1, false, 1.5f, 1.0f}, {0, 1, false, -0.5f, 0.0f},
        {0, 1, false, std::nanf(""), 0.0f}, {0, 10, true, 2.5f, 2.0f},  // halves to even
        {0, 10, true, 3.5f, 4.0f},          {0, 10, true, 7.4f, 7.0f}, {0, 10, true, 12.0f, 10.0f},
    };
    for (const Case& c : cases) {
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValueWithoutNotify(c.set);
        EXPECT_EQ(slider.value(), c.expected) << "set " << c.set << " in " << c.min << ".." << c.max;
    }
    // A range changed later still reads back within range.
    slider.maxValue = 5;
    // Nothing new was set after the last case left 10, so the 5 comes from the changed maximum
    // alone.
    EXPECT_EQ(slider.value(), 5.0f);
}

TEST(ValueControlsTest, AFilledImageKeepsItsFillAmountWithinZeroToOne) {
    test::TestWorld w;
    auto& image = GameObject::Create("Bar").AddComponent<Image>();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with both ends, so a plain clamp such as std::clamp would let it through;
    // here it must become 0, while infinity is an ordinary overshoot.
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {inf, 1.0f}};
    for (auto [set, expected] : cases) {
        image.SetFillAmount(set);
        EXPECT_EQ(image.fillAmount(), expected) << set;
    }
    // The console and scene files set it through the same clamp.
    const FieldInfo* field = Reflection::FindFor(image)->FindField("fillAmount");
    WorldRefResolver resolver;
    field->parse(&image, "2", resolver);
    EXPECT_EQ(field->print(&image), "1");
}

class SettingsScene : public ::testing::Test {
  protected:
    // Throws on a missing object because the fixture's references below need something to bind to;
    // the message names the path.
    template <class T>
    T& At(const char* path) {
        GameObject* object = w.world.FindByPath(path);
        if (!object) throw std::runtime_error(std::string("UiTest_scene has no ") + path);
        return *object->GetComponent<T>();
    }
    bool Load() {
        SceneFile::Build(kFixtures / "UiTest_scene.json");
        return true;
    }

    test::TestWorld w;
    // Members are initialised in the order they are declared: the world must exist before the
    // scene is built in it, and the scene before the references look up their objects. Load
    // returns a value so that it can take part in this.
    bool loaded = Load();
    test::UiProbe& probe = At<test::UiProbe>("/Probe");
    Slider& volume = At<Slider>("/Menu/Settings/Volume");
};

TEST_F(SettingsScene, AChangedSliderValueRunsItsBindingsPassingTheValueWhereAsked) {
    // Read from the file whatever the order of its fields: 40 in 10..50.
    EXPECT_EQ(volume.value(), 40.0f);
    // (40 - 10) / (50 - 10) = 0.75, and the fill's right edge and the handle are anchored at that
    // fraction.
    EXPECT_FLOAT_EQ(volume.normalizedValue(), 0.75f);
    EXPECT_FLOAT_EQ(At<RectTransform>("/Menu/Settings/Volume/Fill Area/Fill").anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(At<RectTransform>("/Menu/Settings/Volume/Handle Area/Handle").anchorMin.x, 0.75f);

    std::vector<float> heard;
    volume.AddListener([&](float value) { heard.push_back(value); });
    volume.SetValue(20.4f);
    volume.SetValue(19.6f);  // rounds to the same whole number: no change
    volume.SetValueWithoutNotify(30);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"SetLevel 20.000000", "Add 3"}));
    EXPECT_EQ(heard, (std::vector<float>{20.0f}));
    // The silent set to 30 called nothing, yet the fill moved to (30 - 10) / 40 = 0.5.
    EXPECT_FLOAT_EQ(At<RectTransform>("/Menu/Settings/Volume/Fill Area/Fill").anchorMax.x, 0.5f);
}

TEST_F(SettingsScene, ATouchMovesTheSliderAndADragCarriesIt) {
    // The slider spans x 560..1360 on a 1920×1080 screen, at y 740; 10..50 in whole numbers.
    EventSystem& events = w.world.Service<EventSystem>();
    events.PointerDown(0, {760, 740}, kScreen);  // a quarter along: jumps there
    EXPECT_EQ(volume.value(), 20.0f);
    events.PointerMove(0, {1160, 740}, kScreen);
    EXPECT_EQ(volume.value(), 40.0f);
    events.PointerMove(0, {1900, 700}, kScreen);  // beyond the end
    EXPECT_EQ(volume.value(), 50.0f);
    events.PointerUp(0, {1900, 700}, kScreen);
    // Taking hold of the handle 10 pixels off its centre keeps it there.
    volume.SetValueWithoutNotify(40);
    events.PointerDown(0, {1170, 750}, kScreen);
    EXPECT_EQ(volume.value(), 40.0f);
    events.PointerMove(0, {1270, 750}, kScreen);  // 100 pixels: 5 units
    // The grip's 10-pixel offset is kept: the handle's centre goes to 1260, which is 700 / 800 of
    // the way and so 45; the pointer's own 1270 would be 45.5.
    EXPECT_EQ(volume.value(), 45.0f);
    events.PointerUp(0, {1270, 750}, kScreen);
    // The silent set to 40 and the press on the handle leave no entry.
    EXPECT_THAT(probe.calls,
                ::testing::ElementsAre("SetLevel 20.000000", "Add 3", "SetLevel 40.000000", "Add 3",
                                       "SetLevel 50.000000", "Add 3", "SetLevel 45.000000", "Add 3"));
}

TEST_F(SettingsScene, ATappedToggleFlipsAndShowsItsCheckMark) {
    auto& music = At<Toggle>("/Menu/Settings/Music");
    const Image& check = At<Image>("/Menu/Settings/Music/Check");
    EXPECT_FALSE(music.isOn());
    EXPECT_EQ(check.shownAlpha(), 0.0f);
    // The toggle sits 100 units above the centre.
    w.world.Service<EventSystem>().PointerDown(0, {960, 440}, kScreen);
    w.world.Service<EventSystem>().PointerUp(0, {960, 440}, kScreen);
    EXPECT_TRUE(music.isOn());
    EXPECT_EQ(check.shownAlpha(), 1.0f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"SetSound on"}));
}

TEST(ValueControlsTest, ASliderBindingWithoutArgumentMustTakeTheValue) {
    test::TestWorld w;
    try {
        SceneFile::Build(kFixtures / "UiTest_bad_slider_binding.json");
        FAIL() << "the file loaded";
    } catch (const SceneFileError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Add(int) takes 1 argument(s), the binding gives 0"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("must take one float"));
    }
    // A refused file leaves no such object behind in the world.
    EXPECT_FALSE(w.world.FindByPath("/Volume"));
}

}  // namespace
}  // namespace cd
