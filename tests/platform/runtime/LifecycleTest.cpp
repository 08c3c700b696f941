/*
 * Checks when a behaviour's callbacks run and what happens to objects as they are switched off, on
 * or destroyed. Recorder components write each callback into one shared list, and the tests
 * compare it with the expected order after stepping whole frames. Other tests cover handles to
 * destroyed objects, errors thrown in Update, and the searches for objects and components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Shared by every Recorder, so the order between objects is visible too; SetUp empties it before
// each test.
std::vector<std::string> calls;

class Recorder : public MonoBehaviour {
  public:
    // The default shows up in callbacks that run inside AddComponent, before AddRecorder can set
    // the real label.
    std::string label = "R";
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// On an active object Awake and OnEnable are recorded as "R" during AddComponent; on an inactive
// one they come later and carry the given label.
Recorder& AddRecorder(GameObject& object, const std::string& label) {
    auto& recorder = object.AddComponent<Recorder>();
    recorder.label = label;
    return recorder;
}

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    test::TestWorld w;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    auto& object = GameObject::Create("A");
    // AddComponent on an active object wakes the component at once (the label is set after).
    AddRecorder(object, "A");
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    calls.clear();
    w.Frames(2);
    // Start appears once, ahead of the first Update, and the second frame has only Update and
    // LateUpdate.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivatedAndDisabledComponentStillAwakes) {
    auto& object = GameObject::Create("A");
    object.SetActive(false);
    auto& recorder = AddRecorder(object, "A");
    w.Frames(1);
    EXPECT_TRUE(calls.empty());

    // The component is disabled before its object is activated, so Awake runs alone; OnEnable and
    // Start wait until the component is enabled.
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake"}));
    w.Frames(1);
    EXPECT_EQ(calls.size(), 1u) << "a disabled component neither starts nor updates";

    recorder.SetEnabled(true);
    w.Frames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform());
    AddRecorder(parent, "P");
    AddRecorder(child, "C");
    // Uses up Start for both recorders, so that if it ran again after reactivation it would stand
    // out in the last list.
    w.Frames(1);
    calls.clear();

    parent.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    // The child's own flag is untouched; it is inactive only through its parent, and so it comes
    // back when the parent does.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    calls.clear();
    w.Frames(1);
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    w.Frames(1);
    // Parent comes before child in each phase, and all Updates finish before the first LateUpdate.
    // Neither Awake nor Start runs a second time.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.OnEnable", "C.OnEnable", "P.Update", "C.Update",
                                               "P.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyActsAtEndOfFrameAndHandlesReadEmpty) {
    auto& object = GameObject::Create("A");
    auto& recorder = AddRecorder(object, "A");
    Ref<Recorder> handle(recorder);
    Ref<GameObject> objectHandle(object);
    w.Frames(1);
    calls.clear();

    // Only marks the object: it still gets Update and LateUpdate in the coming frame, then
    // OnDisable and OnDestroy at its end.
    Object::Destroy(object);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_TRUE(calls.empty());
    w.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(handle.get(), nullptr);
    // Three ways to look at a dead handle: a test gives false, get() gives null, and the arrow
    // operator throws.
    EXPECT_THROW((void)handle->label, MissingReferenceError);
    EXPECT_FALSE(w.world.FindObjectOfType<Recorder>());
}

TEST_F(LifecycleTest, DestroyWhileIteratingSkipsTheRestSafely) {
    struct Killer : MonoBehaviour {
        Ref<GameObject> victim;
        void Update() override {
            // The handle is tested first because it reads empty in the later frames, once the
            // object is gone; dereferencing it then would throw.
            if (victim) Object::Destroy(*victim);
        }
    };
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    Ref<GameObject> victim(b);
    a.AddComponent<Killer>().victim = victim;
    AddRecorder(b, "B");
    // Three frames let the killer run again after its victim is gone; OnDestroy must still have
    // been called just once.
    w.Frames(3);
    EXPECT_FALSE(victim);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.OnDestroy"), 1);
}

TEST_F(LifecycleTest, MissingReferenceNamesTypeAndField) {
    // Built from a field name alone, so it has no target, but it can still say which field was
    // empty.
    Ref<Transform> target("target");
    try {
        target->position();
        FAIL() << "expected a MissingReferenceError";
    } catch (const MissingReferenceError& error) {
        EXPECT_EQ(error.typeName(), "Transform");
        EXPECT_EQ(error.field(), "target");
    }
    // Assigning a target keeps the field's name for later errors.
    auto& object = GameObject::Create("T");
    // The right-hand Ref has no field name, and assigning it must not wipe the one that target
    // already has.
    target = Ref<Transform>(object.transform());
    Object::Destroy(object);
    w.Frames(1);
    try {
        target->position();
        FAIL();
    } catch (const MissingReferenceError& error) {
        EXPECT_EQ(error.field(), "target");
    }
}

TEST_F(LifecycleTest, AnExceptionInOneUpdateDoesNotStopTheOthers) {
    struct Thrower : MonoBehaviour {
        // Left without a target, so each Update of this behaviour throws.
        Ref<Transform> missing{"missing"};
        void Update() override { missing->position(); }
    };
    GameObject::Create("Bad").AddComponent<Thrower>();
    // Created after the failing object, so its Update shows that the frame goes on past the error.
    AddRecorder(GameObject::Create("Good"), "G");
    w.Frames(1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "G.Update"), calls.end());
    EXPECT_TRUE(w.log->Contains("Update failed"));
    EXPECT_TRUE(w.log->Contains("missing"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesOnlyActiveObjectsAndFindsSubclasses) {
    struct Base : MonoBehaviour {};
    // Searches for Base must find this too, since a lookup by type also matches derived classes.
    struct Derived : Base {};
    auto& object = GameObject::Create("A");
    object.AddComponent<Derived>();
    EXPECT_TRUE(w.world.FindObjectOfType<Base>());
    EXPECT_TRUE(w.world.FindObjectOfType<Derived>());
    object.SetActive(false);
    EXPECT_FALSE(w.world.FindObjectOfType<Base>());
    object.SetActive(true);
    EXPECT_EQ(w.world.FindObjectsOfType<Base>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentLookupsInChildrenAndParents) {
    auto& root = GameObject::Create("Root");
    auto& mid = GameObject::Create("Mid");
    auto& leaf = GameObject::Create("Leaf");
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    AddRecorder(leaf, "L");
    AddRecorder(root, "R");
    // The search starts at the object itself, so the root finds its own recorder before the
    // leaf's. Mid has none, so it finds "L" below and "R" above.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>()->label, "R");
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>()->label, "L");
    EXPECT_EQ(mid.GetComponentInParent<Recorder>()->label, "R");
    leaf.SetActive(false);
    EXPECT_FALSE(mid.GetComponentInChildren<Recorder>());
    // Passing true also searches inactive children, so the switched-off leaf is found again.
    EXPECT_TRUE(mid.GetComponentInChildren<Recorder>(true));
    EXPECT_EQ(w.world.FindByPath("/Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(leaf.Path(), "/Root/Mid/Leaf");
}

}  // namespace
}  // namespace cd
