// The monkey's checks, each broken on purpose, and the freezes it must let pass; its history; and
// that a seed repeats its run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/monkey/MonkeyChecks.h"
#include "app/monkey/MonkeyHistory.h"
#include "core/PrefsManager.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/World.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::HasSubstr;

// The expected report reads "ThrowsInUpdate.Update failed: boom", so both this class's name and
// the text thrown here are part of the test.
class ThrowsInUpdate : public MonoBehaviour {
  public:
    void Update() override { throw std::runtime_error("boom"); }
};

// A world with the stand-ins and the checks; `tappable` is what the checks hear about buttons.
struct Rig {
    // The order of the members matters: `checks` is built from the world, the services and
    // `tappable`, so it comes after them and is destroyed before them. Its callback captures
    // `this`, so a Rig must stay where it was made.
    test::TestWorld w;
    SimulatedServices services{w.world};
    bool tappable = false;
    MonkeyChecks checks{w.world, services.ads(), [this] { return tappable; }};
    std::optional<std::string> fault;

    // Runs the checks after every single frame and stops at the first report, so a later frame
    // can't overwrite `fault`. Once a fault is set, further calls do nothing.
    void Frames(int count) {
        for (int i = 0; i < count && !fault; ++i) {
            w.Frames(1);
            fault = checks.AfterFrame();
        }
    }
    // Counts in the world's frame time, not in scaled game time, so it still moves on while the
    // time scale is 0. The cast drops any part of a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / w.world.frameTime())); }
    // Puts up an ad that doesn't close by itself, so it lasts through the long freeze that
    // follows. The ad arrives through a callback, hence the second of frames before it is used.
    void ShowInterstitialThatStaysUp() {
        services.ads().settings().closeByItself = false;
        std::shared_ptr<InterstitialAd> ad;
        services.ads().LoadInterstitial("unit", {}, [&](auto loaded, auto) { ad = loaded; });
        Seconds(1.0);
        ASSERT_TRUE(ad);
        ad->Show();
        Frames(1);
        ASSERT_TRUE(services.ads().OnScreen());
    }
};

struct Case {
    const char* name;
    std::function<void(Rig&)> act;
    const char* fault;  // a part of the report; null: no fault
};

