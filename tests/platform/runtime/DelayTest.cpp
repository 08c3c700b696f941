/*
 * Checks the timed waits a behaviour can use: started routines, Invoke calls and Delay tasks. A
 * table runs one-second waits under different time scales and interruptions, and single tests
 * cover frame order, failing flows, scene changes, object lifetime and repeating calls. Each test
 * makes its own TestWorld, starts a wait, and then moves time on by hand with Seconds or Frames,
 * so nothing completes unless the test steps the world. Completions show up as counters or as an
 * ordered list of strings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneManager.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// One behaviour that can wait in each of the three ways; `fired` counts completions.
class Waiter : public MonoBehaviour {
  public:
    int fired = 0;
    void Fire() { ++fired; }

    // Measured in scaled game time, so a time scale of 0 holds this wait for good and 0.5 doubles
    // its real length.
    Routine GameWait(float seconds) {
        co_await WaitForSeconds(seconds);
        ++fired;
    }
    // Counts real seconds, which is why the table expects it to finish even at time scale 0.
    Routine RealWait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        ++fired;
    }
    // The callers drop the returned Task, and the flow still runs to its end. It takes
    // milliseconds, where the two routines take seconds.
    Task<> AsyncWait(int milliseconds) {
        co_await Delay(milliseconds);
        ++fired;
    }
};

// Picks the mechanism that StartWait uses; RealtimeRoutine differs from Routine only in the clock
// it waits on.
enum class Kind { Routine, RealtimeRoutine, Invoke, Delay };

struct Case {
    const char* name;
    Kind kind;
    float timeScale;
    // A null function means the wait is left alone; the test checks for that before calling it.
    std::function<void(GameObject&)> meanwhile;  // done to the waiter's object right after starting
    bool expectFired;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Every branch asks for the same one second, 1.0f or 1000 ms, so the table can use one pair of
// time checks for all kinds.
void StartWait(Waiter& waiter, Kind kind) {
    switch (kind) {
        case Kind::Routine:
            waiter.StartCoroutine(waiter.GameWait(1.0f));
            break;
        case Kind::RealtimeRoutine:
            waiter.StartCoroutine(waiter.RealWait(1.0f));
            break;
        case Kind::Invoke:
            waiter.Invoke(&Waiter::Fire, 1.0f);
            break;
        case Kind::Delay:
            waiter.AsyncWait(1000);
            break;
    }
}

// Each Case becomes a test of its own, named by the lambda at the end of the instantiation.
class DelayTable : public ::testing::TestWithParam<Case> {};

TEST_P(DelayTable, WaitsOneSecondUnderConditions) {
    test::TestWorld w;
    const Case& c = GetParam();
    auto& object = GameObject::Create("W");
    auto& waiter = object.AddComponent<Waiter>();
    auto keep = waiter.shared_from_this();  // read `fired` even after a destroy
    // The scale is set before the wait starts, so the whole wait runs under it.
    Time::SetTimeScale(c.timeScale);
    StartWait(waiter, c.kind);
    if (c.meanwhile) c.meanwhile(object);
    // The two steps bracket the due time: at 0.9 s nothing may have fired, and at 1.1 s in total a
    // wait that survived must have fired exactly once.
    w.Seconds(0.9);
    EXPECT_EQ(waiter.fired, 0) << "nothing falls due early";
    w.Seconds(0.2);
    EXPECT_EQ(waiter.fired, c.expectFired ? 1 : 0);
}

const auto deactivate = [](GameObject& o) { o.SetActive(false); };
// Switches off only the component while its object stays active; the table shows that a routine
// survives this but not the deactivation of the object.
const auto disable = [](GameObject& o) { o.GetComponent<Waiter>()->SetEnabled(false); };

// The rows show three rules. Scale 0 stops game-time waits (Routine, Invoke) but not real-time
// ones. Deactivating the object ends a routine, while Invoke and Delay go on. Destroying the
// object cancels both Routine and Invoke.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DelayTable,
    ::testing::Values(Case{"RoutineAtScale1", Kind::Routine, 1.0f, nullptr, true},
                      Case{"RoutineStopsAtScale0", Kind::Routine, 0.0f, nullptr, false},
                      Case{"RealtimeRoutineRunsAtScale0", Kind::RealtimeRoutine, 0.0f, nullptr, true},
                      Case{"InvokeAtScale1", Kind::Invoke, 1.0f, nullptr, true},
                      Case{"InvokeStopsAtScale0", Kind::Invoke, 0.0f, nullptr, false},
                      Case{"DelayRunsAtScale0", Kind::Delay, 0.0f, nullptr, true},
                      Case{"RoutineStopsWhenObjectDeactivated", Kind::Routine, 1.0f, deactivate, false},
                      Case{"RoutineGoesOnWhenComponentDisabled", Kind::Routine, 1.0f, disable, true},
                      Case{"InvokeGoesOnWhenObjectDeactivated", Kind::Invoke, 1.0f, deactivate, true},
                      Case{"DelayGoesOnWhenObjectDeactivated", Kind::Delay, 1.0f, deactivate, true},
                      Case{"RoutineCancelledByDestroy", Kind::Routine, 1.0f,
                           [](GameObject& o) { Object::Destroy(o); }, false},
                      Case{"InvokeCancelledByDestroy", Kind::Invoke, 1.0f,
                           [](GameObject& o) { Object::Destroy(o); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs a game-time wait and a real-time delay of the same nominal length side by side, with one
// counter for both.
TEST(Delay, HalfScaleTakesTwiceTheRealTimeForGameWaits) {
    test::TestWorld w;
    auto& waiter = GameObject::Create("W").AddComponent<Waiter>();
    Time::SetTimeScale(0.5f);
    waiter.StartCoroutine(waiter.GameWait(1.0f));
    waiter.AsyncWait(1000);
    // After 1.05 real seconds only 0.525 game seconds have passed, so the routine is still
    // waiting. One more second makes 2.05 real and 1.025 game seconds, which completes it.
    w.Seconds(1.05);
    EXPECT_EQ(waiter.fired, 1) << "the delay only";
    w.Seconds(1.0);
    EXPECT_EQ(waiter.fired, 2);
}

// Pins the order of steps within a frame by having Update and both routines write to one list.
TEST(Delay, NextFrameResumesAfterTheNextUpdateAndNestedRoutinesRunInOrder) {
    test::TestWorld w;
    std::vector<std::string> order;
    struct Stepper : MonoBehaviour {
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("Update" + std::to_string(Time::frameCount())); }
        Routine Inner() {
            order->push_back("inner");
            co_await NextFrame();
            order->push_back("inner-after" + std::to_string(Time::frameCount()));
        }
        Routine Outer() {
            order->push_back("outer");
            // Awaiting a routine runs it as a nested one: "inner" is written in the same go as
            // "outer", and the outer routine continues in the same frame in which the inner one
            // ends.
            co_await Inner();
            order->push_back("outer-after" + std::to_string(Time::frameCount()));
        }
    };
    auto& stepper = GameObject::Create("S").AddComponent<Stepper>();
    // The pointer must be set before the first frame, because Update dereferences it without a
    // check.
    stepper.order = &order;
    w.Frames(1);
    // StartCoroutine runs the body up to its first wait, so "outer" and "inner" come before
    // Update2. NextFrame then resumes after frame 2's Update, giving "inner-after2" and
    // "outer-after2" ahead of Update3.
    stepper.StartCoroutine(stepper.Outer());
    w.Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"Update1", "outer", "inner", "Update2", "inner-after2",
                                               "outer-after2", "Update3"}));
}

TEST(Delay, FailedFlowIsLoggedOnceWithItsNameAndEarlierStepsStay) {
    test::TestWorld w;
    struct Flow : MonoBehaviour {
        int steps = 0;
        // Never given a target, so using it throws; the string is the field name carried by the
        // error.
        Ref<Transform> missing{"missing"};
        Task<> Run() {
            ++steps;
            co_await Delay(100);
            ++steps;
            // The throw ends the flow here, after the second increment, so steps stays at 2 and
            // the third is never reached.
            missing->position();
            ++steps;
        }
    };
    auto& flow = GameObject::Create("F").AddComponent<Flow>();
    // Nobody awaits this task, so the error can only surface in the log, where the loop below
    // counts the lines that name the flow.
    flow.Run();
    w.Seconds(0.5);
    EXPECT_EQ(flow.steps, 2);
    int failures = 0;
    for (const auto& line : w.log->Lines())
        if (line.text.find("Flow::Run") != std::string::npos) ++failures;
    EXPECT_EQ(failures, 1);
}

TEST(Delay, FlowOutlivesItsSceneAndFindsWhatIsGoneEmpty) {
    test::TestWorld w;
    struct Flow : MonoBehaviour {
        Ref<GameObject> other{"other"};
        // Starts as true so that the later check for false proves the flow really read the handle.
        bool otherAliveAfter = true;
        bool ran = false;
        Task<> Run() {
            co_await Delay(500);
            ran = true;
            otherAliveAfter = static_cast<bool>(other);
        }
    };
    SceneManager::RegisterBuilder("First", [] {
        auto& holder = GameObject::Create("Holder");
        holder.AddComponent<Flow>().other = Ref<GameObject>(GameObject::Create("Other"));
    });
    SceneManager::RegisterBuilder("Second", [] { GameObject::Create("Else"); });
    SceneManager::LoadScene("First");
    w.Frames(1);
    Ref<Flow> flow = w.world.FindObjectOfType<Flow>();
    ASSERT_TRUE(flow);
    // Holds the component by a shared pointer, so its fields can still be read after the scene has
    // been replaced.
    std::shared_ptr<Flow> kept = flow.lock();
    kept->Run();
    // The frame after this call completes the scene change, well before the 500 ms delay ends, so
    // the flow is still waiting when its scene goes away.
    SceneManager::LoadScene("Second");
    w.Frames(1);
    EXPECT_FALSE(flow) << "the scene's objects are gone";
    w.Seconds(1.0);
    EXPECT_TRUE(kept->ran) << "the flow went on";
    EXPECT_FALSE(kept->otherAliveAfter);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

// Tells two things apart: a Ref reads empty once its object is destroyed, while the memory stays
// until the last owner lets go.
TEST(Delay, AFlowKeepsItsOwnObjectInMemoryUntilItEnds) {
    test::TestWorld w;
    auto& object = GameObject::Create("F");
    auto& waiter = object.AddComponent<Waiter>();
    // A weak pointer watches the memory without keeping it alive; a shared one here would make the
    // last check fail.
    std::weak_ptr<Object> memory = waiter.weak_from_this();
    Ref<Waiter> handle(waiter);
    waiter.AsyncWait(1000);
    Object::Destroy(object);
    w.Frames(2);
    EXPECT_FALSE(handle) << "destroyed reads empty";
    EXPECT_FALSE(memory.expired()) << "but the waiting flow holds its memory";
    w.Seconds(1.0);
    EXPECT_TRUE(memory.expired()) << "released when the flow ended";
}

TEST(Delay, InvokeRepeatingAndCancel) {
    test::TestWorld w;
    auto& waiter = GameObject::Create("W").AddComponent<Waiter>();
    // First call after 0.5 s, then one every 0.5 s: calls fall at 0.5, 1.0 and 1.5, so 1.6 s gives
    // three.
    waiter.InvokeRepeating(&Waiter::Fire, 0.5f, 0.5f);
    EXPECT_TRUE(waiter.IsInvoking(&Waiter::Fire));
    w.Seconds(1.6);
    EXPECT_EQ(waiter.fired, 3);
    waiter.CancelInvoke(&Waiter::Fire);
    // Without an argument it asks about any pending call, so this also shows that nothing else is
    // left scheduled.
    EXPECT_FALSE(waiter.IsInvoking());
    w.Seconds(1.0);
    EXPECT_EQ(waiter.fired, 3);
}

}  // namespace
}  // namespace cd
