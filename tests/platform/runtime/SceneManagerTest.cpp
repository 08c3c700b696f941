/*
 * Checks when a requested scene load takes effect and what survives it. The fixture registers
 * scene builders as plain functions, the tests ask SceneManager for a load, step frames through
 * the test world, and then look objects up by path. A static wake-up counter shows whether the
 * objects of a scene ever came alive. Two separate tests cover changing an Event's listeners while
 * it is being raised, and the lifetime of a service owned by a World.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneManager.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class Marker : public MonoBehaviour {
  public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter is static and outlives each test, so it has to start from zero here. The
        // world `w` is a member and therefore already exists when SetUp runs.
        Marker::awakes = 0;
        SceneManager::SetBuildList({"Boot", "Menu", "Broken"});
        SceneManager::RegisterBuilder("Boot", [] { GameObject::Create("BootRoot").AddComponent<Marker>(); });
        SceneManager::RegisterBuilder("Menu", [] { GameObject::Create("MenuRoot").AddComponent<Marker>(); });
        // Creates an object before throwing, so a failed load has something half-built to discard.
        SceneManager::RegisterBuilder("Broken", [] {
            GameObject::Create("Half").AddComponent<Marker>();
            throw std::runtime_error("bad file");
        });
    }
    test::TestWorld w;
};

TEST_F(SceneManagerTest, LoadByNameOrIndexSwitchesAtEndOfFrameAndKeepsMarkedObjects) {
    // The index is a position in the build list, so 0 means "Boot".
    SceneManager::LoadScene(0);
    EXPECT_EQ(w.world.FindByPath("/BootRoot"), nullptr) << "not before the end of the frame";
    w.Frames(1);
    ASSERT_NE(w.world.FindByPath("/BootRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);

    auto& kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    SceneManager::LoadScene("Menu");
    w.Frames(1);
    EXPECT_EQ(w.world.FindByPath("/BootRoot"), nullptr);
    EXPECT_NE(w.world.FindByPath("/MenuRoot"), nullptr);
    // Comparing addresses shows that the very same object came through the load, not a copy of it.
    EXPECT_EQ(w.world.FindByPath("/Kept"), &kept);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto operation = SceneManager::LoadSceneAsync("Menu");
    // Has to be cleared before any frame runs; otherwise the load could activate its scene during
    // the frames below.
    operation->allowSceneActivation = false;
    w.Frames(3);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(w.world.FindByPath("/MenuRoot"), nullptr);
    operation->allowSceneActivation = true;
    w.Frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_NE(w.world.FindByPath("/MenuRoot"), nullptr);
}

TEST_F(SceneManagerTest, AFailedLoadLeavesTheCurrentSceneAndNothingOfTheNewOne) {
    SceneManager::LoadScene("Boot");
    w.Frames(1);
    // The baseline for the later check: the count must still be 1 after the broken load.
    ASSERT_EQ(Marker::awakes, 1);
    auto operation = SceneManager::LoadSceneAsync("Broken");
    w.Frames(3);
    EXPECT_TRUE(operation->isDone());
    EXPECT_NE(operation->error().find("bad file"), std::string::npos);
    EXPECT_NE(w.world.FindByPath("/BootRoot"), nullptr);
    EXPECT_EQ(w.world.FindByPath("/Half"), nullptr);
    EXPECT_EQ(Marker::awakes, 1) << "the half-built object never woke up";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");

    // A name with no builder does not throw at the caller; it ends up in the log and the active
    // scene stays.
    SceneManager::LoadScene("Nowhere");
    w.Frames(1);
    EXPECT_TRUE(w.log->Contains("Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
}

TEST(Event, ListenersAddedOrRemovedWhileRaisingTakeEffectNextTime) {
    Event<int> event;
    int total = 0;
    // Declared before the first listener because that lambda captures it by reference; the real id
    // is only assigned once the second listener is subscribed.
    Event<int>::Id second = 0;
    const auto first = event.Subscribe([&](int v) {
        total += v;
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { total += 100 * w; });
    });
    second = event.Subscribe([&](int v) { total += 10 * v; });
    event.Invoke(1);
    EXPECT_EQ(total, 1) << "the second was removed before its turn";
    event.Unsubscribe(first);
    event.Invoke(1);
    // The first raise added 1 and left one new listener behind. With `first` gone, the second
    // raise runs only that one: 1 + 100 * 1 = 101.
    EXPECT_EQ(total, 101);
}

}  // namespace
}  // namespace cd

namespace cd {
namespace {

struct CountingService {
    explicit CountingService(World& world) : world(world) { ++made; }
    ~CountingService() { ++ended; }
    World& world;
    static inline int made = 0, ended = 0;
};

TEST(WorldService, MadeOnceOnFirstUseAndEndedWithTheWorld) {
    CountingService::made = CountingService::ended = 0;
    {
        test::TestWorld w;
        EXPECT_EQ(w.world.FindService<CountingService>(), nullptr);
        auto& first = w.world.Service<CountingService>();
        EXPECT_EQ(&w.world.Service<CountingService>(), &first);
        EXPECT_EQ(&first.world, &w.world);
        EXPECT_EQ(CountingService::made, 1);
    }
    // Checked outside the inner scope, since the service ends only when the world is destroyed.
    EXPECT_EQ(CountingService::ended, 1);
}

}  // namespace
}  // namespace cd
