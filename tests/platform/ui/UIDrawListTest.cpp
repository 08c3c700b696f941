/*
 * Checks the flat list of draw commands that UIDrawList builds from the canvases of a world. Each
 * test sets up a small hierarchy, calls Build with a screen size, and reads back the commands,
 * batches and text runs. The order of the commands is the drawing order, so later entries cover
 * earlier ones. Colours, sizes and rectangles are expected in their final form, with group alpha,
 * button tint and canvas scale already applied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "support/TestWorld.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace cd {
namespace {

using test::Ui;

// Returns the new image so that a test can go on to set its sprite or fill.
Image& AddImage(GameObject& object, Color color = Color::white()) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    return image;
}

// Reduces the list to one object name per command, in drawing order, so that a whole order can be
// compared at once.
std::vector<std::string> Drawn(const UIDrawList& list) {
    std::vector<std::string> names;
    for (const auto& command : list.commands()) names.push_back(command.graphic->gameObject().name());
    return names;
}

TEST(UIDrawListTest, CanvasesDrawInModeThenSortingThenHierarchyOrder) {
    test::TestWorld w;
    GameObject& top = Ui::MakeCanvas("Top", 5);
    AddImage(Ui::MakeFill("TopImage", top));
    GameObject& base = Ui::MakeCanvas("Base", 0);
    GameObject& panel = Ui::MakeFill("Panel", base);
    AddImage(panel);
    AddImage(Ui::MakeFill("PanelChild", panel));
    // A canvas inside that overrides sorting is drawn in its own place, above Top.
    GameObject& popup = Ui::MakeFill("Popup", panel);
    // Without the override the popup would be drawn as part of Base, between PanelChild and
    // PanelSibling.
    popup.AddComponent<Canvas>().overrideSorting = true;
    popup.GetComponent<Canvas>()->sortingOrder = 10;
    AddImage(popup);
    AddImage(Ui::MakeFill("PanelSibling", base));
    GameObject& twin = Ui::MakeCanvas("Twin", 0);  // the same order as Base, made after it
    AddImage(Ui::MakeFill("TwinImage", twin));
    // Made after the other canvases but expected first: the render mode counts before the sorting
    // order.
    GameObject& sign = GameObject::Create("Sign");
    sign.AddComponent<RectTransform>().sizeDelta = {200, 100};
    sign.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    AddImage(sign);
    // Inactive by the time the list is built, so it must not appear at all.
    GameObject& hidden = Ui::MakeFill("Hidden", base);
    AddImage(hidden);
    hidden.SetActive(false);

    UIDrawList list;
    list.Build(w.world, {1920, 1080});
    EXPECT_EQ(Drawn(list), (std::vector<std::string>{"Sign", "Panel", "PanelChild", "PanelSibling",
                                                     "TwinImage", "TopImage", "Popup"}));
    // One batch for each canvas: Sign, Base, Twin, Top and Popup. Base's batch holds three
    // commands, the others one each.
    ASSERT_EQ(list.batches().size(), 5u);
    EXPECT_EQ(list.batches().front().mode, RenderMode::WorldSpace);
    EXPECT_EQ(list.batches().back().sortingOrder, 10);
    // Index 1 is Panel, which fills its canvas and so covers the whole screen.
    const auto& first = list.commands()[1];
    EXPECT_EQ(first.rect, (UIRect{0, 0, 1920, 1080}));
    EXPECT_EQ(first.rotation, 0.0f);
}

TEST(UIDrawListTest, GroupsMultiplyTheirAlphaIntoTheGraphicsColour) {
    test::TestWorld w;
    GameObject& canvas = Ui::MakeCanvas("Canvas");
    GameObject& outer = Ui::MakeFill("Outer", canvas);
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Ui::MakeFill("Inner", outer);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    AddImage(inner, {1, 0, 0, 0.8f});
    GameObject& loose = Ui::MakeFill("Loose", outer);
    auto& own = loose.AddComponent<CanvasGroup>();
    own.alpha = 0.9f;
    // Cuts this group off from Outer, so its alpha stays 0.9 and does not become 0.45.
    own.ignoreParentGroups = true;
    AddImage(loose);
    GameObject& off = Ui::MakeFill("Off", outer);
    // A switched-off group counts as absent, which leaves only Outer's 0.5.
    off.AddComponent<CanvasGroup>().SetEnabled(false);
    AddImage(off);
    GameObject& gone = Ui::MakeFill("Gone", outer);
    // Fully transparent graphics are left out of the list, so no command is expected for it.
    gone.AddComponent<CanvasGroup>().alpha = 0.0f;
    AddImage(gone);
    Button& locked = Ui::MakeButton("Locked", canvas, {0, 0}, {100, 100});
    locked.interactable = false;

    UIDrawList list;
    list.Build(w.world, {1920, 1080});
    // Has to be an ASSERT, since the checks below index the commands by this order.
    ASSERT_EQ(Drawn(list), (std::vector<std::string>{"Inner", "Loose", "Off", "Locked"}));
    const auto& commands = list.commands();
    // Outer 0.5 times Inner 0.5 times the image's own 0.8 gives 0.2. Only the alpha is multiplied;
    // red stays 1.
    EXPECT_FLOAT_EQ(commands[0].color.a, 0.2f);
    EXPECT_EQ(commands[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(commands[1].color.a, 0.9f);
    EXPECT_FLOAT_EQ(commands[2].color.a, 0.5f);
    // A button that is not interactable tints its image with its disabled colour.
    EXPECT_FLOAT_EQ(commands[3].color.r, locked.disabledColor.r);
    EXPECT_FLOAT_EQ(commands[3].color.a, locked.disabledColor.a);
}

TEST(UIDrawListTest, ListsLabelsAsStyledRunsAndImagesWithTheirFill) {
    test::TestWorld w;
    GameObject& canvas = Ui::MakeCanvas("Canvas");
    GameObject& title = Ui::MakeBox("Title", canvas, {0, 0}, {400, 100});
    auto& label = title.AddComponent<Text>();
    // Gives two runs: "Coins " with its trailing space, and "500" in bold with its own colour.
    label.text = "Coins <b><color=#FFCC00>500</color></b>";
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = {1, 1, 1, 0.5f};
    GameObject& bar = Ui::MakeBox("Bar", canvas, {0, -200}, {400, 20});
    auto& fuel = AddImage(bar);
    fuel.sprite = {"fuel_bar"};
    fuel.type = ImageType::Filled;
    fuel.fillMethod = FillMethod::Horizontal;
    fuel.SetFillAmount(0.4f);

    UIDrawList list;
    list.Build(w.world, {960, 540});  // half the reference: half-size text
    ASSERT_EQ(list.commands().size(), 2u);
    const auto& text = list.commands()[0];
    EXPECT_EQ(text.kind, UIDrawList::Kind::Text);
    EXPECT_FLOAT_EQ(text.fontSize, 20.0f);
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
    // At half scale the 400 by 100 box becomes 200 by 50. Centred on (480, 270), its corner is at
    // 480 - 100 = 380 and 270 - 25 = 245.
    EXPECT_EQ(text.rect, (UIRect{380, 245, 200, 50}));
    ASSERT_EQ(text.runCount, 2u);
    // Runs of all texts share one list; a command refers to its own by first index and count.
    const auto& plain = list.runs()[text.firstRun];
    const auto& gold = list.runs()[text.firstRun + 1];
    EXPECT_EQ(list.TextOf(plain), "Coins ");
    EXPECT_FALSE(plain.bold);
    EXPECT_EQ(list.TextOf(gold), "500");
    EXPECT_TRUE(gold.bold);
    // The green part CC is 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(gold.color.g, 0.8f);
    EXPECT_FLOAT_EQ(gold.color.a, 0.5f);  // the label's own alpha still fades a coloured part

    const auto& image = list.commands()[1];
    EXPECT_EQ(list.SpriteOf(image), "fuel_bar");
    EXPECT_EQ(image.imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.4f);

    // Built again, it is the same list (its storage reused).
    list.Build(w.world, {960, 540});
    // Still 2 and not 4: Build replaces the old contents instead of adding to them.
    EXPECT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.TextOf(list.runs()[1]), "500");
}

}  // namespace
}  // namespace cd
