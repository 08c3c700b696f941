/*
 * Exercises the ways a World comes by a service: built from the world on first use, made by a
 * default factory, or installed from outside. The small service types below stand for these ways,
 * and their destructors write to a shared list so that the order of ending can be checked.
 * FindService only looks and may give null, while Service creates the service or throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/InstalledService.h"
#include "platform/runtime/World.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Lives at namespace scope because services write to it while their world is being destroyed,
// after the test body has finished.
std::vector<std::string> ended;

// A system made from the world on first use.
struct Counter {
    explicit Counter(World&) {}
    ~Counter() { ended.push_back("Counter"); }
    int count = 0;
};

// An interface the app installs; there is no default.
struct Greeter {
    // Service throws a std::logic_error with exactly this text while nothing is installed.
    static constexpr const char* kMissingService = "no greeter is installed (install a Greeter)";
    // Logged in the base class, so English and French both leave the same "Greeter" entry.
    virtual ~Greeter() { ended.push_back("Greeter"); }
    virtual std::string Hello() const = 0;
};
struct English final : Greeter {
    std::string Hello() const override { return "hello"; }
};
struct French final : Greeter {
    std::string Hello() const override { return "bonjour"; }
};

// An interface with a stand-in the world makes when none is installed; ending, it still finds the
// services made before it.
struct Clerk {
    static std::shared_ptr<Clerk> CreateDefault(World& world) { return std::make_shared<Clerk>(world); }
    explicit Clerk(World& world) : world(world) {}
    // The entry records whether Counter could still be found, which makes the order of destruction
    // visible.
    ~Clerk() { ended.push_back(world.FindService<Counter>() ? "Clerk, Counter still there" : "Clerk alone"); }
    World& world;
};

class WorldServicesTest : public ::testing::Test {
  protected:
    // Drops the entries that the previous test's world left behind when it ended.
    WorldServicesTest() { ended.clear(); }
    test::TestWorld w;
};

TEST_F(WorldServicesTest, MadeOnFirstUseOnceAndFoundOnlyOnceMade) {
    EXPECT_EQ(w.world.FindService<Counter>(), nullptr);
    Counter& counter = w.world.Service<Counter>();
    counter.count = 3;
    EXPECT_EQ(&w.world.Service<Counter>(), &counter);
    EXPECT_EQ(w.world.FindService<Counter>(), &counter);
    Clerk& clerk = w.world.Service<Clerk>();  // made by CreateDefault
    EXPECT_EQ(&clerk.world, &w.world);
    EXPECT_EQ(&w.world.Service<Clerk>(), &clerk);
}

TEST_F(WorldServicesTest, AnInterfaceWithoutADefaultThrowsItsOwnMessageUntilInstalled) {
    try {
        w.world.Service<Greeter>();
        // Reached only if Service returned normally; without it the test would pass with no
        // exception at all.
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), Greeter::kMissingService);
    }
    w.Install<Greeter>(std::make_shared<English>());
    EXPECT_EQ(w.world.Service<Greeter>().Hello(), "hello");
    // Installing over an existing service hands back the one it displaced, which stays usable.
    auto replaced = w.world.InstallService<Greeter>(std::make_shared<French>());
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->Hello(), "hello");
    EXPECT_EQ(w.world.Service<Greeter>().Hello(), "bonjour");
    // Removal returns the service as well, so it can still be called after the world has let go of
    // it.
    EXPECT_EQ(w.world.RemoveService<Greeter>()->Hello(), "bonjour");
    EXPECT_EQ(w.world.FindService<Greeter>(), nullptr);
    EXPECT_THROW(w.world.Service<Greeter>(), std::logic_error);
}

TEST_F(WorldServicesTest, AnInstalledServicePutsBackTheOneBeforeUnlessReplacedMeanwhile) {
    w.Install<Greeter>(std::make_shared<English>());
    {
        InstalledService<Greeter> french(w.world, std::make_shared<French>());
        EXPECT_EQ(w.world.Service<Greeter>().Hello(), "bonjour");
    }
    EXPECT_EQ(w.world.Service<Greeter>().Hello(), "hello");
    {
        InstalledService<Greeter> french(w.world, std::make_shared<French>());
        // Removes the French service while its guard is alive. When the guard ends it finds its
        // service gone and does not bring English back.
        w.Remove<Greeter>();
    }
    EXPECT_EQ(w.world.FindService<Greeter>(), nullptr) << "what was done meanwhile stays";
    {
        InstalledService<Greeter> outer(w.world, std::make_shared<French>());
        // The guard's duty passes to `moved`, which ends first; `outer` then has nothing left to
        // put back.
        InstalledService<Greeter> moved = std::move(outer);
    }
    EXPECT_EQ(w.world.FindService<Greeter>(), nullptr) << "a moved one puts back once";
}

TEST(WorldServices, EndAfterEveryObjectNewestFirst) {
    // A plain TEST has no fixture to clear the list for it.
    ended.clear();
    {
        test::TestWorld w;
        w.world.Service<Counter>();
        w.world.Service<Clerk>();
        w.Install<Greeter>(std::make_shared<English>());
    }
    // Made in the order Counter, Clerk, Greeter and ended in reverse, so Clerk can still reach the
    // Counter that was made before it.
    EXPECT_THAT(ended, ::testing::ElementsAre("Greeter", "Clerk, Counter still there", "Counter"));
}

}  // namespace
}  // namespace cd
