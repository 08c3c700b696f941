/*
 * Checks the Animator's state machine: conditions and triggers, exit times, crossfades, blend
 * trees, calls from code, and controllers read from scene files. Most tests give a walker the
 * Locomotion controller, change a parameter, run a counted number of frames and read the current
 * state and Body's x. Since each state holds x at its own value, x shows which state is playing or
 * how two are mixed. Unless a test sets another frame time, a frame lasts 1/60 s, and the frame
 * counts follow from that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClipLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"
#include "support/TestWorld.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace cd {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

// An empty source name makes the transition available from any state. A duration of 0 switches
// within one frame, without a blend.
AnimatorStateTransition To(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                           float duration = 0.0f) {
    AnimatorStateTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

AnimatorState ClipState(const char* name, std::shared_ptr<AnimationClip> clip) {
    AnimatorState state;
    state.name = name;
    state.motion = std::move(clip);
    return state;
}

AnimatorControllerParameter Param(const char* name, Type type, bool defaultBool = false) {
    AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    p.defaultBool = defaultBool;
    return p;
}

ChildMotion Child(std::shared_ptr<AnimationClip> clip, float threshold) {
    ChildMotion child;
    child.motion = std::move(clip);
    child.threshold = threshold;
    return child;
}

AnimatorCondition When(Mode mode, const char* parameter, float threshold = 0.0f) {
    AnimatorCondition c;
    c.mode = mode;
    c.parameter = parameter;
    c.threshold = threshold;
    return c;
}

// Idle (x 0), Run (x 10), Jump (x 20, half a second, once), Crouch (x 30), Fall (x 40).
std::shared_ptr<AnimatorController> Locomotion() {
    auto c = std::make_shared<AnimatorController>();
    // The bool starts true; starting false, it would satisfy the any-state transition to Fall on
    // the first frame.
    c->parameters = {Param("speed", Type::Float), Param("grounded", Type::Bool, true),
                     Param("jump", Type::Trigger), Param("stance", Type::Int)};
    c->states = {ClipState("Idle", test::HoldClip("Idle", "Body", 0, 1, true)),
                 ClipState("Run", test::HoldClip("Run", "Body", 10, 1, true)),
                 ClipState("Jump", test::HoldClip("Jump", "Body", 20, 0.5f, false)),
                 ClipState("Crouch", test::HoldClip("Crouch", "Body", 30, 1, true)),
                 ClipState("Fall", test::HoldClip("Fall", "Body", 40, 1, true))};
    // Has no condition: an exit time of 1.0 alone ends the jump once its half-second clip has
    // played through.
    auto land = To("Jump", "Idle", {});
    land.hasExitTime = true;
    land.exitTime = 1.0f;
    c->transitions = {To("", "Jump", {When(Mode::If, "jump")}),
                      To("", "Fall", {When(Mode::IfNot, "grounded")}),
                      To("Idle", "Run", {When(Mode::Greater, "speed", 0.5f)}),
                      To("Run", "Idle", {When(Mode::Less, "speed", 0.5f)}),
                      To("Idle", "Crouch", {When(Mode::Equals, "stance", 2)}),
                      To("Crouch", "Idle", {When(Mode::NotEqual, "stance", 2)}),
                      To("Fall", "Idle", {When(Mode::If, "grounded")}),
                      land};
    return c;
}

Animator& MakeAnimator(GameObject& root, std::shared_ptr<AnimatorController> controller) {
    Animator& animator = root.AddComponent<Animator>();
    animator.controller = std::move(controller);
    return animator;
}

// One row: what to change after the first frame, how many frames to run, and the state and x
// expected at the end.
struct TransitionCase {
    const char* what;
    std::function<void(Animator&)> change;
    int frames;
    const char* state;
    float bodyX;
    // Run after those frames, followed by one more.
    std::function<void(Animator&)> then = nullptr;
};

// The numeric comparisons are strict, so a speed of exactly 0.5 does not start Run. Staying in
// Fall for 30 frames shows that its any-state transition does not disturb it while the condition
// stays true. The jump row needs one frame to enter, 30 for the half-second clip, and one to
// spare.
TEST(AnimatorTest, ParameterChangesLeadToTheirStates) {
    const std::vector<TransitionCase> cases = {
        {"stays in the default state", [](Animator&) {}, 10, "Idle", 0},
        {"greater", [](Animator& a) { a.SetFloat("speed", 1.0f); }, 1, "Run", 10},
        {"greater needs more than the threshold", [](Animator& a) { a.SetFloat("speed", 0.5f); }, 5, "Idle",
         0},
        {"less takes it back",
         [](Animator& a) {
             a.SetFloat("speed", 1.0f);
             a.SetFloat("speed", 0.2f);
         },
         5, "Idle", 0},
        {"equals on an int", [](Animator& a) { a.SetInteger("stance", 2); }, 1, "Crouch", 30},
        {"not equal leaves",
         [](Animator& a) {
             a.SetInteger("stance", 2);
             a.SetInteger("stance", 1);
         },
         3, "Idle", 0},
        {"false from any state", [](Animator& a) { a.SetBool("grounded", false); }, 1, "Fall", 40},
        {"any state waits for its condition to change", [](Animator& a) { a.SetBool("grounded", false); }, 30,
         "Fall", 40},
        {"true goes back", [](Animator& a) { a.SetBool("grounded", false); }, 2, "Idle", 0,
         [](Animator& a) { a.SetBool("grounded", true); }},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("jump"); }, 1, "Jump", 20},
        {"a reset trigger is not taken",
         [](Animator& a) {
             // Both calls come before the next frame, so no transition ever sees the trigger set.
             a.SetTrigger("jump");
             a.ResetTrigger("jump");
         },
         5, "Idle", 0},
        {"the jump ends at its exit time", [](Animator& a) { a.SetTrigger("jump"); }, 32, "Idle", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld w;
        GameObject& walker = test::MakeWalker();
        Animator& animator = MakeAnimator(walker, Locomotion());
        // Lets the animator settle in Idle first, so every change starts from the same state.
        w.Frames(1);
        c.change(animator);
        w.Frames(c.frames);
        if (c.then) {
            c.then(animator);
            w.Frames(1);
        }
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName(c.state))
            << "in " << animator.GetCurrentAnimatorStateInfo().name;
        EXPECT_FLOAT_EQ(test::BodyX(walker), c.bodyX);
    }
}

TEST(AnimatorTest, ATriggerIsConsumedOnceAndWaitsUntilATransitionUsesIt) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto controller = Locomotion();
    // Only Idle may jump here, so a trigger set while running waits.
    controller->transitions[0].from = "Idle";
    Animator& animator = MakeAnimator(walker, controller);
    animator.SetFloat("speed", 2.0f);
    w.Frames(2);
    animator.SetTrigger("jump");
    w.Frames(10);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
    EXPECT_TRUE(animator.GetBool("jump")) << "still set: nothing used it";
    animator.SetFloat("speed", 0.0f);
    // One frame takes Run back to Idle and the next takes Idle to Jump, using the trigger set
    // earlier.
    w.Frames(2);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Jump"));
    EXPECT_FALSE(animator.GetBool("jump")) << "taken by the transition";
    // The jump needs 30 frames; the rest would reveal a second jump if the trigger had not been
    // cleared.
    w.Frames(40);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle")) << "one jump for one trigger";
}

TEST(AnimatorTest, ACrossfadeBlendsTheLeavingAndEnteringStates) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto controller = Locomotion();
    // Half a second is 30 frames. The frame that starts the fade does not advance it, so 15 more
    // give a weight of 0.5 and x 0.5 * 10.
    controller->transitions[2].duration = 0.5f;  // Idle to Run
    Animator& animator = MakeAnimator(walker, controller);
    w.Frames(1);
    animator.SetFloat("speed", 2.0f);
    w.Frames(1);  // the transition starts: Run at weight 0
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(test::BodyX(walker), 0.0f);
    w.Frames(15);  // a quarter of a second into the half-second fade
    EXPECT_NEAR(animator.transitionProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(test::BodyX(walker), 5.0f, 1e-3f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle")) << "the leaving state is current";
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo().IsName("Run"));
    // Fifteen frames finish the fade and one more allows for rounding.
    w.Frames(16);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
    EXPECT_FLOAT_EQ(test::BodyX(walker), 10.0f);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo().name.empty());
}

// The new fade starts from the mixed pose, x 5, rather than from Idle's 0 or Run's 10. Half-way to
// Jump that gives 0.5 * 5 + 0.5 * 20 = 12.5.
TEST(AnimatorTest, AnInterruptedCrossfadeFadesOutFromThePoseItHadReached) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto controller = Locomotion();
    controller->transitions[2].duration = 0.5f;   // Idle to Run
    controller->transitions[0].duration = 0.5f;   // any state to Jump
    // The clip's length and its last key are changed together, so the key still lies at the clip's
    // end.
    controller->states[2].motion->length = 5.0f;  // a long jump, so it does not end here
    controller->states[2].motion->channels[0].times[1] = 5.0f;
    Animator& animator = MakeAnimator(walker, controller);
    w.Frames(1);
    animator.SetFloat("speed", 2.0f);
    // One frame to start the fade and 15 to bring it to one half.
    w.Frames(16);
    ASSERT_NEAR(test::BodyX(walker), 5.0f, 1e-3f);
    animator.SetTrigger("jump");
    w.Frames(1);
    EXPECT_NEAR(test::BodyX(walker), 5.0f, 1e-3f) << "no jump to either state's pose";
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo().IsName("Jump"));
    w.Frames(15);
    EXPECT_NEAR(test::BodyX(walker), 12.5f, 1e-3f) << "half-way from the reached pose to the jump";
    w.Frames(16);
    EXPECT_FLOAT_EQ(test::BodyX(walker), 20.0f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Jump"));
}

// Run has no channel for the arm. The arm's share of the fade must therefore go to the rotation it
// had before animation, instead of freezing at 90 degrees or snapping back.
TEST(AnimatorTest, NodesTheEnteringClipLeavesAloneFadeBackToTheirRestPose) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    GameObject& arm = GameObject::Create("Arm");
    arm.transform().SetParent(walker.transform().Find("Body"), false);
    // An offset that no channel names, so a stray position write would show up in the last check.
    arm.transform().SetLocalPosition({0, 2, 0});
    auto controller = Locomotion();
    auto wave = test::HoldClip("Wave", "Body", 0, 1, true);
    AnimationChannel lift;
    lift.nodePath = "Body/Arm";
    lift.property = AnimationChannel::Property::Rotation;
    lift.times = {0};
    lift.rotations = {glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))};
    wave->channels.push_back(lift);
    controller->states[0].motion = wave;
    controller->transitions[2].duration = 0.5f;
    Animator& animator = MakeAnimator(walker, controller);
    w.Frames(2);
    EXPECT_NEAR(glm::degrees(glm::angle(arm.transform().localRotation())), 90.0f, 1e-3f);
    animator.SetFloat("speed", 2.0f);
    w.Frames(16);
    EXPECT_NEAR(glm::degrees(glm::angle(arm.transform().localRotation())), 45.0f, 0.5f) << "half-way to rest";
    w.Frames(20);
    EXPECT_NEAR(glm::angle(arm.transform().localRotation()), 0.0f, 1e-3f);
    EXPECT_EQ(arm.transform().localPosition(), glm::vec3(0, 2, 0)) << "not animated, never written";
}

// An exit time below 1 comes round once per loop, at 0.5, 1.5 and so on. A condition that turns
// true at about 0.67 has missed the first chance and must wait for 1.5, not leave at once.
TEST(AnimatorTest, AnExitTimeUnderOneWaitsForTheNextLoopWhenItsConditionComesLate) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto controller = Locomotion();
    auto stop = To("Run", "Idle", {When(Mode::Less, "speed", 0.5f)});
    stop.hasExitTime = true;
    stop.exitTime = 0.5f;
    controller->transitions[3] = stop;
    Animator& animator = MakeAnimator(walker, controller);
    animator.SetFloat("speed", 2.0f);
    w.Frames(1);  // Run from here, one-second loop
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
    w.Frames(40);  // past the half of the first loop
    animator.SetFloat("speed", 0.0f);
    w.Frames(20);  // at 1.0: not yet
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 0.02f);
    // Brings the state to about 1.52, just past the second chance.
    w.Frames(31);  // at 1.5
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

// With clips at 0, 2 and 6, speed 3 lies a quarter of the way from Walk to Run. The weights are
// 0.75 and 0.25, x is 7.5 + 5 = 12.5, and the length is 0.75 * 1 + 0.25 * 0.5 = 0.875 s. Speeds
// outside the range use the end clip alone.
TEST(AnimatorTest, ABlendByAParameterWeighsItsTwoNearestClipsAndKeepsThemInStep) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {Param("speed", Type::Float)};
    AnimatorState move;
    move.name = "Move";
    move.blendParameter = "speed";
    // Listed out of order: the blend sorts by threshold.
    move.blendTree = {Child(test::HoldClip("Run", "Body", 20, 0.5f, true), 6.0f),
                      Child(test::HoldClip("Idle", "Body", 0, 2.0f, true), 0.0f),
                      Child(test::HoldClip("Walk", "Body", 10, 1.0f, true), 2.0f)};
    c->states = {move};
    Animator& animator = MakeAnimator(walker, c);
    struct Case {
        float speed;
        float x;
        // In threshold order, Idle, Walk, Run, not in the order in which the clips were listed.
        std::vector<float> weights;
        float length;
    };
    for (const Case& k : std::vector<Case>{{-1, 0, {1, 0, 0}, 2.0f},
                                           {0, 0, {1, 0, 0}, 2.0f},
                                           {1, 5, {0.5f, 0.5f, 0}, 1.5f},
                                           {3, 12.5f, {0, 0.75f, 0.25f}, 0.875f},
                                           {6, 20, {0, 0, 1}, 0.5f},
                                           {9, 20, {0, 0, 1}, 0.5f}}) {
        SCOPED_TRACE(k.speed);
        animator.SetFloat("speed", k.speed);
        w.Frames(1);
        EXPECT_NEAR(test::BodyX(walker), k.x, 1e-4f);
        const auto& weights = animator.BlendWeights("Move");
        ASSERT_EQ(weights.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(weights[i], k.weights[i], 1e-5f);
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().length, k.length, 1e-5f);
    }
    // One normalized time for the blend: a walk-run mix of 0.875 s loops once in 0.875 s.
    animator.SetFloat("speed", 3.0f);
    const float before = animator.GetCurrentAnimatorStateInfo().normalizedTime;
    // Ten of these frames last exactly one blended loop. Normalized time keeps counting past 1
    // instead of wrapping, so the difference must be 1.0.
    w.world.SetFrameTime(0.875 / 10);
    w.Frames(10);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime - before, 1.0f, 1e-4f);
}

TEST(AnimatorTest, PlayAndCrossFadeFromCode) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto c = Locomotion();
    c->states[1].motion = test::SlideClip("Run", "Body", 0, 10, 1, true);
    c->transitions.clear();  // only code moves it here
    Animator& animator = MakeAnimator(walker, c);
    w.Frames(1);
    // Starts half-way through the clip, and the state is already current before any frame has run.
    animator.Play("Run", 0, 0.5f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
    w.Frames(1);
    const float run = 0.5f + 1.0f / 60.0f;
    EXPECT_NEAR(test::BodyX(walker), 10.0f * run, 1e-4f);
    animator.Play("Run");  // already playing: goes on
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, run, 1e-5f);

    w.world.SetFrameTime(0.1);
    animator.CrossFadeInFixedTime("Crouch", 0.4f);
    // A fade begun from code advances on its first frame, so two frames give 0.2 / 0.4. Run keeps
    // moving meanwhile, which is why the expected x adds 0.2 to its time before weighing it
    // against Crouch's 30.
    w.Frames(2);
    EXPECT_NEAR(animator.transitionProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(test::BodyX(walker), 0.5f * 10.0f * (run + 0.2f) + 0.5f * 30.0f, 1e-3f);
    animator.CrossFadeInFixedTime("Crouch", 0.4f);  // already on its way: nothing changes
    EXPECT_NEAR(animator.transitionProgress(), 0.5f, 1e-4f);
    w.Frames(3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Crouch"));

    // A normalized crossfade lasts that share of the current state: a quarter of a 1 s loop.
    animator.CrossFade("Idle", 0.25f);
    // One frame of 0.1 s in a fade of 0.25 s gives 0.4.
    w.Frames(1);
    EXPECT_NEAR(animator.transitionProgress(), 0.4f, 1e-4f);
    animator.Play("Nowhere");
    EXPECT_TRUE(w.log->Contains("no state named 'Nowhere'"));
    EXPECT_TRUE(animator.IsInTransition()) << "an unknown state changes nothing";
}

// A bad call is logged and leaves the value as it was; an integer is not converted for a float
// parameter. Name and hash reach the same parameter.
TEST(AnimatorTest, UnknownParametersAndWrongTypesAreReportedNotApplied) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    Animator& animator = MakeAnimator(walker, Locomotion());
    animator.SetFloat("sped", 1.0f);
    EXPECT_TRUE(w.log->Contains("Animator.SetFloat on '/Walker': no parameter 'sped'"));
    animator.SetInteger("speed", 3);
    EXPECT_TRUE(w.log->Contains("parameter 'speed' has another type"));
    EXPECT_EQ(animator.GetFloat("speed"), 0.0f);
    EXPECT_EQ(animator.GetFloat(Animator::StringToHash("speed")), 0.0f);
    animator.SetFloat(Animator::StringToHash("speed"), 4.0f);
    EXPECT_EQ(animator.GetFloat("speed"), 4.0f);
}

// One transition to a state that does not exist stops the whole controller, so not even the
// default state is entered. For a controller assigned in code the mistake is logged, whereas a
// scene file with the same mistake throws.
TEST(AnimatorTest, AControllerThatDoesNotHoldTogetherIsRefusedWithItsMistake) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    auto c = Locomotion();
    c->transitions.push_back(To("Idle", "Swim", {When(Mode::If, "jump")}));
    Animator& animator = MakeAnimator(walker, c);
    w.Frames(2);
    EXPECT_TRUE(w.log->Contains("leads to an unknown state"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().name.empty());
}

// Writes down the order of its callbacks. Both pointers have to be set before the first frame,
// since Update uses them without a check.
class UpdateOrderProbe : public MonoBehaviour {
  public:
    std::vector<std::string>* calls = nullptr;
    Animator* animator = nullptr;
    void Update() override {
        calls->push_back("Update");
        animator->SetFloat("speed", 2.0f);
    }
    void OnAnimatorIK(int layer) override {
        // Records x at this moment, which tells whether the pose had already been written when the
        // IK callback ran.
        calls->push_back("IK " + std::to_string(layer) +
                         " x=" + std::to_string(static_cast<int>(test::BodyX(gameObject()))));
    }
    void LateUpdate() override { calls->push_back("LateUpdate"); }
};

// Update raises the speed in this very frame, and the IK callback already sees Run's 10. The
// parameter change and its pose therefore share one frame.
TEST(AnimatorTest, ThePoseOfAFrameFollowsItsUpdateAndPrecedesItsIKAndLateUpdate) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    Animator& animator = MakeAnimator(walker, Locomotion());
    // Asks for the OnAnimatorIK call that the probe records.
    animator.ikPass = true;
    std::vector<std::string> calls;
    auto& probe = walker.AddComponent<UpdateOrderProbe>();
    probe.calls = &calls;
    probe.animator = &animator;
    w.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Update", "IK 0 x=10", "LateUpdate"}));
}

TEST(AnimatorTest, ADestroyedNodeOrMissingPathNeverStopsTheOthers) {
    test::TestWorld w;
    GameObject& walker = test::MakeWalker();
    GameObject& prop = GameObject::Create("Prop");
    prop.transform().SetParent(&walker.transform(), false);
    auto c = Locomotion();
    AnimationChannel spin;
    spin.nodePath = "Prop";
    spin.times = {0};
    spin.vectors = {{0, 5, 0}};
    // A copy of the valid channel that differs only in its path, so the path alone accounts for
    // the one channel reported.
    AnimationChannel ghost = spin;
    ghost.nodePath = "Body/Missing";
    c->states[0].motion->channels.push_back(spin);
    c->states[0].motion->channels.push_back(ghost);
    MakeAnimator(walker, c);
    w.Frames(1);
    EXPECT_TRUE(w.log->Contains("1 clip channels name nodes that are not below it"));
    EXPECT_EQ(prop.transform().localPosition().y, 5.0f);
    Object::Destroy(prop);
    w.Frames(3);
    // Moves Body away so that reading 0 again proves the animator still writes it after the prop
    // has been destroyed.
    walker.transform().Find("Body")->SetLocalPosition({7, 0, 0});
    w.Frames(1);
    EXPECT_FLOAT_EQ(test::BodyX(walker), 0.0f);
}

// Without keeping, the parameter returns to its default 0 and the state to Idle; with keeping,
// both speed 2 and Run survive.
TEST(AnimatorTest, SwitchedOffAndOnItStartsAgainUnlessItKeepsItsState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        test::TestWorld w;
        GameObject& walker = test::MakeWalker();
        Animator& animator = MakeAnimator(walker, Locomotion());
        animator.keepAnimatorStateOnDisable = keep;
        animator.SetFloat("speed", 2.0f);
        w.Frames(3);
        animator.SetEnabled(false);
        walker.transform().Find("Body")->SetLocalPosition({99, 0, 0});
        w.Frames(3);
        EXPECT_FLOAT_EQ(test::BodyX(walker), 99.0f) << "switched off, it writes nothing";
        animator.SetEnabled(true);
        // Parameters and state can be read as soon as the component is enabled, but the pose is
        // written only by the next frame.
        EXPECT_EQ(animator.GetFloat("speed"), keep ? 2.0f : 0.0f);
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName(keep ? "Run" : "Idle"));
        w.Frames(1);
        EXPECT_FLOAT_EQ(test::BodyX(walker), keep ? 10.0f : 0.0f);
    }
}

// With the time scale at 0, thirty frames are still half a second of unscaled time, half of Idle's
// one-second loop. Normal mode stays at 0.
TEST(AnimatorTest, TheGameClockDrivesItAndUnscaledModeIgnoresTheTimeScale) {
    for (auto mode : {AnimatorUpdateMode::Normal, AnimatorUpdateMode::UnscaledTime}) {
        test::TestWorld w;
        GameObject& walker = test::MakeWalker();
        Animator& animator = MakeAnimator(walker, Locomotion());
        animator.updateMode = mode;
        w.world.time().timeScale = 0.0;
        w.Frames(30);
        const float expected = mode == AnimatorUpdateMode::Normal ? 0.0f : 0.5f;
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, expected, 1e-4f);
    }
}

constexpr const char* kScene = R"({
  "objects": [
    { "name": "Walker",
      "children": [ { "name": "Body" } ],
      "components": [ { "type": "Animator", "fields": { "ikPass": false, "controller": {
          "parameters": [ { "name": "speed", "type": "Float", "default": 1.5 }, { "name": "jump", "type": "Trigger" } ],
          "states": [
            { "name": "Move", "blendParameter": "speed",
              "blendTree": [ { "motion": "scene/Idle", "threshold": 0 }, { "motion": "scene/Run", "threshold": 3 } ] },
            { "name": "Jump", "motion": "scene/Jump" } ],
          "transitions": [
            { "to": "Jump", "conditions": [ { "mode": "Trigger", "parameter": "jump" } ], "duration": 0 },
            { "from": "Jump", "to": "Move", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1 } ] } } } ] }
  ]
})";

// The temporary stream is closed before the path is returned, so the caller can read the file at
// once.
std::filesystem::path WriteScene(const char* name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path;
}

TEST(AnimatorTest, AControllerComesFromASceneFile) {
    test::TestWorld w;
    // Motion names are looked up while the scene is built, so the clips have to be in the library
    // first.
    AnimationClipLibrary::Add(test::HoldClip("scene/Idle", "Body", 0, 1, true));
    AnimationClipLibrary::Add(test::HoldClip("scene/Run", "Body", 30, 1, true));
    AnimationClipLibrary::Add(test::HoldClip("scene/Jump", "Body", 100, 1, false));
    SceneFile::Build(WriteScene("citydrive_anim_walker.json", kScene));
    GameObject& walker = *GameObject::Find("Walker");
    Animator& animator = *walker.GetComponent<Animator>();
    w.Frames(1);
    EXPECT_NEAR(test::BodyX(walker), 15.0f, 1e-4f) << "the default speed blends half-way";
    animator.SetTrigger("jump");
    w.Frames(1);
    EXPECT_FLOAT_EQ(test::BodyX(walker), 100.0f);

    std::string broken = kScene;
    // The search finds the any-state transition, the only one leading to Jump, and 12 is the
    // length of the text replaced. The edit is made on a copy, so kScene stays valid for the next
    // case.
    broken.replace(broken.find("\"to\": \"Jump\""), 12, "\"to\": \"Leap\"");
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the message and rethrows, so the outer expectation can
                // still check the type.
                SceneFile::Build(WriteScene("citydrive_anim_broken.json", broken));
            } catch (const SceneFileError& error) {
                EXPECT_NE(std::string(error.what()).find("leads to an unknown state"), std::string::npos)
                    << error.what();
                throw;
            }
        },
        SceneFileError);
    std::string unknownClip = kScene;
    unknownClip.replace(unknownClip.find("scene/Jump"), 10, "scene/Flip");
    EXPECT_THROW(SceneFile::Build(WriteScene("citydrive_anim_clip.json", unknownClip)), SceneFileError);
    // The library is not tied to the world, so these clips would otherwise remain for later tests.
    AnimationClipLibrary::Clear();
}

}  // namespace
}  // namespace cd
