/*
 * Checks that a scene load started through SceneLoader runs over later frames behind a loading
 * screen, and that it ends properly whether it succeeds, fails or is refused. SetUp brings up the
 * Menu scene, MakeLoader adds a loader with a hidden screen, and each test then calls LoadLevel
 * and steps the world forward. A loader that is not kept is destroyed along with Menu, so after
 * such a load the fixture's loader and screen pointers must not be used.
 */
#include <gtest/gtest.h>

#include "platform/kits/hud/SceneLoader.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A menu scene to load from and a gameplay scene to load; the loader and its screen are made in
// the menu, or kept across loads like a boot overlay.
class SceneLoaderTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    SceneLoader* loader = nullptr;
    GameObject* screen = nullptr;

    void SetUp() override {
        SceneManager::SetBuildList({"Menu", "GamePlay"});
        SceneManager::RegisterBuilder("Menu", [] { GameObject::Create("MenuRoot"); });
        SceneManager::RegisterBuilder("GamePlay", [] { GameObject::Create("GameRoot"); });
        SceneManager::LoadScene("Menu");
        w.Frames(1);
        ASSERT_EQ(SceneManager::GetActiveScene().name, "Menu");
    }
    // The screen is a child of the overlay, so keeping the overlay across loads keeps the screen
    // too. It starts inactive, so a test that finds it active knows LoadLevel showed it.
    void MakeLoader(bool kept) {
        GameObject& overlay = GameObject::Create("Loading");
        GameObject& screenObject = GameObject::Create("Screen");
        screenObject.transform().SetParent(&overlay.transform());
        screenObject.SetActive(false);
        loader = &overlay.AddComponent<SceneLoader>();
        loader->loadingScreen = Ref<GameObject>(screenObject);
        screen = &screenObject;
        if (kept) Object::DontDestroyOnLoad(overlay);
        w.Frames(1);
    }
};

TEST_F(SceneLoaderTest, ShowsTheScreenWhileTheSceneLoadsOverLaterFramesThenHidesIt) {
    MakeLoader(/*kept=*/true);
    EXPECT_TRUE(SceneLoader::Instance == loader);
    loader->LoadLevel("GamePlay");
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->progress(), 0.0f);

    // One frame leaves the load part done, with progress strictly between 0 and 1 and Menu still
    // active. The second frame completes the switch.
    w.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu") << "not at once";
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_GT(loader->progress(), 0.0f);
    EXPECT_LT(loader->progress(), 1.0f);

    w.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_NE(w.world.FindByPath("/GameRoot"), nullptr);
    EXPECT_EQ(w.world.FindByPath("/MenuRoot"), nullptr);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(loader->progress(), 1.0f);
    EXPECT_TRUE(loader->lastError().empty());
}

TEST_F(SceneLoaderTest, HoldsTheNewSceneUntilTheMinimumShowTimeHasPassed) {
    MakeLoader(/*kept=*/true);
    loader->minimumShowTime = 2.0f;
    loader->LoadLevel("GamePlay");
    // Progress follows the time shown here: 1 s of the 2 s minimum gives about 0.5.
    w.Seconds(1.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_NEAR(loader->progress(), 0.5f, 0.05f);

    // 2.1 s in all, just past the minimum, which leaves a few frames for the switch.
    w.Seconds(1.1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(loader->progress(), 1.0f);
}

TEST_F(SceneLoaderTest, ALoaderInTheSceneItLeavesGoesWithItQuietly) {
    MakeLoader(/*kept=*/false);
    loader->LoadLevel("GamePlay");
    w.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    // The loader is gone by now, so the checks go through Instance and a path lookup instead of
    // the raw pointers.
    EXPECT_FALSE(SceneLoader::Instance);
    EXPECT_EQ(w.world.FindByPath("/Loading"), nullptr);
    for (const auto& line : w.log->Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsLoggedHidesTheScreenAndKeepsTheCurrentScene) {
    MakeLoader(/*kept=*/false);
    loader->LoadLevel("GamePlay_Typo");
    // An unknown name is not refused up front: the screen comes up first and the failure shows in
    // a later frame. Menu stays loaded, so the unkept loader is still valid below.
    EXPECT_TRUE(screen->activeSelf());
    w.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_NE(w.world.FindByPath("/MenuRoot"), nullptr);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(loader->lastError().empty());
    EXPECT_TRUE(w.log->Contains("SceneLoader: scene 'GamePlay_Typo' was not loaded"));

    // Nothing is left stuck: the next load goes through.
    loader->LoadLevel("GamePlay");
    w.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
}

TEST_F(SceneLoaderTest, RefusesAnEmptyNameAndASecondLoadWhileOneIsUnderWay) {
    MakeLoader(/*kept=*/true);
    loader->LoadLevel("");
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(w.log->Contains("LoadLevel needs a scene name"));

    loader->LoadLevel("GamePlay");
    w.Frames(1);
    loader->LoadLevel("Menu");  // a second tap on another button
    EXPECT_TRUE(w.log->Contains("already loading 'GamePlay'"));
    // The refused call leaves the first load running, so GamePlay becomes active and not Menu.
    w.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(loader->isLoading());
}

}  // namespace
}  // namespace cd
