/*
 * Checks that one rate-us manager survives scene changes and that its popup opens only while no
 * rating is stored. A test builds a manager with MakeManager, runs frames so that its lifecycle
 * code takes effect, then looks at the static instance, the object paths, the time scale and the
 * volume. Calling Rated() before or between these steps switches to the case of a player who has
 * rated.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "services/ReviewHandling.h"
#include "services/rateUsManager.h"
#include "support/TestWorld.h"

namespace {

class RatePromptTest : public ::testing::Test {
  protected:
    // The listener volume is static and the popup leaves it at 0, so it is restored for later
    // tests. TearDown runs before w is destroyed, so the world still exists here.
    void TearDown() override {
        cd::AudioListener::volume = 1.0f;
        cd::Time::SetTimeScale(1.0f);
    }
    void Rated() { w.prefs->SetInt(ReviewHandling::RateUsStatus, 5); }

    // A rate-us manager with its hidden popup, as the menu scene holds it.
    rateUsManager& MakeManager(const char* name) {
        auto& popup = cd::GameObject::Create(std::string(name) + "Popup");
        popup.SetActive(false);
        auto& manager = cd::GameObject::Create(name).AddComponent<rateUsManager>();
        manager.rateUsObject = popup;
        return manager;
    }

    cd::test::TestWorld w;
};

TEST_F(RatePromptTest, TheFirstManagerStaysAcrossScenesAndLaterOnesGo) {
    rateUsManager& first = MakeManager("RateUs");
    w.Frames(1);
    EXPECT_EQ(rateUsManager::instance.get(), &first);

    // The new scene builds no manager itself, so finding the same object at /RateUs after the load
    // means that it was carried over.
    cd::SceneManager::RegisterBuilder("rateUsManagerTest_menu", [] { cd::GameObject::Create("Menu"); });
    cd::SceneManager::LoadScene("rateUsManagerTest_menu");
    w.Frames(2);
    EXPECT_EQ(w.world.FindByPath("/RateUs"), &first.gameObject());

    MakeManager("RateUsAgain");
    w.Frames(1);
    EXPECT_EQ(w.world.FindByPath("/RateUsAgain"), nullptr);
    EXPECT_EQ(rateUsManager::instance.get(), &first);
}

TEST_F(RatePromptTest, ThePopupSlowsAndSilencesTheGameUntilThePlayerHasRated) {
    cd::AudioRecorder& heard = *w.world.Service<cd::AudioSystem>().recorder();
    rateUsManager& manager = MakeManager("RateUs");
    w.Frames(1);
    manager.activeRateUs();
    EXPECT_TRUE(manager.rateUsObject->activeSelf());
    EXPECT_FLOAT_EQ(cd::Time::timeScale(), 0.3f);
    EXPECT_EQ(cd::AudioListener::volume, 0.0f);
    // The recorder is read only after a frame, once the new volume has been passed on to it.
    w.Frames(1);
    EXPECT_EQ(heard.masterVolume(), 0.0f) << "nothing is heard";

    // Undoes the popup's effects by hand; otherwise 0.3 and 0 left from the first call would look
    // like effects of the second.
    manager.rateUsObject->SetActive(false);
    cd::Time::SetTimeScale(1.0f);
    cd::AudioListener::volume = 1.0f;
    Rated();
    manager.activeRateUs();
    EXPECT_FALSE(manager.rateUsObject->activeSelf());
    EXPECT_EQ(cd::Time::timeScale(), 1.0f);
    EXPECT_EQ(cd::AudioListener::volume, 1.0f);
}

TEST_F(RatePromptTest, OnADeviceThatHasRatedTheManagerNeitherBecomesInstanceNorStays) {
    Rated();
    MakeManager("RateUs");
    w.Frames(1);
    EXPECT_FALSE(rateUsManager::instance);
    cd::SceneManager::RegisterBuilder("rateUsManagerTest_rated", [] { cd::GameObject::Create("Menu"); });
    cd::SceneManager::LoadScene("rateUsManagerTest_rated");
    w.Frames(2);
    EXPECT_EQ(w.world.FindByPath("/RateUs"), nullptr);
}

}  // namespace
