/*
 * Checks that an operation can be called on a component when only the names of its type and of the
 * operation are known. LiveInstance::Call looks for the single live instance in the world and
 * returns an empty string on success or a message that says what is missing. One test runs a table
 * of failures, the other makes two successful calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/LiveInstance.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TestWorld.h"

namespace {

// Stands in for a screen of a folder above the caller: found only by its registered name.
class LiveInstanceTestScreen : public cd::MonoBehaviour {
  public:
    // The sum tells which operations ran: AddSpins adds 2 and AddSome adds its argument.
    int spins = 0;
    void AddSpins() { spins += 2; }
    void AddSome(int count) { spins += count; }
};

}  // namespace

CD_REFLECT(LiveInstanceTestScreen) {
    type.Op("AddSpins", &LiveInstanceTestScreen::AddSpins).Op("AddSome", &LiveInstanceTestScreen::AddSome);
}

namespace {

// One failing call: how many screens to create, the names to ask for, and the exact message
// expected.
struct MissingCase {
    const char* name;
    int instances;
    const char* type;
    const char* operation;
    const char* error;
};

// The message for two instances lists their paths; both objects are called Screen, so the same
// path appears twice.
const MissingCase kMissingCases[] = {
    {"type unknown", 1, "LiveInstanceNoSuchType", "AddSpins", "unknown type 'LiveInstanceNoSuchType'"},
    {"no instance", 0, "LiveInstanceTestScreen", "AddSpins",
     "needs exactly one live LiveInstanceTestScreen, found 0"},
    {"two instances", 2, "LiveInstanceTestScreen", "AddSpins",
     "needs exactly one live LiveInstanceTestScreen, found 2 (/Screen, /Screen)"},
    {"operation unknown", 1, "LiveInstanceTestScreen", "SpinNow",
     "LiveInstanceTestScreen has no operation 'SpinNow'"},
};

TEST(LiveInstanceTest, SaysWhatIsMissingAndCallsNothing) {
    for (const MissingCase& c : kMissingCases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so that screens from an earlier row are not counted.
        cd::test::TestWorld w;
        for (int i = 0; i < c.instances; ++i)
            cd::GameObject::Create("Screen").AddComponent<LiveInstanceTestScreen>();
        w.Frames(1);
        EXPECT_EQ(cd::LiveInstance::Call(w.world, c.type, c.operation), c.error);
        // A failed call must leave every existing screen unchanged.
        for (auto& screen : w.world.FindObjectsOfType<LiveInstanceTestScreen>()) EXPECT_EQ(screen->spins, 0);
    }
}

TEST(LiveInstanceTest, ReachesTheOneLiveInstanceByItsTypeNameEvenWhenInactive) {
    cd::test::TestWorld w;
    auto& object = cd::GameObject::Create("Wheel");
    auto& screen = object.AddComponent<LiveInstanceTestScreen>();
    w.Frames(1);
    EXPECT_EQ(cd::LiveInstance::Call(w.world, "LiveInstanceTestScreen", "AddSpins"), "");
    object.SetActive(false);
    // Arguments arrive as text, and "5" is turned into the int that AddSome takes. With the 2 from
    // the first call that makes 7, even though the object is inactive by now.
    EXPECT_EQ(cd::LiveInstance::Call(w.world, "LiveInstanceTestScreen", "AddSome", {"5"}), "");
    EXPECT_EQ(screen.spins, 7);
}

}  // namespace
