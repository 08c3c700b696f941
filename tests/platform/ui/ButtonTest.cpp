/*
 * Covers what happens when a Button is pressed: its onClick bindings run first, in order, then the
 * listeners added in code. Bindings name a component, an operation and an optional text argument,
 * and are resolved through reflection. Most cases use buttons from a fixture scene, which the test
 * fixture loads and waits one frame for. The target component records its calls in a shared list,
 * which the tests compare with the expected sequence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Instantiate.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

std::vector<std::string> calls;

class ButtonTestCounter : public MonoBehaviour {
  public:
    // Kept per instance, unlike the shared `calls`, so a test can tell which of two counters was
    // reached.
    int pings = 0;
    void Add(int amount) { calls.push_back("Add " + std::to_string(amount)); }
    void Ping() {
        ++pings;
        calls.push_back("Ping");
    }
    void Say(std::string text) { calls.push_back("Say " + text); }
    void Throw() { throw std::runtime_error("boom"); }
};

// Bindings find these operations by name, and the parameter types decide how the text argument is
// converted: Add wants an integer, Say takes the text itself.
CD_REFLECT(ButtonTestCounter) {
    type.Op("Add", &ButtonTestCounter::Add)
        .Op("Ping", &ButtonTestCounter::Ping)
        .Op("Say", &ButtonTestCounter::Say)
        .Op("Throw", &ButtonTestCounter::Throw);
}

class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        calls.clear();
        // The resolver must be set before LoadScene, or the scene name could not be found among
        // the fixture files.
        SceneManager::SetSourceResolver(
            SceneFile::Resolver({std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures"}));
        SceneManager::LoadScene("ButtonTest_scene");
        // Loads take effect at the end of a frame, so the scene's objects do not exist before
        // this.
        w.Frames(1);
        // gtest's fatal assertions cannot be used in a constructor, so a failed load throws. Going
        // on would make ButtonAt dereference null.
        if (!w.world.FindByPath("/HUD/Canvas/Play"))
            throw std::runtime_error("ButtonTest_scene did not load");
    }
    // The path must lead to an object that carries a Button; neither lookup is checked.
    Button& ButtonAt(const char* path) { return *w.world.FindByPath(path)->GetComponent<Button>(); }

    test::TestWorld w;
};

TEST_F(ButtonTest, PressRunsTheBindingsInOrderWithTheirArgumentsThenTheListeners) {
    Button& play = ButtonAt("/HUD/Canvas/Play");
    play.AddListener([] { calls.push_back("listener"); });
    // As the console's `press` does: through the registered operation.
    Reflection::FindOperation(play, "Press")->Call(&play, {});
    // The arguments 5 and "hi there" come from the scene file, and the listener runs last although
    // it was added before the press.
    EXPECT_EQ(calls, (std::vector<std::string>{"Add 5", "Ping", "Say hi there", "listener"}));

    const Text& label = *w.world.FindByPath("/HUD/Canvas/Play/Label")->GetComponent<Text>();
    EXPECT_EQ(label.text, "Play");
    EXPECT_EQ(label.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(label.fontSize, 32);
}

TEST_F(ButtonTest, OnlyAnInteractableEnabledActiveButtonPresses) {
    Button& play = ButtonAt("/HUD/Canvas/Play");
    GameObject& canvas = *w.world.FindByPath("/HUD/Canvas");
    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: the condition that blocks the press
    };
    const Case cases[] = {
        {"not interactable", [&](bool on) { play.interactable = !on; }},
        {"disabled", [&](bool on) { play.SetEnabled(!on); }},
        {"inside an inactive parent", [&](bool on) { canvas.SetActive(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.set(true);
        play.Press();
        EXPECT_TRUE(calls.empty());
        c.set(false);
        play.Press();
        // Once unblocked, the three bindings from the scene run again: Add, Ping and Say. This
        // also shows that the blocked press left nothing pending.
        EXPECT_EQ(calls.size(), 3u);
    }
}

TEST_F(ButtonTest, AFailingBindingOrListenerIsLoggedAndTheOthersStillRun) {
    GameObject& object = GameObject::Create("Panel");
    auto& live = object.AddComponent<ButtonTestCounter>();
    GameObject& doomed = GameObject::Create("Doomed");
    const Ref<Component> gone(doomed.AddComponent<ButtonTestCounter>());
    Object::Destroy(doomed);
    // The frame lets the destruction take place, so `gone` no longer leads to a component when the
    // button is pressed.
    w.Frames(1);

    auto& button = object.AddComponent<Button>();
    // The log counts the items from 0. The only one that can succeed comes last, so its "Ping"
    // proves that four different failures did not stop the run.
    button.onClick = {
        {gone, "ButtonTestCounter", "Ping", std::nullopt},
        {Ref<Component>(live), "ButtonTestCounter", "Nope", std::nullopt},
        {Ref<Component>(live), "ButtonTestCounter", "Throw", std::nullopt},
        {Ref<Component>(live), "ButtonTestCounter", "Add", std::string("seven")},
        {Ref<Component>(live), "ButtonTestCounter", "Ping", std::nullopt},
    };
    button.AddListener([] { throw std::runtime_error("listener broke"); });
    button.AddListener([] { calls.push_back("listener"); });
    button.Press();

    // "Add" is missing because "seven" fails to convert before the method is entered.
    EXPECT_EQ(calls, (std::vector<std::string>{"Ping", "listener"}));
    EXPECT_TRUE(
        w.log->Contains("Button '/Panel' onClick item 0 (ButtonTestCounter.Ping): its target is gone"));
    EXPECT_TRUE(w.log->Contains("item 1 (ButtonTestCounter.Nope): ButtonTestCounter has no such operation"));
    EXPECT_TRUE(w.log->Contains("item 2 (ButtonTestCounter.Throw) failed: boom"));
    // Arguments are counted from 1 in the message, while items are counted from 0.
    EXPECT_TRUE(w.log->Contains("item 3 (ButtonTestCounter.Add) failed: argument 1: expected an integer"));
    EXPECT_TRUE(w.log->Contains("Button listener failed: listener broke"));
}

TEST_F(ButtonTest, ACopiedButtonCallsIntoItsOwnCopy) {
    GameObject& dialog = *w.world.FindByPath("/Dialog");
    GameObject& copy = Instantiate(dialog);
    // The button sits on the dialog's first child and is bound to the counter on the dialog
    // itself, so the copied binding has to point at the copied root.
    copy.transform().GetChild(0).gameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(copy.GetComponent<ButtonTestCounter>()->pings, 1);
    EXPECT_EQ(dialog.GetComponent<ButtonTestCounter>()->pings, 0);
}

}  // namespace
}  // namespace cd
