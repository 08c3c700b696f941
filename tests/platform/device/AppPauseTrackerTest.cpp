/*
 * Feeds window events to a pause tracker and checks the world's paused flag and the callbacks a
 * component receives. Lost focus and minimising are separate reasons to pause: the app resumes
 * only when neither holds, and listeners hear changes of the combined state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/AppPauseTracker.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class PauseListener : public MonoBehaviour {
  public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST(AppPauseTrackerTest, FocusAndMinimisingPauseTheAppOnceEach) {
    test::TestWorld w;
    auto& listener = GameObject::Create("Listener").AddComponent<PauseListener>();
    AppPauseTracker tracker;
    tracker.FocusLost();
    EXPECT_TRUE(w.world.applicationPaused());
    // Already paused by the focus loss, so this adds a reason but no second callback.
    tracker.Minimised();
    tracker.FocusGained();  // still minimised
    EXPECT_TRUE(tracker.paused());
    tracker.Restored();
    EXPECT_FALSE(w.world.applicationPaused());
    EXPECT_EQ(listener.calls, (std::vector<bool>{true, false})) << "one pause and one resume, no repeats";
}

TEST(AppPauseTrackerTest, AnAutomatedRunPausesOnlyWhenMinimised) {
    test::TestWorld w;
    // With false, losing focus is no reason to pause; minimising still is.
    AppPauseTracker tracker(false);
    tracker.FocusLost();
    EXPECT_FALSE(w.world.applicationPaused());
    tracker.Minimised();
    EXPECT_TRUE(w.world.applicationPaused());
    tracker.Restored();
    EXPECT_FALSE(w.world.applicationPaused());
}

}  // namespace
}  // namespace cd
