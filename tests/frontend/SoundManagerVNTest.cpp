/*
 * Drives one sound manager with two audio sources and reads the results from the audio recorder,
 * so the tests judge what would be heard and not only the manager's fields. The fixture builds the
 * manager object by hand and activates it last, which is when the manager takes its place as the
 * shared Instance or gives way to an earlier one. Calls then go to the manager, and whole lists of
 * sounding voices are compared, so an unexpected extra voice fails a test too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "frontend/SoundManagerVN.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/World.h"
#include "support/TestWorld.h"

namespace frontend_test {
namespace {

// The sample count is seconds times 1000, so the default 2.0 gives 2000 samples and the timer's
// 1.0 gives 1000.
std::shared_ptr<cd::AudioClip> Clip(const std::string& name, float seconds = 2.0f) {
    return std::make_shared<cd::AudioClip>(name, 1, 1000,
                                           std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1));
}

class SoundManagerVNTest : public ::testing::Test {
  protected:
    // Instance is static and shared by the tests, so it is emptied on both sides; with one left
    // over, the next Make() would build a second manager.
    void SetUp() override { SoundManagerVN::Instance.Reset(); }
    void TearDown() override { SoundManagerVN::Instance.Reset(); }

    // A manager as the boot scene has it: music source on its own object, effects on the first child.
    SoundManagerVN& Make(bool isDeletePrefs = false) {
        auto& object = cd::GameObject::Create("SoundManager");
        // Stays inactive until the fields are set. isDeletePrefs acts as the object is activated:
        // the prefs test checks its effect right after Make(), without running a frame.
        object.SetActive(false);
        object.SetTag(SoundManagerVN::kTag);
        object.AddComponent<cd::AudioSource>().playOnAwake = false;
        auto& effects = cd::GameObject::Create("Effects");
        effects.transform().SetParent(&object.transform());
        auto& resource = effects.AddComponent<cd::AudioSource>();
        resource.playOnAwake = false;
        auto& manager = object.AddComponent<SoundManagerVN>();
        manager.resource = resource;
        manager.timer = Clip("timer", 1.0f);
        manager.isDeletePrefs = isDeletePrefs;
        object.SetActive(true);
        return manager;
    }
    cd::AudioRecorder& Audio() { return *w.world.Service<cd::AudioSystem>().recorder(); }
    // Which clip sounds on each source now: "/SoundManager" and "/SoundManager/Effects".
    std::vector<std::string> Sounding() {
        std::vector<std::string> playing;
        for (const auto& voice : Audio().playing()) playing.push_back(voice.source + " " + voice.clip);
        return playing;
    }

    cd::test::TestWorld w;
};

TEST_F(SoundManagerVNTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    auto& first = Make();
    w.Frames(1);
    EXPECT_EQ(SoundManagerVN::Instance.get(), &first);
    EXPECT_EQ(first.gameObject().sceneHandle(), cd::World::kDontDestroyOnLoadScene);

    PrefsManager::SetCoinsValue(700);
    // Made with isDeletePrefs on, so the 700 coins would be lost if the second manager went on
    // working.
    auto& second = Make(true);
    // A Ref turns false once its object is destroyed. It is taken before the frame that removes
    // the object, after which the plain reference must not be used.
    cd::Ref<cd::GameObject> secondObject(second.gameObject());
    w.Frames(1);
    EXPECT_FALSE(secondObject) << "its whole object went";
    EXPECT_EQ(SoundManagerVN::Instance.get(), &first);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 700) << "the one that went did nothing more";
}

TEST_F(SoundManagerVNTest, IsDeletePrefsClearsEverySettingAtEachStart) {
    for (bool isDeletePrefs : {false, true}) {
        SCOPED_TRACE(isDeletePrefs);
        for (int start = 0; start < 2; ++start) {
            PrefsManager::SetCoinsValue(1234);
            PrefsManager::SetLevelLocking(7);
            PrefsManager::SetSound(0.0f);
            SoundManagerVN::Instance.Reset();  // the app starts again
            auto& manager = Make(isDeletePrefs);
            // Both sides are booleans: without the flag the written value must survive, with it
            // the value must have changed.
            EXPECT_EQ(PrefsManager::GetCoinsValue() == 1234, !isDeletePrefs);
            EXPECT_EQ(PrefsManager::GetLevelLocking() == 7, !isDeletePrefs);
            EXPECT_EQ(PrefsManager::GetSound() == 0.0f, !isDeletePrefs);
            // The manager is kept across scene loads, so it is destroyed by hand, and the frame
            // lets that finish before the next start.
            cd::Object::Destroy(manager.gameObject());
            w.Frames(1);
        }
    }
}

TEST_F(SoundManagerVNTest, MusicAndInterfaceSoundsPlayOnTheirOwnSources) {
    auto& manager = Make();
    auto menu = Clip("menu"), click = Clip("click"), coin = Clip("coin"), fail = Clip("fail");
    manager.PlayAudio(menu);
    manager.PlayOneShotSounds(click);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"/SoundManager menu", "/SoundManager/Effects click"}));
    manager.PlayOneShotSounds(coin);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"/SoundManager menu", "/SoundManager/Effects coin"}))
        << "a new interface sound cuts the one before off";
    manager.PlayOneShotSoundsFail(fail);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"/SoundManager/Effects fail"}) << "and the music stops";

    manager.PlayAudio(menu);
    manager.PlayTimmerSound();
    w.Frames(1);
    ASSERT_EQ(Sounding(), std::vector<std::string>{"/SoundManager/Effects timer"});
    const auto& tick = Audio().playing()[0];
    EXPECT_TRUE(tick.loop);
    EXPECT_FLOAT_EQ(tick.volume, 0.5f);
    // The timer clip lasts 1 second, so after 2.5 more seconds it can only be heard because it
    // loops.
    w.Seconds(2.5);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"/SoundManager/Effects timer"}) << "it ticks on";

    manager.OffPlayTimmerSound();
    EXPECT_TRUE(Sounding().empty());
    // The timer shares this source with the interface sounds, so its loop and half volume must be
    // undone or the next click would inherit them.
    EXPECT_FALSE(manager.resource->loop);
    EXPECT_FLOAT_EQ(manager.resource->volume, 1.0f);

    manager.PlayAudio(menu);
    manager.StopAudio(menu);
    EXPECT_TRUE(Sounding().empty());
}

// How the menu mutes: both sources of the tagged object switched off, and on again.
TEST_F(SoundManagerVNTest, SwitchedOffSourcesKeepEverySoundSilent) {
    auto& manager = Make();
    manager.PlayAudio(Clip("menu"));
    auto tagged = cd::GameObject::FindWithTag(SoundManagerVN::kTag);
    ASSERT_TRUE(tagged);
    tagged->GetComponent<cd::AudioSource>()->SetEnabled(false);
    tagged->transform().GetChild(0).gameObject().GetComponent<cd::AudioSource>()->SetEnabled(false);
    manager.PlayAudio(Clip("menu"));
    manager.PlayOneShotSounds(Clip("click"));
    EXPECT_TRUE(Sounding().empty());

    tagged->GetComponent<cd::AudioSource>()->SetEnabled(true);
    tagged->transform().GetChild(0).gameObject().GetComponent<cd::AudioSource>()->SetEnabled(true);
    // Only this click is heard: the music and the click asked for while the sources were off were
    // dropped, not held back.
    manager.PlayOneShotSounds(Clip("click"));
    EXPECT_EQ(Sounding(), std::vector<std::string>{"/SoundManager/Effects click"});
}

}  // namespace
}  // namespace frontend_test