TEST(MonkeyChecks, ReportWhatBreaksAndLetThePhonesOwnPausesPass) {
    const Case cases[] = {
        {"coins below 0", [](Rig&) { PrefsManager::SetCoinsValue(-5); }, "coin balance went below 0: -5"},
        {"coins stored as text",
         [](Rig&) { World::Current().Service<PrefsStore>().SetString("COINSEARNED", "lots"); },
         "no longer stored as a whole number"},
        {"coins at the top of the range", [](Rig&) { PrefsManager::SetCoinsValue(INT_MAX); }, nullptr},
        {"a level set locked again",
         [](Rig& r) {
             // The frame between the two writes lets the checks see level 5 first; without it the
             // fall to 3 would not lie between two checks.
             PrefsManager::SetLevelLocking(5);
             r.Frames(1);
             PrefsManager::SetLevelLocking(3);
         },
         "unlock key UNLOCKED_LEVEL went down from 5 to 3"},
        {"a vehicle taken back",
         [](Rig& r) {
             PrefsManager::SetPlayerState(4, 1);
             r.Frames(1);
             PrefsManager::SetPlayerState(4, 0);
         },
         "unlock key player4 went down from 1 to 0"},
        {"the settings wiped",
         [](Rig& r) {
             // The report expects a fall to 1, not 0: with its key deleted, the desert level
             // counts as 1.
             PrefsManager::SetDesertLevelLocking(4);
             r.Frames(1);
             World::Current().Service<PrefsStore>().DeleteAll();
         },
         "unlock key UNLOCKLEVELDESERT went down from 4 to 1"},
        {"unlocks rising",
         [](Rig& r) {
             PrefsManager::SetSnowLevelLocking(2);
             r.Frames(1);
             PrefsManager::SetSnowLevelLocking(3);
         },
         nullptr},
        {"an exception out of Update", [](Rig&) { GameObject::Create("Bad").AddComponent<ThrowsInUpdate>(); },
         "an exception got out of the game's code: ThrowsInUpdate.Update failed: boom"},
        {"the game's own error report", [](Rig&) { Log::Error("App open ad is not ready yet."); }, nullptr},
        {"frozen with no way out",
         [](Rig& r) {
             // The extra second is only a margin. Frames stops at the first report, which is why
             // the text says 5.0 s and not 6.0 s.
             r.w.world.time().timeScale = 0.0;
             r.Seconds(MonkeyChecks::kLongestFreezeSeconds + 1.0);
         },
         "the time scale has been 0 for 5.0 s"},
        {"frozen briefly",
         [](Rig& r) {
             // Two freezes, each a second short of the limit, with one running frame between them.
             // With the 5 s named in the report above that is 4 s + 4 s, over the limit in total,
             // so this passes only if the running frame restarts the count.
             r.w.world.time().timeScale = 0.0;
             r.Seconds(MonkeyChecks::kLongestFreezeSeconds - 1.0);
             r.w.world.time().timeScale = 1.0;
             r.Frames(1);
             r.w.world.time().timeScale = 0.0;
             r.Seconds(MonkeyChecks::kLongestFreezeSeconds - 1.0);
         },
         nullptr},
        {"frozen on a pause screen with a button",
         [](Rig& r) {
             // Three times the limit, yet no fault: a button to tap is a way out of the freeze.
             r.tappable = true;
             r.w.world.time().timeScale = 0.0;
             r.Seconds(MonkeyChecks::kLongestFreezeSeconds * 3);
         },
         nullptr},
        {"frozen in the background",
         [](Rig& r) {
             r.w.world.SetApplicationPaused(true);
             r.w.world.time().timeScale = 0.0;
             r.Seconds(MonkeyChecks::kLongestFreezeSeconds * 3);
         },
         nullptr},
        {"frozen under a full-screen ad",
         [](Rig& r) {
             r.ShowInterstitialThatStaysUp();
             r.w.world.time().timeScale = 0.0;
             r.Seconds(MonkeyChecks::kLongestFreezeSeconds * 3);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so a fault, a stopped clock or an open ad doesn't carry over to
        // the next.
        Rig rig;
        c.act(rig);
        // Some cases only write a value or add a component, and this frame is what gets them
        // checked. If the case has already faulted, it runs nothing.
        rig.Frames(1);
        if (c.fault) {
            // An ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(rig.fault) << c.name;
            EXPECT_THAT(*rig.fault, HasSubstr(c.fault)) << c.name;
        } else {
            EXPECT_FALSE(rig.fault) << c.name << ": " << rig.fault.value_or("");
        }
    }
}

TEST(MonkeyHistory, KeepsTheLastThirtyOldestFirst) {
    MonkeyHistory history;
    // Of 40 entries the last 30 remain, numbers 11 to 40. The times are frame / 60, so 11 prints
    // as 0.18 and 40 as 0.67.
    for (int i = 1; i <= 40; ++i) history.Add(i, i / 60.0, "action " + std::to_string(i));
    std::ostringstream out;
    history.Print(out);
    const std::string text = out.str();
    EXPECT_EQ(history.size(), MonkeyHistory::kKept);
    EXPECT_EQ(text.find("action 10\n"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this tests that the text begins
    // with entry 11.
    EXPECT_EQ(text.rfind("  frame 11 (0.18 s): action 11\n", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("  frame 40 (0.67 s): action 40\n")) << text;
}

// The executable, as CI runs it, with a fresh data folder.
std::string Monkey(const test::TempFolder& folder, int seed, int& status) {
    const auto out = folder.path / ("seed" + std::to_string(seed) + ".txt");
    // Runs in the same folder share one data directory; --fresh-data is there so that a second run
    // doesn't start from what the first one saved. Error output goes into the same file, so it is
    // compared too.
    const std::string command = "'" + std::string(CITYDRIVE_BINARY) + "' --headless --monkey 20 --seed " +
                                std::to_string(seed) + " --fresh-data --data-dir '" +
                                (folder.path / "data").string() + "' > '" + out.string() + "' 2>&1";
    // std::system returns a wait status, not an exit code, so it has to be unpacked; -1 stands for
    // a shell that did not exit normally.
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return test::TempFolder::Read(out);
}

TEST(MonkeyRun, ASeedRepeatsItsRunAndAnotherSeedPlaysAnother) {
    test::TempFolder folder("citydrive-monkey");
    int first = -1, again = -1, other = -1;
    const std::string run = Monkey(folder, 4, first);
    EXPECT_EQ(first, 0) << run;
    // 20 s at 60 frames a second make the 1200 frames.
    EXPECT_THAT(run, HasSubstr("monkey: seed 4: 1200 frames (20 s): "));
    // Compares the whole output, so anything printed that varies from run to run, such as a
    // wall-clock time, would break this.
    EXPECT_EQ(Monkey(folder, 4, again), run);
    EXPECT_EQ(again, 0);
    EXPECT_NE(Monkey(folder, 5, other), run);
}

}  // namespace
}  // namespace cd
