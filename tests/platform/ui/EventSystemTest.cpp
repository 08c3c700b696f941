/*
 * Drives the EventSystem with simulated fingers and focus moves, and checks which control reacts.
 * Pointer events carry a finger id and a screen position, and go to the topmost graphic there that
 * catches touches; sorting order, sibling order and canvas groups decide which one that is. Focus
 * moves and Submit work on the currently selected object instead. Scene structs build the controls
 * in code and log each button's clicks by object name, so that a test can compare the whole
 * sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "support/TestWorld.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace cd {
namespace {

using test::Ui;

constexpr glm::vec2 kScreen{1920, 1080};  // one canvas unit a pixel

// Presses and releases at one point with no frame in between, which is enough for a click. It
// works on the current world, so a TestWorld must be alive.
void Tap(glm::vec2 at, int pointer = 0) {
    World::Current().Service<EventSystem>().PointerDown(pointer, at, kScreen);
    World::Current().Service<EventSystem>().PointerUp(pointer, at, kScreen);
}

// Canvas "Front" (sorting order 1) is made first, "Back" (order 0) after it, so only the sorting
// order puts Front on top. Front holds a popup inside a dialog with a canvas group, and two
// overlapping buttons; Back is a full-screen button.
struct TapScene {
    // Members are initialised in the order they are declared: the world must exist before any
    // object is made, and each parent before its children.
    test::TestWorld w;
    std::vector<std::string> clicks;
    GameObject& front = Ui::MakeCanvas("Front", 1);
    GameObject& dialog = Ui::MakeFill("Dialog", front);
    CanvasGroup& group = dialog.AddComponent<CanvasGroup>();
    Button& popup = Listen(Ui::MakeButton("Popup", dialog, {0, 0}, {400, 300}));
    Button& under = Listen(Ui::MakeButton("Under", front, {600, 0}, {200, 200}));
    Button& over = Listen(Ui::MakeButton("Over", front, {650, 0}, {200, 200}));
    GameObject& back = Ui::MakeCanvas("Back", 0);
    Button& backdrop = Listen(Ui::MakeButton("Backdrop", back, {0, 0}, {1920, 1080}));

    // Returns the same button so that it can wrap the creation inside a member initialiser. The
    // lambda keeps `this`, so the scene must stay where it was built.
    Button& Listen(Button& button) {
        button.AddListener([this, &button] { clicks.push_back(button.gameObject().name()); });
        return button;
    }
};

TEST(EventSystemTest, ATapGoesToTheTopmostGraphicThatCatchesTouches) {
    // Canvas positions count from the screen centre. Under spans x 500 to 700 and Over 550 to 750,
    // so 625 lies in both. The point (100, 100) is outside every control on Front.
    const glm::vec2 centre{960, 540}, overlap{960 + 625, 540}, empty{100, 100};
    struct Case {
        const char* what;
        // Applied to the finished scene just before the tap.
        std::function<void(TapScene&)> change;
        glm::vec2 at;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"the higher sorting order is on top", [](TapScene&) {}, centre, {"Popup"}},
        {"among siblings the later one is on top", [](TapScene&) {}, overlap, {"Over"}},
        {"where the top canvas has nothing, the one below gets it", [](TapScene&) {}, empty, {"Backdrop"}},
        {"a group that does not block lets the tap through",
         [](TapScene& s) { s.group.blocksRaycasts = false; },
         centre,
         {"Backdrop"}},
        {"a switched-off group has no effect",
         [](TapScene& s) {
             // This flag alone would let the tap through to Backdrop, as in the case before;
             // switching the group off has to cancel it.
             s.group.blocksRaycasts = false;
             s.group.SetEnabled(false);
         },
         centre,
         {"Popup"}},
        {"a button that is not interactable takes the tap and does nothing",
         [](TapScene& s) { s.popup.interactable = false; },
         centre,
         {}},
        {"nor does one in a group that is not interactable",
         [](TapScene& s) { s.group.interactable = false; },
         centre,
         {}},
        {"unless an inner group ignores the groups above it",
         [](TapScene& s) {
             s.group.interactable = false;
             // The inner group sits on the button itself and cuts it off from the dialog's group,
             // so the block set above no longer reaches it.
             s.popup.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
         },
         centre,
         {"Popup"}},
        {"a graphic that is no raycast target lets the tap through",
         [](TapScene& s) { s.popup.GetComponent<Image>()->raycastTarget = false; },
         centre,
         {"Backdrop"}},
        {"an inactive button is not there",
         [](TapScene& s) { s.popup.gameObject().SetActive(false); },
         centre,
         {"Backdrop"}},
        {"a switched-off canvas is not there",
         [](TapScene& s) { s.front.GetComponent<Canvas>()->SetEnabled(false); },
         centre,
         {"Backdrop"}},
        {"a lower sorting order goes below",
         [](TapScene& s) { s.front.GetComponent<Canvas>()->sortingOrder = -1; },
         centre,
         {"Backdrop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one case's change cannot leak into the next.
        TapScene scene;
        c.change(scene);
        Tap(c.at);
        EXPECT_EQ(scene.clicks, c.clicks);
    }
}

TEST(EventSystemTest, AClickNeedsTheReleaseOverThePressedObjectAndEachFingerIsItsOwn) {
    test::TestWorld w;
    GameObject& canvas = Ui::MakeCanvas("Canvas");
    // One probe receives the calls of both controls, so the order between the two fingers shows up
    // in a single list.
    auto& probe = GameObject::Create("Probe").AddComponent<test::UiProbe>();
    GameObject& pedal = Ui::MakeBox("Gas", canvas, {700, -300}, {200, 200});
    pedal.AddComponent<Image>();
    auto& trigger = pedal.AddComponent<EventTrigger>();
    trigger.pointerDown = {{Ref<Component>(probe), "UiProbe", "GasDown", std::nullopt}};
    trigger.pointerUp = {{Ref<Component>(probe), "UiProbe", "GasUp", std::nullopt}};
    Button& horn = Ui::MakeButton("Horn", canvas, {0, 0}, {200, 200});
    horn.onClick = {{Ref<Component>(probe), "UiProbe", "Ping", std::nullopt}};
    // The label on the button catches the touch; the button above it takes it.
    Ui::MakeFill("Label", horn.gameObject()).AddComponent<Text>().text = "Horn";
    EventSystem& events = w.world.Service<EventSystem>();
    // Screen y grows downwards while canvas y grows upwards, so the pedal at canvas (700, -300) is
    // touched at 960 + 700 and 540 + 300.
    const glm::vec2 gas{960 + 700, 540 + 300}, middle{960, 540}, away{100, 100};

    events.PointerDown(0, gas, kScreen);  // one finger holds the pedal
    events.PointerDown(1, middle, kScreen);
    EXPECT_EQ(horn.currentSelectionState(), SelectionState::Pressed);
    events.PointerMove(1, away, kScreen);  // the other slides off the horn: no click
    // Sliding off ends the pressed look, but the horn keeps the focus it got when it was pressed.
    EXPECT_EQ(horn.currentSelectionState(), SelectionState::Selected);
    // Released away from the horn, so no "Ping" comes from this press; the single one expected
    // below is from the second press.
    events.PointerUp(1, away, kScreen);
    events.PointerDown(1, middle, kScreen);
    events.PointerUp(1, middle, kScreen);
    // The pedal's release goes to it wherever the finger lifts.
    events.PointerUp(0, away, kScreen);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"GasDown", "Ping", "GasUp"}));
    // Judged by where each finger was last seen, even after its release: finger 0 over empty
    // screen, finger 1 over the horn.
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    EXPECT_TRUE(events.IsPointerOverGameObject(1));
}

// Buttons in a grid, with one that is not interactable between the top two.
struct GridScene {
    test::TestWorld w;
    std::vector<std::string> clicks;
    GameObject& canvas = Ui::MakeCanvas("Canvas");
    Button& topLeft = Listen(Ui::MakeButton("TopLeft", canvas, {-300, 100}, {100, 50}));
    Button& off = Listen(Ui::MakeButton("Off", canvas, {0, 100}, {100, 50}));
    Button& topRight = Listen(Ui::MakeButton("TopRight", canvas, {300, 100}, {100, 50}));
    Button& bottomLeft = Listen(Ui::MakeButton("BottomLeft", canvas, {-300, -100}, {100, 50}));
    Button& bottomRight = Listen(Ui::MakeButton("BottomRight", canvas, {300, -100}, {100, 50}));
    EventSystem& events = w.world.Service<EventSystem>();

    // Set in the constructor body, once all the buttons exist.
    GridScene() { off.interactable = false; }
    Button& Listen(Button& button) {
        button.AddListener([this, &button] { clicks.push_back(button.gameObject().name()); });
        return button;
    }
    std::string Focused() {
        // Nothing may be selected, so the result is tested before its name is read.
        auto selected = events.currentSelectedGameObject();
        return selected ? selected->name() : "none";
    }
};

TEST(EventSystemTest, TheFocusMovesToTheNearestInteractableControlAndSubmitTapsIt) {
    GridScene s;
    struct Step {
        MoveDirection move;
        const char* focused;
    };
    // The steps build on each other: each one starts from the focus the step before left.
    // Directions go by position on screen, while Next and Previous run through the controls in
    // sequence and wrap round at both ends.
    const Step steps[] = {
        {MoveDirection::Right, "TopLeft"},   // nothing focused: the first control
        {MoveDirection::Right, "TopRight"},  // past the one that is not interactable
        {MoveDirection::Right, "TopRight"},  // nothing further
        {MoveDirection::Down, "BottomRight"}, {MoveDirection::Left, "BottomLeft"},
        {MoveDirection::Up, "TopLeft"},       {MoveDirection::Previous, "BottomRight"},  // round the end
        {MoveDirection::Next, "TopLeft"},     {MoveDirection::Next, "TopRight"},
    };
    for (const Step& step : steps) {
        s.events.Navigate(step.move);
        EXPECT_EQ(s.Focused(), step.focused) << "after move " << static_cast<int>(step.move);
    }
    EXPECT_EQ(s.topRight.currentSelectionState(), SelectionState::Selected);
    s.events.Submit();
    // Submit acts on the focused button just as a tap would, so its listener runs.
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"TopRight"}));

    // A focused control that goes away loses the focus; the next move starts over.
    s.topRight.gameObject().SetActive(false);
    // No frame has to pass: the focus is already gone when it is next asked for.
    EXPECT_EQ(s.Focused(), "none");
    s.events.Submit();
    // With nothing focused, Submit does nothing and the count stays at 1.
    EXPECT_EQ(s.clicks.size(), 1u);
    s.events.Navigate(MoveDirection::Down);
    // The direction does not matter for the first move; even Down lands on the first control.
    EXPECT_EQ(s.Focused(), "TopLeft");
    // A tap elsewhere takes the focus away; a tap on a control gives it the focus.
    Tap({10, 10});
    EXPECT_EQ(s.Focused(), "none");
    // Canvas (300, -100) is screen (1260, 640), the centre of BottomRight.
    Tap({960 + 300, 540 + 100});
    EXPECT_EQ(s.Focused(), "BottomRight");
}

TEST(EventSystemTest, AFocusedSliderTakesTheMovesAlongItsAxis) {
    GridScene s;
    GameObject& bar = Ui::MakeBox("Volume", s.canvas, {-300, -300}, {400, 40});
    bar.AddComponent<Image>();
    auto& slider = bar.AddComponent<Slider>();
    slider.SetValue(0.5f);
    // The slider has to hold the focus for the moves below to reach it.
    slider.Select();
    s.events.Navigate(MoveDirection::Right);
    // One move along the axis changes the value by 0.1, from 0.5 to 0.6; the two moves back then
    // give 0.4.
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    s.events.Navigate(MoveDirection::Left);
    s.events.Navigate(MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    s.events.Navigate(MoveDirection::Up);  // across its axis: the focus moves on
    // BottomLeft lies straight above the bar: the same x of -300, with y at -100 against -300.
    EXPECT_EQ(s.Focused(), "BottomLeft");
}

}  // namespace
}  // namespace cd
